// The "More searches" menu: its entries stand before "Help", run their
// commands on the worker thread like the search buttons (listing in the large
// results box, data file written), wait while another search runs, and ask
// for the midpoint pairs and the void-of-course bodies in a small dialog that
// can be cancelled.
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>

#include "commands/commands.h"
#include "gui_test_support.h"

using namespace quenfar;
using namespace quenfar::gui;
using namespace quenfar::gui::testing;

namespace {

// Null when the menu bar has no child menu with this object name; the callers check it with
// QVERIFY, except where the test needs it right away.
QMenu* MoreMenu(QuenfarWindow& w) { return w.menuBar()->findChild<QMenu*>("mnuMoreSearches"); }

// Null when the menu is missing or holds no action of that object name. The name passed is a
// command's control name, the same one MoreSearchCommands lists.
QAction* Entry(QuenfarWindow& w, const char* name) {
  QMenu* menu = MoreMenu(w);
  return menu ? menu->findChild<QAction*>(name) : nullptr;
}

// Goes through the state rather than the boxes. controlsToState first copies every box into the
// state, so the stateToControls that follows writes back all other inputs unchanged and replaces
// only the two dates and the time zone, set to zero. Without that first call, edits still waiting
// in the boxes would be overwritten with older state values.
void SetInputs(QuenfarWindow& w, const char* start, const char* end) {
  Quenfar& q = w.state();
  w.controlsToState();
  q.txtStartdate = start;
  q.txtEndDate = end;
  q.txtTZ = "0";
  w.stateToControls();
}

// Triggers an entry whose dialog (if any) the caller answers, and waits for the command.
bool TriggerAndWait(QuenfarWindow& w, QAction* entry) {
  // The spy must exist before the trigger. A command that finishes during trigger() has already
  // emitted commandFinished, and the isEmpty check catches that case instead of waiting the whole
  // timeout.
  QSignalSpy finished(&w, &QuenfarWindow::commandFinished);
  entry->trigger();
  // True at once if the command has already finished, otherwise waits up to 120000 ms for the
  // signal; false only on timeout.
  return !finished.isEmpty() || finished.wait(120000);
}

// The dialog of that name once it is shown; null after five seconds without it.
QDialog* OpenDialog(QuenfarWindow& w, const char* name) {
  QElapsedTimer clock;
  clock.start();
  // Polls every 20 ms through qWait, so the event loop runs and the dialog opened by the triggered
  // entry can appear. A dialog that exists but is not yet visible does not count.
  while (clock.elapsed() < 5000) {
    QDialog* found = w.findChild<QDialog*>(name);
    if (found && found->isVisible()) return found;
    QTest::qWait(20);
  }
  return nullptr;
}

// Counts occurrences of word anywhere in text, not lines: each search restarts one character after
// the last match, so "New Moon … New Moon" gives 2.
int LineCount(const std::string& text, const std::string& word) {
  int n = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
  return n;
}

}  // namespace

class MoreSearchesTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { PrepareApplication(); }

  void theMenuHoldsEveryMoreSearchBeforeHelp() {
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    QMenu* menu = MoreMenu(s.window);
    QVERIFY(menu);
    QCOMPARE(menu->title(), QString("&More searches"));
    // Every command of MoreSearchCommands must have an action found by its control name, with the
    // command's caption as its text.
    for (const CommandInfo& c : MoreSearchCommands()) {
      QAction* a = Entry(s.window, c.control);
      QVERIFY2(a, c.control);
      QCOMPARE(a->text(), QString(c.caption));
    }
    const QList<QAction*> bar = s.window.menuBar()->actions();
    QVERIFY(bar.indexOf(menu->menuAction()) >= 0);
    // The menu's action must sit just before the Help menu's action in the menu bar's list: its
    // index plus one.
    QCOMPARE(bar.indexOf(menu->menuAction()) + 1, bar.indexOf(s.window.controls().mnuHelpMenu->menuAction()));
  }

  void lunationsRunOnTheWorkerAndListInTheLargeBox() {
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    // January to March 2005 holds three new moons and three full moons, which is what the counts
    // below expect.
    SetInputs(s.window, "01/01/2005", "03/31/2005");
    QVERIFY(TriggerAndWait(s.window, Entry(s.window, "mnuLunations")));
    // txtResults[1] is the large results box, where the listings of the more searches go.
    const std::string listing = s.window.controls().txtResults[1]->programText();
    QCOMPARE(LineCount(listing, "New Moon"), 3);
    QCOMPARE(LineCount(listing, "Full Moon"), 3);
    QVERIFY(listing.find("01/10/2005 12:02:") != std::string::npos);  // the new moon of 10 January 2005
    QCOMPARE(s.window.windowTitle(), QString("Quenfar v5.54 - Lunations"));  // the program named in front of the command
    // The data file's name is the command followed by the start and end dates as yyyymmdd, under
    // data_output of the output folder.
    const QByteArray file =
        FileBytes(QString::fromStdString(s.window.state().outputFolder + "/data_output/lunations_20050101_20050331.txt"));
    QVERIFY(file.startsWith("jd,local_time,phase,"));
    QVERIFY(s.dialogs.messages.empty());
  }

  void theMenuWaitsWhileASearchRuns() {
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    Quenfar& q = s.window.state();
    s.window.controlsToState();
    q.txtStartdate = "01/01/2000";
    q.txtEndDate = "12/31/2009";
    // Bodies 0 to 9 are ticked in both sets over ten years, so the influence search is still
    // running when the checks below are made.
    for (int b = 0; b < kBodyCount; ++b) q.chkP1Planets[b] = q.chkP2Planets[b] = b <= 9 ? 1 : 0;
    s.window.stateToControls();
    QSignalSpy finished(&s.window, &QuenfarWindow::commandFinished);
    s.window.runCommand(FindCommand("influence"));
    QVERIFY(s.window.commandRunning());
    QVERIFY(!MoreMenu(s.window)->menuAction()->isEnabled());
    // Called directly, the search gets past the disabled menu. The single finished signal counted
    // below shows that no second command was started.
    s.window.startMoreSearch(FindCommand("lunations"));  // queues nothing
    // Cancelling makes the influence run end within the 30 s wait; that run gives the one
    // commandFinished counted.
    s.window.cancelCommand();
    QVERIFY(finished.wait(30000));
    QCOMPARE(finished.count(), 1);
    QVERIFY(MoreMenu(s.window)->menuAction()->isEnabled());
  }

  void midpointsAskForThePairsAndACancelledDialogRunsNothing() {
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    SetInputs(s.window, "01/01/2005", "06/30/2005");
    QAction* entry = Entry(s.window, "mnuMidpoints");
    // One spy serves the whole test, so its counts of 0, 1 and 2 below add up over the three
    // triggers.
    QSignalSpy finished(&s.window, &QuenfarWindow::commandFinished);

    entry->trigger();
    QDialog* dialog = OpenDialog(s.window, "dlgMidpoints");
    QVERIFY(dialog);
    // A rejected dialog starts nothing: after 100 ms of event processing no command runs and none
    // has finished.
    dialog->reject();
    QTest::qWait(100);
    QVERIFY(!s.window.commandRunning());
    QCOMPARE(finished.count(), 0);

    entry->trigger();
    dialog = OpenDialog(s.window, "dlgMidpoints");
    QVERIFY(dialog);
    auto* pairs = dialog->findChild<QLineEdit*>("txtMidpointPairs");
    QVERIFY(pairs);
    QCOMPARE(pairs->text(), QString("Mars/Jupiter"));
    // The pairs have the focus, all selected: what is typed replaces them,
    // and Enter runs what was typed.
    QCOMPARE(dialog->focusWidget(), static_cast<QWidget*>(pairs));
    // The default text is all selected, so the typed keys replace it rather than being added to
    // it.
    QTest::keyClicks(pairs, "Mars/Jupiter, Sun/Saturn");
    QCOMPARE(pairs->text(), QString("Mars/Jupiter, Sun/Saturn"));
    QTest::keyClick(pairs, Qt::Key_Return);
    QVERIFY(finished.count() == 1 || finished.wait(60000));
    const std::string listing = s.window.controls().txtResults[1]->programText();
    QVERIFY(listing.find("Mars/Jupiter") != std::string::npos);
    QVERIFY(listing.find("Sun/Saturn") != std::string::npos);
    QCOMPARE(s.window.state().midpointPairs, std::string("Mars/Jupiter, Sun/Saturn"));
    QVERIFY(s.dialogs.messages.empty());

    // A pair that names no body is refused with its message.
    entry->trigger();
    dialog = OpenDialog(s.window, "dlgMidpoints");
    QVERIFY(dialog);
    QCOMPARE(dialog->findChild<QLineEdit*>("txtMidpointPairs")->text(), QString("Mars/Jupiter, Sun/Saturn"));
    // Vulcan names no body. The run still finishes (count 2), but with one warning that names the
    // pair, and the large box keeps the earlier listing unchanged.
    dialog->findChild<QLineEdit*>("txtMidpointPairs")->setText("Mars/Vulcan");
    dialog->accept();
    QVERIFY(finished.count() == 2 || finished.wait(60000));
    QCOMPARE(s.dialogs.messages.size(), size_t(1));
    QVERIFY(s.dialogs.messages[0].text.contains("Mars/Vulcan"));
    QVERIFY(s.dialogs.messages[0].icon == MessageIcon::kWarning);
    QCOMPARE(s.window.controls().txtResults[1]->programText(), listing);
  }

  void voidOfCourseTakesSunToPlutoOrTheTickedP2Bodies() {
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    SetInputs(s.window, "01/01/2005", "01/31/2005");  // the P2 set holds Venus alone
    QAction* entry = Entry(s.window, "mnuVoidOfCourse");
    // Each run triggers the entry, clicks the radio option by its object name, accepts the dialog
    // and waits. A fresh spy for each run means a count of 1 is that run's own finish.
    const auto run = [&](const char* option) {
      QSignalSpy finished(&s.window, &QuenfarWindow::commandFinished);
      entry->trigger();
      QDialog* dialog = OpenDialog(s.window, "dlgVoidOfCourse");
      QVERIFY(dialog);
      dialog->findChild<QAbstractButton*>(option)->click();
      dialog->accept();
      QVERIFY(finished.count() == 1 || finished.wait(60000));
    };
    // With Sun to Pluto the listing names Saturn. With the P2 set, which holds only Venus, Saturn
    // is absent, Venus appears, and so does "no aspect in"; the choice is kept in
    // voidOfCourseToP2Set.
    run("optVoidToSunToPluto");
    const std::string all = s.window.controls().txtResults[1]->programText();
    QVERIFY(all.find("Saturn") != std::string::npos);
    QVERIFY(!s.window.state().voidOfCourseToP2Set);
    run("optVoidToP2Set");
    const std::string venus = s.window.controls().txtResults[1]->programText();
    QVERIFY(s.window.state().voidOfCourseToP2Set);
    QVERIFY(venus.find("Saturn") == std::string::npos);
    QVERIFY(venus.find("Venus") != std::string::npos);
    QVERIFY(venus.find("no aspect in") != std::string::npos);
  }
};

QTEST_MAIN(MoreSearchesTest)
#include "more_searches_menu_test.moc"
