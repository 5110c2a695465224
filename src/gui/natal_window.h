// The natal positions window ("Natal Positions"): one text box in Courier
// New 9 showing the last natal report. Escape in the box gives the focus back
// to the main window. Closed, it is deleted; every report opens a fresh one.
#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace quenfar::gui {

class NatalWindow : public QWidget {
  Q_OBJECT
 public:
  explicit NatalWindow(QWidget* mainWindow);

  void setReport(const QString& text);
  QPlainTextEdit* textBox() const { return richText1_; }

  // Right edges aligned with the main window, top 340 twips below its top.
  void placeBeside(const QWidget* mainWindow);

 signals:
  void escapePressed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QPlainTextEdit* richText1_;
};

}  // namespace quenfar::gui
