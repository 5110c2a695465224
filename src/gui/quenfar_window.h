// The main window "Quenfar": every input of a search, the two results boxes,
// the command buttons and the menus. It is a thin layer over the program's
// state: before a command it copies its controls into the Quenfar state,
// runs the command, and copies the state back into its controls.
#pragma once

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>

#include <atomic>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>

#include "form/date_navigation.h"
#include "form/file_dialog_setup.h"
#include "form/quenfar_state.h"
#include "commands/command_result.h"
#include "gui/window_controls.h"

namespace quenfar::gui {

// The non-empty texts, each ending its own paragraph.
std::string JoinedMessages(std::initializer_list<std::string> parts);

class ExploreWindow;
class HelpWindow;
class NatalWindow;
class UserDialogs;
struct CommandJob;

class QuenfarWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit QuenfarWindow(UserDialogs& dialogs, QWidget* parent = nullptr);
  ~QuenfarWindow() override;

  // The startup sequence with the program folder given: folders, ephemeris
  // path, date order, defaults and "Quenfar.ini", the asteroid and aspect
  // files. A missing catalogue file shows its "Fatal error" message and
  // returns false (the window is not shown; the program must end). Otherwise
  // the window shows itself at the left edge of the screen, centred
  // vertically and wholly on the screen, captioned "Quenfar - 5.54".
  bool start(const std::string& programFolder);

  // The window at the form's own size (the client area with the menu bar
  // and the status line), or larger where its controls need more room in
  // the font in use.
  QSize defaultSize() const;
  // Arranges the controls in the roomiest way whose least size fits a
  // window of the given size (pixels, without the window manager's frame):
  // more columns for the body sets, the command columns stacked, a smaller
  // font, as far as needed.
  void fitTo(QSize room);

  // Whether a search runs on its worker thread.
  bool commandRunning() const { return commandRunning_; }

  Quenfar& state() { return q_; }
  const WindowControls& controls() const { return c_; }
  // The result of the last search that ran to its end, or null.
  const std::shared_ptr<const Result>& lastResult() const { return lastResult_; }
  HelpWindow* helpWindow() const;
  NatalWindow* natalWindow() const;
  ExploreWindow* exploreWindow() const;

  // The form's controls -> the form's record, and back.
  void controlsToState();
  void stateToControls();
  // Shows what a command gave that ran to its end (a refusal shows nothing):
  // a search's listing in its results box, the caption it sets, the focus.
  void showResult(const Result& result);

 public slots:
  // A search button: the command runs on a worker thread over a copy of the
  // inputs; the window shows its progress and can cancel it.
  void runCommand(const quenfar::CommandInfo* command);
  void cancelCommand();  // the Cancel button and Escape
  void showNatalReport(bool declLat);                   // F11 / F12
  // "Natal moment from a local time...": the dialog, then the natal boxes.
  void enterNatalFromLocalTime();
  void adjustDates(quenfar::DateStep step);             // F1..F6
  void clickDateFormatBox(bool yyyymmddBox);
  void clickTransitOption(int index);
  void openNatalData();    // "Open"
  void saveNatalData();    // "Save"
  void loadSettings();     // Ctrl+L
  void saveSettings();     // Ctrl+S
  void loadAsteroidFile(); // "Load new asteroid file"
  void showHelp();         // "&Help"
  void showExplore();      // Ctrl+E: the Explore window over the last command's results
  // An entry of the "More searches" menu: its small dialog first where the
  // command needs more than the window's inputs, then the command as a
  // search button runs it.
  void startMoreSearch(const quenfar::CommandInfo* command);

 signals:
  // A command has ended (done, refused or cancelled) and the window shows its outcome.
  void commandFinished();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  void buildControls();
  void buildMenus();
  void buildMoreSearchesMenu();
  void connectControls();
  void placeAtStart();
  // The file dialog of a kind: true with the path stored, or false when cancelled.
  bool chooseFile(FileKind kind, bool save);
  void report(const std::string& text, bool warning);
  void buildRunPanel();
  void setRunning(bool running, const QString& name);
  void showProgress(double done);
  void finishCommand(const std::shared_ptr<CommandJob>& job);
  template <class Action>
  void withState(Action action);

  Quenfar q_;
  // The result of the last search that ran to its end (null before one):
  // what the Explore window shows.
  std::shared_ptr<const Result> lastResult_;
  UserDialogs& dialogs_;
  WindowControls c_;
  QPointer<HelpWindow> help_;
  QPointer<NatalWindow> natal_;
  QPointer<ExploreWindow> explore_;
  bool commandRunning_ = false;
  bool closeAfterRun_ = false;  // the window was closed during a run: it closes when the run has stopped
  std::shared_ptr<std::atomic<bool>> cancel_;  // the running command's cancel flag
  QElapsedTimer runClock_;
  bool placedAtStart_ = false;    // start() has placed the window
  bool framedAtPlacing_ = false;  // the last placing knew the window manager's frame
};

}  // namespace quenfar::gui
