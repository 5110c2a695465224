#include "gui/shutdown_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <cerrno>

namespace quenfar::gui {
namespace {

int signalPipe[2] = {-1, -1};

void OnSignal(int) {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);  // a full pipe already has a byte waiting
  errno = saved;
}

constexpr int kRetryMilliseconds = 100;

}  // namespace

bool ShutdownSignals::Install() {
  if (signalPipe[0] >= 0) return true;
  if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  return ::sigaction(SIGTERM, &action, nullptr) == 0 && ::sigaction(SIGHUP, &action, nullptr) == 0;
}

ShutdownSignals::ShutdownSignals(QWidget* window, QObject* parent) : QObject(parent), window_(window) {
  if (signalPipe[0] < 0) return;
  notifier_ = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &ShutdownSignals::readSignals);
}

void ShutdownSignals::readSignals() {
  char bytes[64];
  while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
  }
  closeWindow();
}

void ShutdownSignals::closeWindow() {
  // Before the window shows (a "Fatal error" box of the start is open) there
  // is nothing to keep: the program just ends.
  if (!window_->isVisible()) {
    QCoreApplication::quit();
    return;
  }
  if (!window_->close()) {
    QTimer::singleShot(kRetryMilliseconds, this, &ShutdownSignals::closeWindow);
    return;
  }
  QCoreApplication::quit();  // also ends a dialog that may be open
}

}  // namespace quenfar::gui
