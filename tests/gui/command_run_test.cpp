// Searches on the worker thread: the window shows the progress of a running
// command, takes no other command or input until it ends, stops it on Cancel
// or Escape leaving the results and files as they were, closes after
// stopping it, and shows what the command itself gives when it completes.
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>

#include <filesystem>
#include <map>

#include "form/startup_settings.h"
#include "commands/commands.h"
#include "form/run_command.h"
#include "gui_test_support.h"

using namespace quenfar;
using namespace quenfar::gui;
using namespace quenfar::gui::testing;

namespace {

// Walks the window's pairs of button and command and matches on the command's cliName; it returns
// nullptr when no command has that name, so a misspelled name crashes the test at the following
// click().
CommandButton* ButtonOf(const WindowControls& c, const char* cliName) {
  for (const auto& [button, command] : c.commandButtons)
    if (std::string(command->cliName) == cliName) return button;
  return nullptr;
}

// The inputs of a search that runs for many seconds: influence windows of
// Sun..Pluto against each other over a decade.
void LongSearch(QuenfarWindow& w) {
  Quenfar& q = w.state();
  // Reads the widgets into the state first so that only the fields set below change, and
  // stateToControls at the end puts them back in the widgets, from which the clicked command reads
  // its inputs.
  w.controlsToState();
  q.txtStartdate = "01/01/2000";
  q.txtEndDate = "12/31/2009";
  // Indexes 0 to 9 are set in both sets and every later body is cleared, so ten bodies are
  // searched against each other over ten years, which keeps the run going long enough to watch and
  // cancel.
  for (int b = 0; b < kBodyCount; ++b) q.chkP1Planets[b] = q.chkP2Planets[b] = b <= 9 ? 1 : 0;
  w.stateToControls();
}

// A short one: a fortnight of the Moon against Venus.
void ShortSearch(QuenfarWindow& w) {
  Quenfar& q = w.state();
  w.controlsToState();
  q.txtStartdate = "12/01/2005";
  q.txtEndDate = "12/15/2005";
  w.stateToControls();
}

// Every file under a folder with its bytes.
std::map<std::string, std::string> FilesUnder(const std::string& folder) {
  std::map<std::string, std::string> files;
  // recursive_directory_iterator throws on a path that does not exist, so a missing output folder
  // counts as holding no files.
  if (!std::filesystem::exists(folder)) return files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
    if (e.is_regular_file()) files[e.path().string()] = FileBytes(QString::fromStdString(e.path().string())).toStdString();
  return files;
}

bool WaitUntilFinished(QuenfarWindow& w, int milliseconds = 60000) {
  QElapsedTimer clock;
  clock.start();
  while (w.commandRunning() && clock.elapsed() < milliseconds) QTest::qWait(20);
  // False means the command was still running when the limit (60 s by default) passed.
  return !w.commandRunning();
}

}  // namespace

class CommandRunTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { PrepareApplication(); }

  void aRunShowsItsProgressAndTakesNoOtherCommandOrInput() {
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    const WindowControls& c = s.window.controls();
    LongSearch(s.window);
    ButtonOf(c, "influence")->click();
    QVERIFY(s.window.commandRunning());
    auto* progress = s.window.statusBar()->findChild<QProgressBar*>("prgSearch");
    auto* name = s.window.statusBar()->findChild<QLabel*>("lblRunningCommand");
    auto* left = s.window.statusBar()->findChild<QLabel*>("lblTimeLeft");
    QVERIFY(progress && name && left);
    QVERIFY(progress->isVisible());
    QCOMPARE(name->text(), QString(FindCommand("influence")->caption));
    // Progress and the time left come from the worker while it runs, so they are awaited for up to
    // 20 s rather than read at once.
    QTRY_VERIFY_WITH_TIMEOUT(progress->value() > 0, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(left->text().contains("left"), 20000);
    // Commands, Open/Save, the date keys and the inputs wait for the run;
    // every command button looks so: grey face and grey caption, whatever
    // its colour otherwise (the face's middle, left of the caption).
    for (const auto& [button, command] : c.commandButtons) {
      QVERIFY(!button->isEnabled());
      const QImage face = button->grab().toImage();
      // Pixel 4 across at half height lies on the face left of the caption; a grey has equal red,
      // green and blue.
      const QColor middle = face.pixelColor(4, face.height() / 2);
      QVERIFY2(middle.red() == middle.green() && middle.green() == middle.blue(),
               qPrintable(button->objectName() + ": " + middle.name()));
    }
    QVERIFY(!c.cmdOpen->isEnabled() && !c.cmdSave->isEnabled());
    for (QAction* a : {c.mnuPreviousStartDate, c.mnuNextMonth, c.mnuFileLoadSettings, c.mnuNatalPlanetPositionsLongitude})
      QVERIFY(!a->isEnabled());
    QVERIFY(!c.txtStartdate->isEnabled() && !c.chkP1Planets[0]->isEnabled());
    QCOMPARE(c.txtStartdate->text(), QString("01/01/2000"));
    // A second click queues nothing.
    ButtonOf(c, "ingresses")->click();
    s.window.cancelCommand();
    QVERIFY(WaitUntilFinished(s.window));
    for (const auto& [button, command] : c.commandButtons) {
      QVERIFY(button->isEnabled());
      const QColor middle = button->grab().toImage().pixelColor(4, button->height() / 2);  // its colour again
      // With its colour back, at least one channel differs from the others.
      QVERIFY2(middle.red() != middle.blue() || middle.green() != middle.blue(), qPrintable(middle.name()));
    }
    QVERIFY(c.mnuPreviousStartDate->isEnabled() && c.txtStartdate->isEnabled());
    QVERIFY(!progress->isVisible());
    QVERIFY(!s.window.commandRunning());
  }

  void escapeStopsTheSearchAndLeavesResultsAndFilesAsTheyWere() {
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    const WindowControls& c = s.window.controls();
    ShortSearch(s.window);
    ButtonOf(c, "aspectarian")->click();
    QVERIFY(WaitUntilFinished(s.window));
    const std::string earlier = c.txtResults[1]->programText();
    QVERIFY(s.window.lastResult());
    const size_t earlierEvents = s.window.lastResult()->runs.back().events.size();
    QVERIFY(!earlier.empty() && earlierEvents > 0);
    const auto files = FilesUnder(s.window.state().outputFolder);
    QVERIFY(!files.empty());

    LongSearch(s.window);
    QSignalSpy finished(&s.window, &QuenfarWindow::commandFinished);
    ButtonOf(c, "influence")->click();
    // The 300 ms lets the search get under way, so Escape stops a running search and not one still
    // starting.
    QTest::qWait(300);
    QTest::keyClick(&s.window, Qt::Key_Escape);
    // wait() returns true once commandFinished is emitted, which a cancelled run still does.
    QVERIFY(finished.wait(20000));
    QCOMPARE(c.txtResults[1]->programText(), earlier);
    QCOMPARE(s.window.lastResult()->runs.back().events.size(), earlierEvents);
    QCOMPARE(FilesUnder(s.window.state().outputFolder), files);
    QVERIFY(s.window.statusBar()->currentMessage().contains("cancelled"));
    QVERIFY(s.dialogs.messages.empty());
  }

  void closingDuringARunStopsItThenSavesTheInputs() {
    ProgramFolder folder;
    auto s = std::make_unique<StartedWindow>(folder);
    QVERIFY(s->started);
    LongSearch(s->window);
    const std::string ini = StartupSettingsPath(s->window.state());
    // With the file removed, finding the start date in it afterwards proves the close wrote it.
    std::filesystem::remove(ini);
    ButtonOf(s->window.controls(), "influence")->click();
    QVERIFY(s->window.commandRunning());
    // close() is refused while the search runs; the window hides by itself within 5 s once the
    // search has stopped.
    QVERIFY(!s->window.close());  // not yet: the search stops first
    QTRY_VERIFY_WITH_TIMEOUT(!s->window.isVisible(), 5000);
    QVERIFY(!s->window.commandRunning());
    // LongSearch's start date 01/01/2000, as the settings file stores it.
    QVERIFY(FileBytes(QString::fromStdString(ini)).contains("2000-01-01"));
  }

  void aCompletedRunShowsWhatTheCommandGives() {
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    ShortSearch(s.window);
    s.window.controlsToState();
    Quenfar direct = s.window.state();
    // A subfolder keeps the direct run's files from clashing with the window's, which have the
    // same names.
    direct.outputFolder = s.window.state().outputFolder + "/direct";
    std::filesystem::create_directories(direct.outputFolder + "/data_output");
    std::filesystem::create_directories(direct.outputFolder + "/write_to_file");
    // The command run here on the test's thread gives the text, runs and file the window must
    // match.
    const Result expected = RunCommand(direct, *FindCommand("aspectarian"));
    QVERIFY(expected.ok && !expected.text.empty());
    ButtonOf(s.window.controls(), "aspectarian")->click();
    QVERIFY(WaitUntilFinished(s.window));
    QCOMPARE(s.window.controls().txtResults[1]->programText(), expected.text);
    QVERIFY(s.window.lastResult());
    QCOMPARE(s.window.lastResult()->runs.size(), expected.runs.size());
    // Named from ShortSearch's dates, 12/01/2005 to 12/15/2005.
    const std::string name = "longitude_aspects_20051201_20051215.txt";
    QCOMPARE(FileBytes(QString::fromStdString(s.window.state().outputFolder + "/data_output/" + name)),
             FileBytes(QString::fromStdString(direct.outputFolder + "/data_output/" + name)));
    QVERIFY(s.window.statusBar()->currentMessage().contains("done"));
  }
};

// Builds the application and runs each private slot in turn, initTestCase first.
QTEST_MAIN(CommandRunTest)
#include "command_run_test.moc"
