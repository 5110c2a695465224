// The help window: shows the help file ("help.txt" beside the program) in a
// plain-text box, loads another file to edit and saves the text under any
// name. "Help" in the main window always opens a fresh one on "help.txt".
#pragma once

#include <QWidget>

#include <string>

#include "form/quenfar_state.h"

class QPlainTextEdit;
class QPushButton;

namespace quenfar::gui {

class UserDialogs;

class HelpWindow : public QWidget {
  Q_OBJECT
 public:
  // q gives the program folder; dialogs answers the messages and file dialogs.
  HelpWindow(const Quenfar& q, UserDialogs& dialogs, QWidget* mainWindow);

  const std::string& helpFilePath() const { return helpFilePath_; }
  QPlainTextEdit* textBox() const { return richText1_; }

 public slots:
  void loadFile();  // "Edit/Load help file"
  void saveFile();  // "Save help file"

 signals:
  void closed();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  bool chooseFile(bool save);  // the dialog; false when cancelled
  // Shows the file in the box; "" or a message naming the file when it
  // cannot be read or is too large (the box is then left as it was).
  QString readIntoBox(const std::string& path);

  const Quenfar& q_;
  UserDialogs& dialogs_;
  std::string helpFilePath_;
  QPushButton* cmdLoadFile_;
  QPushButton* cmdSaveAsFile_;
  QPlainTextEdit* richText1_;
};

}  // namespace quenfar::gui
