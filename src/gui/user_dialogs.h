// Every message box and file dialog of the program goes through this one
// seam, so that the tests can answer them without a person.
#pragma once

#include <QString>

#include <optional>
#include <string>

#include "form/file_dialog_setup.h"

class QWidget;

namespace quenfar::gui {

enum class MessageIcon { kInformation, kWarning, kCritical };

class UserDialogs {
 public:
  virtual ~UserDialogs() = default;
  // A modal message box with one "OK" button.
  virtual void ShowMessage(QWidget* parent, const QString& title, const QString& text, MessageIcon icon) = 0;
  // The open or save dialog set up as given: the chosen path, or nothing when
  // the user cancelled.
  virtual std::optional<QString> ChooseFile(QWidget* parent, const FileDialogSetup& setup) = 0;
};

// The set-up of a dialog that saves a file of a kind by its extension
// ("csv", "png" or "svg"), starting in the folder with the file name given.
FileDialogSetup SaveFileSetup(const std::string& title, const std::string& extension, const std::string& folder,
                              const std::string& fileName);

// The real boxes and dialogs of Qt.
class QtUserDialogs : public UserDialogs {
 public:
  void ShowMessage(QWidget* parent, const QString& title, const QString& text, MessageIcon icon) override;
  std::optional<QString> ChooseFile(QWidget* parent, const FileDialogSetup& setup) override;
};

}  // namespace quenfar::gui
