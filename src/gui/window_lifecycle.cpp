// Creation, startup and shutdown of the main window.
#include <QCloseEvent>
#include <QMenuBar>
#include <QStatusBar>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include <algorithm>

#include "form/form_inputs.h"
#include "form/startup.h"
#include "form/startup_settings.h"
#include "form/user_folders.h"
#include "gui/client_area.h"
#include "gui/explore_window.h"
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
  buildRunPanel();
  connectControls();
  resize(defaultSize());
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
  placeAtStart();  // the size, before a window manager frames the window
  show();
  placeAtStart();  // again with the frame, where it is known by now
  placedAtStart_ = true;
  setWindowTitle(QString::fromStdString("Quenfar - " + q_.versionText));
  report(q_.ephemerisPathProblem, true);    // an ephemeris folder left out
  report(q_.startupSettingsProblem, true);  // a "Quenfar.ini" that was not read
  report(TakeRefusedValues(q_, true), true);  // texts of it that their boxes do not take
  return true;
}

void QuenfarWindow::fitTo(QSize room) {
  auto* area = findChild<ClientArea*>("clientArea");
  if (!area) return;
  // The menu bar and the status line take their share of the height.
  const int bars = menuBar()->sizeHint().height() + statusBar()->minimumSizeHint().height();
  const QSize client(room.width(), room.height() - bars);
  for (const Arrangement& a : Arrangements()) {
    area->arrange(a);
    const QSize least = area->leastSize();
    if (least.width() <= client.width() && least.height() <= client.height()) return;
  }
  // Not even the most compact arrangement fits: it stays, and the area scrolls.
}

void QuenfarWindow::placeAtStart() {
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 1024);
  // Title bar and borders, once a window manager has framed the window.
  const QSize frame = frameGeometry().size() - geometry().size();
  framedAtPlacing_ = frame != QSize(0, 0);
  const QSize room = area.size() - frame;
  // The roomiest arrangement whose every control shows on the screen; the
  // form's own size where the screen has room for it, else as much as
  // there is (with space for the scroll bars where even the most compact
  // arrangement needs them).
  fitTo(room);
  QSize size = defaultSize();
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  if (size.height() > room.height()) size.rwidth() += bar;
  if (size.width() > room.width()) size.rheight() += bar;
  size = size.boundedTo(room);
  resize(size);
  // At the left edge, centred vertically; never above the screen's top.
  const int height = size.height() + frame.height();
  move(area.left(), area.top() + std::max(0, (area.height() - height) / 2));
}

void QuenfarWindow::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  // A window manager frames the window after it is shown: the first time the
  // frame is known, the window is fitted again with its title bar.
  const bool framed = frameGeometry().size() != size();
  if (placedAtStart_ && !framedAtPlacing_ && framed) {
    framedAtPlacing_ = true;
    QTimer::singleShot(0, this, [this] {
      if (!isMaximized() && !isFullScreen()) placeAtStart();
    });
  }
}

void QuenfarWindow::closeEvent(QCloseEvent* event) {
  if (commandRunning_) {  // the search is stopped first; the window closes when it has
    closeAfterRun_ = true;
    cancelCommand();
    event->ignore();
    return;
  }
  controlsToState();
  // The user's data folder may not be there yet (or any more).
  std::string error = q_.writableFolder.empty() ? std::string() : MakeFolders(q_.writableFolder);
  if (!error.empty()) error += ". Quenfar.ini is not written: the inputs are not kept for the next start.";
  else error = SaveStartupSettings(q_, StartupSettingsPath(q_));
  if (!error.empty()) dialogs_.ShowMessage(this, "Quenfar", QString::fromStdString(error), MessageIcon::kWarning);
  // The program ends with every window.
  if (help_) help_->close();
  if (natal_) natal_->close();
  if (explore_) explore_->close();
  event->accept();
}

}  // namespace quenfar::gui
