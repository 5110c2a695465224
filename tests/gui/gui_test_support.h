// Shared pieces of the window tests: answers for the message boxes and file
// dialogs (no test waits for a person), a program folder of its own for each
// window, and a watchdog that ends a test program that hangs.
#pragma once

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <QAction>
#include <QLabel>
#include <QRadioButton>
#include <QSignalSpy>

#include "form/startup.h"
#include "gui/command_button.h"
#include "gui/fonts.h"
#include "gui/input_box.h"
#include "gui/results_box.h"
#include "gui/value_check_box.h"
#include "gui/quenfar_window.h"
#include "gui/twips.h"
#include "gui/user_dialogs.h"

namespace quenfar::gui::testing {

// Records every message and answers the file dialogs from a queue: a path,
// or a null text (the user cancelled). An empty queue cancels.
class FakeDialogs : public UserDialogs {
 public:
  struct Message {
    QString title, text;
    MessageIcon icon;
  };
  std::vector<Message> messages;
  std::vector<FileDialogSetup> setups;
  std::deque<QString> answers;

  void ShowMessage(QWidget*, const QString& title, const QString& text, MessageIcon icon) override {
    messages.push_back({title, text, icon});
  }
  std::optional<QString> ChooseFile(QWidget*, const FileDialogSetup& setup) override {
    setups.push_back(setup);
    if (answers.empty()) return std::nullopt;
    const QString answer = answers.front();
    answers.pop_front();
    if (answer.isNull()) return std::nullopt;
    return answer;
  }
};

// Ends the test program when it runs longer than it ever should (a modal box
// left open would otherwise block it for good).
inline void StartWatchdog(int seconds = 120) {
  std::thread([seconds] {
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    std::fprintf(stderr, "The test program did not finish within %d seconds.\n", seconds);
    std::fflush(stderr);
    std::_Exit(3);
  }).detach();
}

// What main() sets up before the window; dates in the C locale's
// month/day/year order whatever the machine's locale.
inline void PrepareApplication() {
  std::setlocale(LC_NUMERIC, "C");
  std::setlocale(LC_TIME, "C");
  QApplication::setStyle(QStyleFactory::create("Fusion"));
  TakeScreenScale();
  InstallFontSubstitutes();
  StartWatchdog();
}

// A program folder of its own: the files the program reads, copied from the
// folder of the test executables. Missing ones are named in leaveOut.
class ProgramFolder {
 public:
  explicit ProgramFolder(const QStringList& leaveOut = {}) {
    const QString from = QString::fromStdString(ExecutableFolder());
    for (const char* name : {"asteroid_specification.txt", "aspect_definitions.txt", "set_geographic_lng_lat.txt",
                             "help.txt"}) {
      if (leaveOut.contains(name)) continue;
      QFile::copy(from + "/" + name, dir_.path() + "/" + name);
    }
  }
  QString path() const { return dir_.path(); }
  std::string str() const { return dir_.path().toStdString(); }
  QString file(const QString& name) const { return dir_.path() + "/" + name; }

 private:
  QTemporaryDir dir_;
};

// A started window in a program folder of its own.
struct StartedWindow {
  explicit StartedWindow(const ProgramFolder& folder) : window(dialogs) { started = window.start(folder.str()); }
  FakeDialogs dialogs;
  QuenfarWindow window;
  bool started = false;
};

// Runs a command from the window (a search runs on its worker thread) and
// waits until the window shows its outcome.
inline void RunAndWait(QuenfarWindow& window, const CommandInfo* command) {
  QSignalSpy finished(&window, &QuenfarWindow::commandFinished);
  window.runCommand(command);
  if (finished.isEmpty()) finished.wait(120000);
}

// Clicks a command button and waits likewise.
inline void ClickAndWait(QuenfarWindow& window, QAbstractButton* button) {
  QSignalSpy finished(&window, &QuenfarWindow::commandFinished);
  button->click();
  if (finished.isEmpty()) finished.wait(120000);
}

inline QByteArray FileBytes(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return QByteArray();
  return f.readAll();
}

inline void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

}  // namespace quenfar::gui::testing
