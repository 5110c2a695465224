// Creation, startup and shutdown of the main window.
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

#include "app/startup.h"
#include "app/startup_settings.h"
#include "gui/help_window.h"
#include "gui/natal_window.h"
#include "gui/quenfar_window.h"
#include "gui/twips.h"
#include "gui/user_dialogs.h"

namespace quenfar::gui {

QuenfarWindow::QuenfarWindow(UserDialogs& dialogs, QWidget* parent) : QMainWindow(parent), dialogs_(dialogs) {
  setObjectName("Quenfar");
  buildControls();
  buildMenus();
  connectControls();
  resize(sizeHint());
}

QuenfarWindow::~QuenfarWindow() = default;

HelpWindow* QuenfarWindow::helpWindow() const { return help_; }
NatalWindow* QuenfarWindow::natalWindow() const { return natal_; }

bool QuenfarWindow::start(const std::string& programFolder) {
  const std::string fatal = StartProgram(q_, programFolder);
  if (!fatal.empty()) {
    dialogs_.ShowMessage(nullptr, kFatalErrorTitle, QString::fromStdString(fatal), MessageIcon::kCritical);
    return false;
  }
  stateToControls();
  show();
  placeAtStart();
  setWindowTitle(QString::fromStdString(q_.caption));  // "Quenfar - 5.54"
  report(q_.startupSettingsProblem, true);  // a "Quenfar.ini" that was not read
  return true;
}

void QuenfarWindow::placeAtStart() {
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->geometry() : QRect(0, 0, 1280, 1024);
  const int height = frameGeometry().height();
  move(area.left(), area.top() + (area.height() - height) / 2);  // may be above the screen on a short one
}

void QuenfarWindow::closeEvent(QCloseEvent* event) {
  if (commandRunning_) {  // a command is still writing its files
    event->ignore();
    return;
  }
  controlsToState();
  const std::string error = SaveStartupSettings(q_, StartupSettingsPath(q_));
  if (!error.empty()) dialogs_.ShowMessage(this, "Quenfar", QString::fromStdString(error), MessageIcon::kWarning);
  // The program ends with every window.
  if (help_) help_->close();
  if (natal_) natal_->close();
  event->accept();
}

}  // namespace quenfar::gui
