// SIGTERM (as at logout or system shutdown) and SIGHUP (the terminal that
// started the program went away) end the program as the close button does:
// the main window closes, writing "Quenfar.ini", and the program ends. The
// signal handler only writes a byte into a pipe (the one safe thing a
// handler can do); the window's event loop reads it and closes the window.
#pragma once

#include <QObject>

class QSocketNotifier;
class QWidget;

namespace quenfar::gui {

class ShutdownSignals : public QObject {
  Q_OBJECT

 public:
  // Catches the signals from now on; a signal that comes before a
  // ShutdownSignals watches the pipe waits in it. False when the pipe or
  // the handlers cannot be set up (the signals then end the program as before).
  static bool Install();

  // Watches the pipe for window (needs a running QApplication).
  explicit ShutdownSignals(QWidget* window, QObject* parent = nullptr);

 private:
  void readSignals();
  // Closes the window as its close button does; while a command is writing
  // its files the window refuses, and this tries again a moment later. A
  // window not shown yet (the start still runs) is not closed: the program
  // just ends.
  void closeWindow();

  QWidget* window_;
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace quenfar::gui
