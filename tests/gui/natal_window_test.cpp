// The natal positions window of F11 and F12: caption, font, place beside the
// main window, the report also on the clipboard, Escape back to the main
// window, a fresh window for every report.
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QPlainTextEdit>
#include <QSignalSpy>

#include "commands/commands.h"
#include "form/run_command.h"
#include "commands/natal_reports.h"
#include "gui/natal_local_dialog.h"
#include "gui/natal_window.h"
#include "gui_test_support.h"

using namespace quenfar;
using namespace quenfar::gui;
using namespace quenfar::gui::testing;

class NatalWindowTest : public QObject {
  Q_OBJECT

  // The report the program computes for the window's natal boxes.
  static std::string ExpectedReport(QuenfarWindow& window, bool declLat) {
    window.controlsToState();
    Quenfar copy = window.state();
    const Result report = RunCommand(copy, *FindCommand(declLat ? "natal-decl" : "natal-longitude"));
    return report.ok ? report.text : std::string();
  }

 private slots:
  void initTestCase() { PrepareApplication(); }

  void longitudeReportInTheWindowAndOnTheClipboard() {
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    const std::string expected = ExpectedReport(s.window, false);
    QVERIFY(!expected.empty());
    s.window.controls().mnuNatalPlanetPositionsLongitude->trigger();
    NatalWindow* natal = s.window.natalWindow();
    QVERIFY(natal);
    QVERIFY(natal->isVisible());
    QCOMPARE(natal->windowTitle(), QString("Natal Positions"));
    QCOMPARE(natal->textBox()->font().pointSizeF(), 9.0);
    QVERIFY(QFontInfo(natal->textBox()->font()).fixedPitch());
    QCOMPARE(natal->size(), QSize(Px(5190), Px(6405)));
    QCOMPARE(natal->textBox()->geometry(), natal->rect());
    // The report, then (on a machine without the minor planets' files) the note on the bodies left out.
    QVERIFY(ProgramText(natal->textBox()->toPlainText()).rfind(expected, 0) == 0);
    QCOMPARE(QGuiApplication::clipboard()->text().toStdString(), expected);
    QVERIFY(natal->textBox()->toPlainText().startsWith("Sun "));
    QVERIFY(natal->textBox()->toPlainText().contains(" VIR "));  // the Sun of 22 September 1949
    // Right edges aligned, 340 twips below the main window's top.
    const QRect main = s.window.frameGeometry();
    QCOMPARE(natal->frameGeometry().right(), main.right());
    QCOMPARE(natal->frameGeometry().top(), main.top() + Px(340));
    // No message box: a note on bodies the ephemeris files here cannot give is in the window.
    QVERIFY(s.dialogs.messages.empty());
  }

  void declLatReportReplacesTheWindow() {
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    s.window.controls().mnuNatalPlanetPositionsLongitude->trigger();
    QPointer<NatalWindow> first = s.window.natalWindow();
    QVERIFY(first);
    const std::string expected = ExpectedReport(s.window, true);
    s.window.controls().mnuNatalPlanetPositionsDecl_Lat->trigger();
    QTRY_VERIFY(first.isNull());
    NatalWindow* second = s.window.natalWindow();
    QVERIFY(second && second->isVisible());
    QVERIFY(ProgramText(second->textBox()->toPlainText()).rfind(expected, 0) == 0);
    QCOMPARE(QGuiApplication::clipboard()->text().toStdString(), expected);
    QVERIFY(second->textBox()->toPlainText().contains(" S ") || second->textBox()->toPlainText().contains(" N "));
  }

  void closedTheWindowIsDropped() {
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    s.window.controls().mnuNatalPlanetPositionsLongitude->trigger();
    QPointer<NatalWindow> natal = s.window.natalWindow();
    natal->close();
    QTRY_VERIFY(natal.isNull());
    QVERIFY(s.window.natalWindow() == nullptr);
    s.window.controls().mnuNatalPlanetPositionsLongitude->trigger();
    QVERIFY(s.window.natalWindow() && s.window.natalWindow()->isVisible());
  }

  void escapeReturnsToTheMainWindow() {
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    s.window.controls().mnuNatalPlanetPositionsLongitude->trigger();
    NatalWindow* natal = s.window.natalWindow();
    QSignalSpy escape(natal, &NatalWindow::escapePressed);
    const QString before = natal->textBox()->toPlainText();
    QTest::keyClick(natal->textBox(), Qt::Key_Escape);
    QCOMPARE(escape.count(), 1);
    QCOMPARE(natal->textBox()->toPlainText(), before);
    QTest::keyClick(natal->textBox(), Qt::Key_A);  // other keys reach the box
    QCOMPARE(escape.count(), 1);
    if (QTest::qWaitForWindowActive(&s.window, 2000)) QVERIFY(s.window.isActiveWindow());
  }

  void aNatalDateThatIsNoDateLeavesWindowAndClipboardAlone() {
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    QGuiApplication::clipboard()->setText("kept");
    s.window.controls().txtNatalDate->setText("99/99/1949");
    s.window.controls().mnuNatalPlanetPositionsLongitude->trigger();
    QVERIFY(s.window.natalWindow() == nullptr);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("kept"));
    QCOMPARE(s.dialogs.messages.size(), size_t(1));
    QVERIFY(s.dialogs.messages[0].text.contains("99/99/1949"));
  }

  // A body the library cannot compute (a minor planet without its file,
  // ticked or not) opens no message box: the report's window names it after
  // the report, the status line says so, the clipboard has the report alone,
  // and the report's window is in front.
  void theNoteOnBodiesLeftOutIsInTheReportsWindow() {
    ProgramFolder folder;
    WriteBytes(folder.file("asteroid_specification.txt"),
               "\"Lookup name\",\"Body index\",\"Minor planet number\",\"Caption\"\r\n"
               "\"Nofile\",\"21\",\"99999\",\"Nofile\"\r\n");
    StartedWindow s(folder);
    QVERIFY(s.started);
    const std::string expected = ExpectedReport(s.window, false);
    s.window.controls().mnuNatalPlanetPositionsLongitude->trigger();
    QVERIFY(s.dialogs.messages.empty());
    NatalWindow* natal = s.window.natalWindow();
    QVERIFY(natal && natal->isVisible());
    QTRY_VERIFY(natal->isActiveWindow());
    QVERIFY(natal->textBox()->hasFocus());
    const QString shown = natal->textBox()->toPlainText();
    QVERIFY(ProgramText(shown).rfind(expected, 0) == 0);
    const QString note = shown.mid(ShownText(expected).size());
    QVERIFY2(note.simplified().contains("Could not compute Nofile (body 21)"), qPrintable(note));
    QCOMPARE(QGuiApplication::clipboard()->text().toStdString(), expected);
    QVERIFY2(s.window.statusBar()->currentMessage().contains("could not be computed"),
             qPrintable(s.window.statusBar()->currentMessage()));
    s.window.controls().mnuNatalPlanetPositionsDecl_Lat->trigger();
    QVERIFY(s.dialogs.messages.empty());
    QTRY_VERIFY(s.window.natalWindow() && s.window.natalWindow()->isActiveWindow());
  }

  void heliocentricReportsLeaveOutTheGeocentricBodies() {
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    s.window.controls().chkP2Planets_G_or_H->setValue(1);
    s.window.controls().mnuNatalPlanetPositionsLongitude->trigger();
    const QString text = s.window.natalWindow()->textBox()->toPlainText();
    QVERIFY(!text.startsWith("Sun"));
    QVERIFY(text.contains("Earth"));
    QCOMPARE(QGuiApplication::clipboard()->text().toStdString(), ExpectedReport(s.window, false));
  }

  // "Natal moment from a local time...": the birth record's local time in a
  // named zone becomes the UT natal date and time of the boxes; the dialog
  // says the offset it used and warns of an hour the clocks repeated.
  void aLocalBirthTimeSetsTheNatalBoxes() {
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    s.window.controls().txtTZ->setText("Europe/Berlin");
    QString shown, warned, first, garbage;
    QString firstStyle = "none", garbageStyle;
    bool setEnabledForGarbage = true, setEnabledFirst = true;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<NatalLocalDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      QCOMPARE(dialog->zoneBox()->text(), QString("Europe/Berlin"));  // the run's zone
      // Before anything is typed: what it still needs, no error.
      first = dialog->resultLabel()->text();
      firstStyle = dialog->resultLabel()->styleSheet();
      setEnabledFirst = dialog->setButton()->isEnabled();
      dialog->timeBox()->setText("25:00");
      garbage = dialog->resultLabel()->text();
      garbageStyle = dialog->resultLabel()->styleSheet();
      setEnabledForGarbage = dialog->setButton()->isEnabled();
      dialog->dateBox()->setText("10/30/2005");
      dialog->timeBox()->setText("02:30");
      warned = dialog->resultLabel()->text();
      dialog->dateBox()->setText("09/22/1949");
      dialog->timeBox()->setText("18:43");
      shown = dialog->resultLabel()->text();
      dialog->setButton()->click();
    });
    s.window.controls().mnuNatalFromLocalTime->trigger();
    QCOMPARE(first, QString("Type the local clock time."));
    QVERIFY2(firstStyle.isEmpty(), qPrintable(firstStyle));
    QVERIFY(!setEnabledFirst);
    QVERIFY2(garbageStyle.contains("#a00000"), qPrintable(garbage));  // a typed time that is none is an error
    QVERIFY(!setEnabledForGarbage);
    QVERIFY2(warned.contains("read twice"), qPrintable(warned));
    QVERIFY2(shown.contains("(offset +02:00) is 09/22/1949 16:43 UT"), qPrintable(shown));
    QCOMPARE(s.window.controls().txtNatalDate->text(), QString("09/22/1949"));
    QCOMPARE(s.window.controls().txtNatalTime->text(), QString("16.43"));
    QVERIFY(s.window.statusBar()->currentMessage().contains("Europe/Berlin"));
    // Cancelled, the boxes stay as they were.
    QTimer::singleShot(0, [&] {
      if (auto* dialog = qobject_cast<NatalLocalDialog*>(QApplication::activeModalWidget())) {
        dialog->timeBox()->setText("12:00");
        dialog->reject();
      }
    });
    s.window.controls().mnuNatalFromLocalTime->trigger();
    QCOMPARE(s.window.controls().txtNatalTime->text(), QString("16.43"));
  }
};

QTEST_MAIN(NatalWindowTest)
#include "natal_window_test.moc"
