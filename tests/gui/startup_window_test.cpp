// Startup and shutdown of the main window: a first start, the catalogue
// files missing, "Quenfar.ini" written at closing and read at the next start.
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>

#include "form/startup_settings.h"
#include "gui/help_window.h"
#include "gui/value_check_box.h"
#include "gui_test_support.h"

using namespace quenfar;
using namespace quenfar::gui;
using namespace quenfar::gui::testing;

class StartupWindowTest : public QObject {
  Q_OBJECT
 private slots:
  // A first start shows today's month: today is fixed at 29 February 2024.
  void initTestCase() {
    PrepareApplication();
    // With the date fixed, the default range is the whole of a leap-year February. cleanupTestCase
    // passes nullopt so that the real date is used again.
    FixStartupToday(CalendarDate{2024, 2, 29});
  }
  void cleanupTestCase() { FixStartupToday(std::nullopt); }

  void firstStartShowsTheDefaults() {
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    QVERIFY(s.window.isVisible());
    QCOMPARE(s.window.windowTitle(), QString("Quenfar - 5.54"));
    QVERIFY(s.dialogs.messages.empty());

    // Today's month, month/day/year in the C locale of the test.
    const WindowControls& c = s.window.controls();
    // The default range runs from the first to the last day of today's month: 29 February 2024
    // gives 02/01/2024 to 02/29/2024.
    QCOMPARE(c.txtStartdate->text(), QString("02/01/2024"));
    QCOMPARE(c.txtEndDate->text(), QString("02/29/2024"));
    QCOMPARE(c.txtNatalDate->text(), QString("09/22/1949"));
    QCOMPARE(c.txtNatalTime->text(), QString("16.43"));
    QCOMPARE(c.txtZodiacDegree->text(), QString("179.331227"));
    QCOMPARE(c.txtTZ->text(), QString("8"));
    QCOMPARE(c.txtUserDefinedAngle->text(), QString("51.43"));
    QCOMPARE(c.txtAspectCode->text(), QString("20"));

    // By default only P1 body 1 and P2 body 3 are ticked. value() is an int, 1 for ticked and 0
    // for unticked.
    for (int i = 0; i < kBodyCount; ++i) {
      QCOMPARE(c.chkP1Planets[static_cast<size_t>(i)]->value(), i == 1 ? 1 : 0);
      QCOMPARE(c.chkP2Planets[static_cast<size_t>(i)]->value(), i == 3 ? 1 : 0);
    }
    // Captions are compared exactly, so the trailing spaces after "Sun" are part of the expected
    // text.
    QCOMPARE(c.chkP1Planets[0]->text(), QString("Sun      "));
    QCOMPARE(c.chkP2Planets[38]->text(), QString("Midheaven"));
    const QStringList ticked = {"000", "060", "090", "120", "150", "180"};
    // Aspect boxes are matched by caption: exactly these six captions are ticked, and every other
    // box is unticked.
    for (ValueCheckBox* box : c.chkAspects) QCOMPARE(box->value() == 1, ticked.contains(box->text()));
    // Slot 15 carries the custom angle, the same 51.43 shown in txtUserDefinedAngle.
    QCOMPARE(c.chkAspects[15]->text(), QString("51.43"));
    QCOMPARE(c.chkAspects[16]->text(), QString("par"));
    QVERIFY(c.optNatal_Transit_Progressed[1]->isChecked());
    QVERIFY(!c.optNatal_Transit_Progressed[0]->isChecked());
    QCOMPARE(c.chk_1_tr_to_other_tr_planets->value(), 1);
    for (ValueCheckBox* box : {c.chkIgnoreDups, c.chkUseSiderealZodiac, c.chkDoTransitTONatalToo, c.chkUseLatitudes,
                               c.chkUse_ddmmyyyy_formatting, c.chkUse_yyyymmdd_formatting, c.chkEclipse,
                               c.chkWriteToFile, c.chkP1Planets_G_or_H, c.chkP2Planets_G_or_H})
      QCOMPARE(box->value(), 0);
    // Orb box 18 is hidden, yet it still holds its default text "2".
    QVERIFY(!c.txtAspOrb[18]->isVisible());
    QCOMPARE(c.txtAspOrb[18]->text(), QString("2"));

    // The folders beside the program.
    QVERIFY(QDir(folder.file("data_output")).exists());
    QVERIFY(QDir(folder.file("write_to_file")).exists());
    // With no installed tree, the asteroid file and the asteroid folder are both the program
    // folder itself.
    QCOMPARE(s.window.state().asteroidFilePath, folder.str() + "/asteroid_specification.txt");
    QCOMPARE(s.window.state().asteroidFolder, folder.str());
  }

  // Centred, but never above the screen's top: the offscreen screen of the
  // tests (800 x 600) is smaller than the layout, so the window fills its height.
  void theWindowStandsAtTheLeftEdgeCentredVertically() {
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    const QRect screen = s.window.screen()->availableGeometry();
    const QRect frame = s.window.frameGeometry();
    QCOMPARE(frame.left(), screen.left());
    // The top is centred in the available height, clamped at 0 when the frame is taller: a 600 px
    // screen and a 500 px frame give top + 50, while a 700 px frame gives top + 0.
    QCOMPARE(frame.top(), screen.top() + std::max(0, (screen.height() - frame.height()) / 2));
    QVERIFY(screen.contains(frame));
  }

  void existingFoldersMakeNoDifference() {
    ProgramFolder folder;
    QDir(folder.path()).mkdir("data_output");
    QDir(folder.path()).mkdir("write_to_file");
    StartedWindow s(folder);
    QVERIFY(s.started);
    QCOMPARE(s.window.windowTitle(), QString("Quenfar - 5.54"));
    QVERIFY(s.dialogs.messages.empty());
  }

  void aMissingCatalogueFileEndsTheProgramBeforeTheWindowShows_data() {
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QString>("message");
    QTest::newRow("asteroid") << "asteroid_specification.txt" << "I cannot find your asteroid definition file";
    QTest::newRow("aspect") << "aspect_definitions.txt" << "I cannot find your 'aspect_definitions.txt' file";
  }
  void aMissingCatalogueFileEndsTheProgramBeforeTheWindowShows() {
    QFETCH(QString, missing);
    QFETCH(QString, message);
    // The folder is built without the file named in the row, so startup fails on that file alone.
    ProgramFolder folder({missing});
    StartedWindow s(folder);
    // The start reports failure, the window never shows, and exactly one critical box titled
    // "Fatal error" gives the row's text.
    QVERIFY(!s.started);
    QVERIFY(!s.window.isVisible());
    QCOMPARE(s.dialogs.messages.size(), size_t(1));
    QCOMPARE(s.dialogs.messages[0].title, QString("Fatal error"));
    QCOMPARE(s.dialogs.messages[0].text, message);
    QVERIFY(s.dialogs.messages[0].icon == MessageIcon::kCritical);
  }

  void closingWritesTheStartupSettingsAndTheNextStartReadsThem() {
    ProgramFolder folder;
    {
      StartedWindow s(folder);
      QVERIFY(s.started);
      const WindowControls& c = s.window.controls();
      c.txtNatalDate->setText("07/04/1976");
      c.txtNatalTime->setText("3.15");
      c.txtZodiacDegree->setText("12.5");
      c.txtTZ->setText("-2");
      c.txtStartdate->setText("01/15/2010");
      c.txtEndDate->setText("02/20/2010");
      c.chkP1Planets[1]->setValue(0);
      c.chkP1Planets[10]->setValue(1);
      // Value 2 is a third state of the box. After the restart it must come back as
      // PartiallyChecked, not as ticked.
      c.chkP2Planets[38]->setValue(2);
      c.chkAspects[17]->setValue(1);
      c.chk_1_tr_to_other_tr_planets->setValue(0);
      QVERIFY(s.window.close());
      QVERIFY(s.dialogs.messages.empty());
    }
    const QByteArray ini = FileBytes(folder.file("Quenfar.ini"));
    // The file opens with its header line and then natal_date, written as yyyy-mm-dd with CR LF
    // line ends. It always has 106 CR LF pairs, whatever the values are.
    QVERIFY(ini.startsWith("[Quenfar] - Do NOT change the order of these variables.\r\nnatal_date=1976-07-04\r\n"));
    QCOMPARE(ini.count("\r\n"), 106);
    QVERIFY(ini.contains("\r\nchkP1Planets(10)=1\r\n"));
    QVERIFY(ini.contains("\r\nchkP2Planets(38)=2\r\n"));

    StartedWindow again(folder);
    QVERIFY(again.started);
    const WindowControls& c = again.window.controls();
    QCOMPARE(c.txtNatalDate->text(), QString("07/04/1976"));
    QCOMPARE(c.txtNatalTime->text(), QString("3.15"));
    QCOMPARE(c.txtZodiacDegree->text(), QString("12.5"));
    QCOMPARE(c.txtTZ->text(), QString("-2"));
    QCOMPARE(c.txtStartdate->text(), QString("01/15/2010"));
    QCOMPARE(c.txtEndDate->text(), QString("02/20/2010"));
    QCOMPARE(c.chkP1Planets[1]->value(), 0);
    QCOMPARE(c.chkP1Planets[10]->value(), 1);
    QCOMPARE(c.chkP2Planets[38]->value(), 2);
    QCOMPARE(c.chkP2Planets[38]->checkState(), Qt::PartiallyChecked);
    QCOMPARE(c.chkAspects[17]->value(), 1);
    QCOMPARE(c.chk_1_tr_to_other_tr_planets->value(), 0);
  }

  // The mode the restored boxes select reads the dates they were saved with.
  void theRestoredDateFormatBoxSetsTheDateOrder() {
    ProgramFolder folder;
    {
      StartedWindow s(folder);
      QVERIFY(s.started);
      const WindowControls& c = s.window.controls();
      c.txtStartdate->setText("12/01/2005");
      c.txtEndDate->setText("12/31/2005");
      // The click switches the format at once: dateFormatMode becomes 1 and every date box is
      // rewritten day first, so 12/01/2005 becomes 01/12/2005 and the natal 09/22/1949 becomes
      // 22/09/1949.
      c.chkUse_ddmmyyyy_formatting->click();  // switches at once
      QCOMPARE(s.window.state().dateFormatMode, int16_t(1));
      QCOMPARE(c.txtStartdate->text(), QString("01/12/2005"));
      QCOMPARE(c.txtEndDate->text(), QString("31/12/2005"));
      QCOMPARE(c.txtNatalDate->text(), QString("22/09/1949"));
      QVERIFY(s.window.close());
    }
    StartedWindow again(folder);
    QVERIFY(again.started);
    const WindowControls& c = again.window.controls();
    QCOMPARE(again.window.state().dateFormatMode, int16_t(1));
    // The restored box and mode must agree before the saved dates are read back, or 01/12/2005
    // would be taken as January 12.
    QCOMPARE(c.chkUse_ddmmyyyy_formatting->value(), 1);
    QCOMPARE(c.txtStartdate->text(), QString("01/12/2005"));
    QCOMPARE(c.txtEndDate->text(), QString("31/12/2005"));
    // F6 reads the start date day first: December 2005 is followed by January 2006.
    c.mnuNextMonth->trigger();
    QCOMPARE(c.txtStartdate->text(), QString("01/01/2006"));
    QCOMPARE(c.txtEndDate->text(), QString("31/01/2006"));
  }

  void aStartupSettingsFileThatCannotBeWrittenIsNamed() {
    ProgramFolder folder;
    // Reading at startup and writing at closing both fail here. The close still succeeds, with one
    // warning, and the window is hidden.
    QDir(folder.path()).mkdir("Quenfar.ini");  // a folder stands where the file goes
    StartedWindow s(folder);
    QVERIFY(s.started);
    // Named once at the start (it cannot be read) and once at closing.
    QCOMPARE(s.dialogs.messages.size(), size_t(1));
    QVERIFY(s.dialogs.messages[0].text.contains(folder.file("Quenfar.ini") + " cannot be read: it is a folder"));
    QVERIFY(s.window.close());
    QCOMPARE(s.dialogs.messages.size(), size_t(2));
    QVERIFY(s.dialogs.messages[1].text.contains(folder.file("Quenfar.ini")));
    QVERIFY(s.dialogs.messages[1].icon == MessageIcon::kWarning);
    QVERIFY(!s.window.isVisible());
  }

  void closingTheMainWindowClosesTheHelpWindowAndWritesTheSettings() {
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    s.window.controls().mnuHelp->trigger();
    QPointer<HelpWindow> help = s.window.helpWindow();
    QVERIFY(help && help->isVisible());
    QVERIFY(s.window.close());
    // The QPointer becomes null only once the help window is deleted. QTRY polls because the
    // deletion may come later in the event loop.
    QTRY_VERIFY(help.isNull());  // closed and deleted
    QVERIFY(QFile::exists(folder.file("Quenfar.ini")));
  }

  void aDamagedStartupSettingsFileKeepsWhatCameBeforeTheBadLine() {
    ProgramFolder folder;
    // Reading stops at the first value that cannot be read, chk_1_tr_to_other_tr_planets=x.
    // time_zone and chkP1Planets(0), which come before it, are taken. chkDateFormatting2=1, which
    // comes after it, is not, so the yyyymmdd box and the date mode stay at 0.
    WriteBytes(folder.file("Quenfar.ini"),
               "time_zone=5\r\nchkP1Planets(0)=1\r\nchk_1_tr_to_other_tr_planets=x\r\nchkDateFormatting2=1\r\n"
               "start_date=zzz\r\n");
    StartedWindow s(folder);
    QVERIFY(s.started);
    const WindowControls& c = s.window.controls();
    QCOMPARE(c.txtTZ->text(), QString("5"));
    QCOMPARE(c.chkP1Planets[0]->value(), 1);
    QCOMPARE(c.chkUse_yyyymmdd_formatting->value(), 0);
    QVERIFY(c.txtStartdate->text() != QString("zzz"));
    QCOMPARE(s.window.state().dateFormatMode, int16_t(0));
    QVERIFY(s.dialogs.messages.empty());  // the reading ended before "start_date=zzz"
  }

  // Texts of "Quenfar.ini" that their boxes do not take leave those boxes at
  // their defaults, and the window says so once, naming the file, the key,
  // the reason and what each box keeps; the other values are taken.
  void startupSettingsTheBoxesDoNotTakeAreNamedAndTheDefaultsStay() {
    ProgramFolder folder;
    // "1643" has no dot, so it is read as hours and refused, and "nan" and "localtime" are refused
    // too. These refusals do not stop the reading: natal_date, the line after them, is still
    // taken.
    WriteBytes(folder.file("Quenfar.ini"),
               "natal_time=1643\r\nzodiac_degree=nan\r\ntime_zone=localtime\r\nnatal_date=1976-07-04\r\n");
    StartedWindow s(folder);
    QVERIFY(s.started);
    const WindowControls& c = s.window.controls();
    QCOMPARE(c.txtNatalTime->text(), QString("16.43"));
    QCOMPARE(c.txtZodiacDegree->text(), QString("179.331227"));
    QCOMPARE(c.txtTZ->text(), QString("8"));
    QCOMPARE(c.txtNatalDate->text(), QString("07/04/1976"));
    QCOMPARE(s.dialogs.messages.size(), size_t(1));
    const QString text = s.dialogs.messages[0].text;
    const QString file = "The startup settings file " + folder.file("Quenfar.ini");
    // Each refused key gets its own paragraph, which starts with the file and key. Paragraphs are
    // separated by a blank line, and all of them are in one warning box.
    QVERIFY2(text.startsWith(file + ", key natal_time: the natal time \"1643\" is 24 hours or more: type a time of day "
                                    "in UT as hours.minutes, from 0.00 to 23.59, such as 16.43. The natal time box "
                                    "keeps \"16.43\".\n\n"),
             qPrintable(text));
    QVERIFY2(text.contains("\n\n" + file + ", key zodiac_degree: the zodiac degree \"nan\" is not a number"), qPrintable(text));
    QVERIFY2(text.contains("\n\n" + file + ", key time_zone: the time zone \"localtime\" is not a zone of the time zone "
                           "database but this machine's own setting"),
             qPrintable(text));
    QVERIFY(s.dialogs.messages[0].icon == MessageIcon::kWarning);
    // Closing writes what the boxes hold: the next start has nothing to refuse.
    QVERIFY(s.window.close());
    StartedWindow again(folder);
    QVERIFY(again.started);
    QVERIFY(again.dialogs.messages.empty());
  }

  // The aspect file names the custom slot at startup; the custom-angle box
  // renames it only when its text changes afterwards.
  void theAspectFileNamesTheCustomSlotAtStartup() {
    ProgramFolder folder;
    // The file's 16th caption, 45.5, names slot 15 even though the custom-angle box still shows
    // its default 51.43. Only the later setText to 25.7 renames the slot, in both the box caption
    // and the state.
    WriteBytes(folder.file("aspect_definitions.txt"),
               "000,030,036,040,045,060,072,090,108,120,135,144,150,165,180,45.5,par,c.p\r\n");
    StartedWindow s(folder);
    QVERIFY(s.started);
    const WindowControls& c = s.window.controls();
    QCOMPARE(c.txtUserDefinedAngle->text(), QString("51.43"));
    QCOMPARE(c.chkAspects[15]->text(), QString("45.5"));
    QCOMPARE(s.window.state().chkAspectsCaption[15], std::string("45.5"));
    c.txtUserDefinedAngle->setText("25.7");
    QCOMPARE(c.chkAspects[15]->text(), QString("25.7"));
    QCOMPARE(s.window.state().chkAspectsCaption[15], std::string("25.7"));
  }
};

QTEST_MAIN(StartupWindowTest)
#include "startup_window_test.moc"
