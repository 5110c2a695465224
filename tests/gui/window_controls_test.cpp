// The controls of the main window: places, captions, colours, menus, the key
// filters, select-all on focus, check values, the option pair, the date
// navigation in the three date orders, and every command button connected.
#include <QAbstractItemView>
#include <QCompleter>
#include <QStyle>
#include <QMenu>
#include <QMenuBar>

#include "astro/time_zone.h"
#include "commands/commands.h"
#include "form/run_command.h"
#include "gui/client_area.h"
#include "gui_test_support.h"

using namespace quenfar;
using namespace quenfar::gui;
using namespace quenfar::gui::testing;

// Qt Test class. Each test slot builds its own ProgramFolder and StartedWindow rather than sharing
// one, so a test's clicks, typed text and written files come only from that test. Rows for the
// data-driven tests come from the matching _data slot, and every row runs the body afresh.
class WindowControlsTest : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test runs this once, before any test slot.
  void initTestCase() { PrepareApplication(); }

  // The form's arrangement: the date range, the fixed-degree results box
  // and the zodiac degree down the left; the large results box with the
  // command columns under it; the aspect slots, then the P1 and P2 sets on
  // the right, each in the order of its indices.
  void controlsStandInTheirArrangement() {
    ProgramFolder folder;
    StartedWindow s(folder);
    // Every later step reads the window's controls, so the test stops here if the window never
    // started.
    QVERIFY(s.started);
    const WindowControls& c = s.window.controls();
    const auto* area = s.window.findChild<QWidget*>("clientArea");
    QVERIFY(area);
    // Maps each widget's origin into clientArea coordinates and keeps its size, so widgets with
    // different parents can be compared in one frame.
    const auto at = [&](const QWidget* w) { return QRect(w->mapTo(area, QPoint(0, 0)), w->size()); };
    // Left of, above.
    const auto left = [&](const QWidget* a, const QWidget* b) { return at(a).right() < at(b).left(); };
    const auto above = [&](const QWidget* a, const QWidget* b) { return at(a).bottom() < at(b).top(); };
    QVERIFY(above(c.txtStartdate, c.txtEndDate));
    QVERIFY(left(c.Label1, c.txtStartdate));
    QVERIFY(above(c.Label4, c.txtTZ));
    QVERIFY(above(c.txtEndDate, c.txtResults[0]));
    QVERIFY(above(c.txtResults[0], c.txtZodiacDegree));
    QVERIFY(left(c.Label3, c.txtZodiacDegree));
    QVERIFY(left(c.txtZodiacDegree, c.chkWriteToFile));
    QVERIFY(left(c.txtResults[0], c.txtResults[1]));
    QVERIFY(above(c.txtResults[1], c.commandButtons.front().first));
    QVERIFY(left(c.txtResults[1], c.chkAspects[0]));
    QVERIFY(left(c.txtAspOrb[0], c.chkP1Planets[0]));
    QVERIFY(left(c.chkAspects[0], c.txtAspOrb[0]));
    QVERIFY(above(c.txtAspOrb[14], c.txtUserDefinedAngle));
    QVERIFY(above(c.txtUserDefinedAngle, c.chkAspects[15]));
    // Each aspect slot lies wholly below the one before it, so the slots form a single column in
    // index order.
    for (int k = 1; k < kAspectCount; ++k) QVERIFY(above(c.chkAspects[k - 1], c.chkAspects[k]));
    QVERIFY(left(c.lblP1Planets, c.chkP1Planets_G_or_H));
    QVERIFY(above(c.chkP1Planets_G_or_H, c.chkP1Planets[0]));
    for (int i = 1; i < kBodyCount; ++i) {
      // The body boxes may wrap into more than one column, so the next index may lie either below
      // the previous box or to its right.
      QVERIFY(above(c.chkP1Planets[i - 1], c.chkP1Planets[i]) || left(c.chkP1Planets[i - 1], c.chkP1Planets[i]));
      QVERIFY(above(c.chkP2Planets[i - 1], c.chkP2Planets[i]) || left(c.chkP2Planets[i - 1], c.chkP2Planets[i]));
    }
    // Only the last P1 box is compared with the first P2 box, which puts the end of the P1 set
    // left of the start of the P2 set.
    QVERIFY(left(c.chkP1Planets[kBodyCount - 1], c.chkP2Planets[0]));
    // The options column: the option pair first, the date orders last.
    QVERIFY(above(c.optNatal_Transit_Progressed[1], c.optNatal_Transit_Progressed[0]));
    QVERIFY(above(c.optNatal_Transit_Progressed[0], c.txtAspectCode));
    QVERIFY(above(c.chkUseLatitudes, c.chkUse_ddmmyyyy_formatting));
    QVERIFY(above(c.chkUse_ddmmyyyy_formatting, c.chkUse_yyyymmdd_formatting));
    QVERIFY(above(c.cmdOpen, c.txtNatalDate));
    QVERIFY(above(c.txtNatalDate, c.txtNatalTime));
    QVERIFY(left(c.cmdOpen, c.cmdSave));
    // Slot 18 of the orb boxes exists as a control but is not shown.
    QVERIFY(!c.txtAspOrb[18]->isVisible());
  }

  void captionsFontsAndColours() {
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    const WindowControls& c = s.window.controls();
    QCOMPARE(c.Label1->text(), QString("Start Date: "));
    QCOMPARE(c.Label6->text(), QString("Natal time (GMT): "));
    QCOMPARE(c.Label5->text(), QString("Aspect code to use with custom aspect"));
    QCOMPARE(c.lblP1Planets->text(), QString("P1 Planets"));
    QCOMPARE(c.chkP2Planets_G_or_H->text(), QString("Helio"));
    QCOMPARE(c.chk_1_tr_to_other_tr_planets->text(),
             QString("Uncheck me if doing more than one t. planet to multiple t. planets"));
    QCOMPARE(c.chkUse_yyyymmdd_formatting->text(), QString("Use yyyy-mm-dd date formatting"));
    QCOMPARE(c.optNatal_Transit_Progressed[0]->text(), QString("Transit to natal planets"));
    QVERIFY(c.chkP1Planets[0]->font().bold());
    QVERIFY(c.chkAspects[3]->font().bold());
    QVERIFY(c.chkUse_ddmmyyyy_formatting->font().bold());
    QVERIFY(!c.chkEclipse->font().bold());
    // The form's 8.25 points, or less where the screen is small (this one
    // is 800 x 600), the same for the form and its large results box.
    const auto* area = s.window.findChild<ClientArea*>("clientArea");
    // The point size comes from the arrangement's font scale. The test only caps it at 8.25 and
    // requires the same size on three different kinds of control.
    const double points = FormPoints(area->arrangement().fontScale);
    QVERIFY(points <= 8.25);
    QCOMPARE(c.txtResults[1]->font().pointSizeF(), points);
    QCOMPARE(c.chkP1Planets[0]->font().pointSizeF(), points);
    QCOMPARE(c.chkEclipse->font().pointSizeF(), points);
    // Only the large results box uses a fixed-pitch font. The first results box does not.
    QVERIFY(QFontInfo(c.txtResults[1]->font()).fixedPitch());
    QVERIFY(!QFontInfo(c.txtResults[0]->font()).fixedPitch());
    QCOMPARE(c.txtUserDefinedAngle->palette().color(QPalette::Text), QColor(0, 0, 255));
    QCOMPARE(c.txtAspOrb[3]->palette().color(QPalette::Text), QColor(0, 0, 255));
    QCOMPARE(c.txtAspectCode->palette().color(QPalette::Text), QColor(0, 0, 255));
    QCOMPARE(c.txtStartdate->maxLength(), 12);
    QCOMPARE(c.txtTZ->maxLength(), 40);  // hours, or the longest zone names
    // The time zone box completes the names of the system's zones.
    QVERIFY(c.txtTZ->completer());
    // A lower-case piece from inside a zone name must still complete to the full name. A
    // case-sensitive, starts-with match would not find it.
    c.txtTZ->completer()->setCompletionPrefix("berl");
    QCOMPARE(c.txtTZ->completer()->currentCompletion(), QString("Europe/Berlin"));
    // Its list shows the longest name whole, however narrow the box.
    {
      QAbstractItemView* popup = c.txtTZ->completer()->popup();
      const QFontMetrics fm = popup->fontMetrics();
      int longest = 0;
      // Measures every zone name in the popup's own font and keeps the widest.
      for (const std::string& zone : ZoneNames()) longest = std::max(longest, fm.horizontalAdvance(QString::fromStdString(zone)));
      // The popup must be wider than the widest name plus a scroll bar, so the bar never covers
      // the end of a name.
      QVERIFY2(popup->minimumWidth() > longest + popup->style()->pixelMetric(QStyle::PM_ScrollBarExtent),
               qPrintable(QString("%1 for %2").arg(popup->minimumWidth()).arg(longest)));
    }
    QCOMPARE(c.txtNatalTime->maxLength(), 5);
    QCOMPARE(c.txtAspOrb[0]->maxLength(), 1);
    QCOMPARE(c.cmdOpen->palette().color(QPalette::Button), QColor(0xFF, 0xE0, 0xC0));

    // One expected command button: its object name, its caption with the '&' removed, and its
    // button colour. QColor built from a QRgb ignores the alpha byte, so the values need none.
    struct Face {
      const char* name;
      const char* caption;
      QRgb colour;
    } faces[] = {
        {"cmdAspectarian", "1 - Calc longitude aspectarian", 0xC0FFFF},
        {"cmdLongitudeIngresses", "2 - Calc longitude ingresses", 0xC0FFFF},
        {"cmdChangeDirection", "3 - Calc longitude dir. change", 0xC0FFFF},
        {"cmdAspectarian_Declination", "4 - Calc declination aspectarian", 0xFFFF80},
        {"cmdDecl_Zero_Cross", "5- Calc declination zero cross", 0xFFFF80},
        {"cmdMaxDecl", "6 - Calc max declination", 0xFFFF80},
        {"cmdDecl_30", "7 - 30 - current Decl (mirror)", 0xD0FFD0},
        {"cmd_buttons_1_and_4", "Buttons #1 and #4 together", 0xFFD0FF},
        {"cmdAspectarian_start_and_end", "8 - Calc longitude aspectarian with start and end date influences", 0xFFC0A0},
        {"cmdCalculate_T_to_Point", "Calculate transit to a Zodiac degree (longitude only)", 0xC0FFC0},
        {"cmdCalcAspects_ZV", "1 - Calc aspects - ZV", 0xC0FFC0},
        {"cmdCalcDeclinations_ZV", "2 - Calc declinations - ZV", 0xC0FFC0},
        {"cmdCalcIngresses_ZV", "3 - Calc ingresses - ZV", 0xC0FFC0},
        {"cmdCalcStations_ZV", "4 - Calc stations - ZV", 0xC0FFC0},
        {"cmdCalcAspects_QK", "1 - Calc aspects - QK", 0xC0FFFF},
        {"cmdCalcStations", "2 - Calc stations - QK", 0xC0FFFF},
    };
    // The counts must match, so no command button goes unchecked by the loop below.
    QCOMPARE(c.commandButtons.size(), std::size(faces));
    // Every button has an access key of its own ("&" before it), none of the menus' letters.
    QSet<QChar> keys = {'F', 'A', 'O', 'M', 'H'};
    // Returns false if the caption has no '&', ends in '&', or holds a second '&'. Otherwise the
    // upper-cased letter after the '&' must not be in keys yet. The comma expression then adds it
    // and yields true, so a later button cannot reuse it. For example, "&Open" would fail, because
    // 'O' already belongs to the Options menu.
    const auto key = [&](const QAbstractButton* b) {
      const qsizetype amp = b->text().indexOf('&');
      if (amp < 0 || amp + 1 >= b->text().size() || b->text().indexOf('&', amp + 1) >= 0) return false;
      return !keys.contains(b->text()[amp + 1].toUpper()) && (keys.insert(b->text()[amp + 1].toUpper()), true);
    };
    for (const Face& f : faces) {
      auto* b = s.window.findChild<CommandButton*>(f.name);
      QVERIFY2(b, f.name);
      // text() is copied first because remove() changes the string in place.
      QCOMPARE(QString(b->text()).remove('&'), QString(f.caption));
      QVERIFY2(key(b), f.name);
      QCOMPARE(b->palette().color(QPalette::Button), QColor(f.colour));
    }
    // Open and Save share the same set of letters, so their keys must differ from all sixteen
    // command buttons and the menus.
    for (const QAbstractButton* b : {static_cast<QAbstractButton*>(c.cmdOpen), static_cast<QAbstractButton*>(c.cmdSave)})
      QVERIFY2(key(b), qPrintable(b->objectName()));
    QCOMPARE(QString(c.cmdOpen->text()).remove('&'), QString("Open"));
    QCOMPARE(QString(c.cmdSave->text()).remove('&'), QString("Save"));
  }

  // The About box names the version of the build (the project version, the
  // same that quenfar-cli --version prints) and the licence.
  void theAboutBoxNamesTheVersionOfTheBuild() {
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    // Clears any messages left from start-up, so only the About box is counted.
    s.dialogs.messages.clear();
    s.window.controls().mnuAbout->trigger();
    QCOMPARE(s.dialogs.messages.size(), size_t(1));
    QCOMPARE(s.dialogs.messages[0].title, QString("About Quenfar"));
    // The text must begin with the product name, the build's version macro and one blank line.
    QVERIFY2(s.dialogs.messages[0].text.startsWith(QString("Quenfar ") + QUENFAR_VERSION + "\n\n"),
             qPrintable(s.dialogs.messages[0].text));
    QVERIFY(s.dialogs.messages[0].text.contains("AGPL-3.0-or-later"));
    QVERIFY(s.dialogs.messages[0].icon == MessageIcon::kInformation);
    // The window title also ends with " - " and the same version.
    QVERIFY(s.window.windowTitle().endsWith(QString(" - ") + QUENFAR_VERSION));
  }

  void menusWithAccessKeysShortcutsAndCheckMarks() {
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    QStringList titles;
    for (QAction* a : s.window.menuBar()->actions()) titles << a->text();
    // The '&' letters here are the five letters seeded into the button-key set in the captions
    // test.
    QCOMPARE(titles, QStringList({"&File", "&Adjust Dates", "&Options", "&More searches", "&Help"}));
    struct Entry {
      const char* name;
      const char* caption;
      // An empty QKeySequence means the entry must have no shortcut.
      QKeySequence key;
    } entries[] = {
        {"mnuFileLoadSettings", "&Load settings", QKeySequence(Qt::CTRL | Qt::Key_L)},
        {"mnuFileSaveSettings", "&Save settings", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"mnuFile_load_new_asteroid_file", "Load new asteroid file", QKeySequence()},
        {"mnuNatalPlanetPositionsLongitude", "&Natal planet positions - longitude", QKeySequence(Qt::Key_F11)},
        {"mnuNatalPlanetPositionsDecl_Lat", "Natal &planet positions - decl/lat", QKeySequence(Qt::Key_F12)},
        {"mnuFileQuit", "&Quit", QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {"mnuHelp", "&Help", QKeySequence()},
        {"mnuAbout", "&About Quenfar", QKeySequence()},
        {"mnuPreviousStartDate", "&Previous start date", QKeySequence(Qt::Key_F1)},
        {"mnuNextStartDate", "&Next start date", QKeySequence(Qt::Key_F2)},
        {"mnuPreviousEndDate", "Previous &end date", QKeySequence(Qt::Key_F3)},
        {"mnuNextEndDate", "Next end &date", QKeySequence(Qt::Key_F4)},
        {"mnuPreviousMonth", "Previous month", QKeySequence(Qt::Key_F5)},
        {"mnuNextMonth", "Next month", QKeySequence(Qt::Key_F6)},
        {"mnuUseVelmiraDisplaySettings", "Use Velmira's display settings", QKeySequence(Qt::Key_F8)},
        {"mnuUseDorsekDisplaySettings", "Use Dorsek display settings", QKeySequence(Qt::Key_F9)},
    };
    for (const Entry& e : entries) {
      auto* a = s.window.findChild<QAction*>(e.name);
      QVERIFY2(a, e.name);
      QCOMPARE(a->text(), QString(e.caption));
      QCOMPARE(a->shortcut(), e.key);
    }
    const WindowControls& c = s.window.controls();
    // "Quit" ends the File menu; "Help" is a menu of the help window and the About box.
    QCOMPARE(s.window.findChild<QMenu*>("mnuFile")->actions().last(), c.mnuFileQuit);
    QCOMPARE(c.mnuHelpMenu->actions(), QList<QAction*>({c.mnuHelp, c.mnuAbout}));
    // Both display entries are checkable. The first starts unchecked.
    QVERIFY(c.mnuUseVelmiraDisplaySettings->isCheckable());
    QVERIFY(!c.mnuUseVelmiraDisplaySettings->isChecked());
    c.mnuUseDorsekDisplaySettings->trigger();
    QVERIFY(c.mnuUseDorsekDisplaySettings->isChecked());
    // The first entry was already unchecked, so this shows only that it stays so.
    QVERIFY(!c.mnuUseVelmiraDisplaySettings->isChecked());
    // Copies the menu's check marks into the state record. Without this call, the record would not
    // be expected to hold the new mark.
    s.window.controlsToState();
    QVERIFY(s.window.state().mnuUseDorsekDisplaySettings);
    // A second trigger clears the mark again, so the entry toggles rather than staying set.
    c.mnuUseDorsekDisplaySettings->trigger();
    QVERIFY(!c.mnuUseDorsekDisplaySettings->isChecked());
    // "Quit" closes the window as its close button does: the inputs are kept.
    c.txtZodiacDegree->setText("123.5");
    // The settings file must be absent first, so finding it afterwards proves that Quit wrote it.
    QVERIFY(!QFile::exists(folder.file("Quenfar.ini")));
    c.mnuFileQuit->trigger();
    QVERIFY(!s.window.isVisible());
    // The file holds the degree typed just before Quit, so the unsaved input reached it.
    QVERIFY(FileBytes(folder.file("Quenfar.ini")).contains("123.5"));
  }

  void theShortcutKeysReachTheMenuEntries() {
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    s.window.activateWindow();
    // Key presses reach menu shortcuts only in an active window. Platforms that cannot activate
    // one, such as headless runs, skip the test.
    if (!QTest::qWaitForWindowActive(&s.window)) QSKIP("This platform does not activate windows.");
    const WindowControls& c = s.window.controls();
    c.txtStartdate->setText("12/15/2005");
    // Focus sits in an input box, yet F6 must still reach the menu entry rather than the box.
    c.txtStartdate->setFocus();
    QTest::keyClick(&s.window, Qt::Key_F6);
    // F6 from 12/15/2005 sets the whole next month: start 01/01/2006 and end 01/31/2006, across
    // the year end.
    QCOMPARE(c.txtStartdate->text(), QString("01/01/2006"));
    QCOMPARE(c.txtEndDate->text(), QString("01/31/2006"));
    QTest::keyClick(&s.window, Qt::Key_F3);
    // F3 moves only the end date one day back, from 01/31/2006 to 01/30/2006.
    QCOMPARE(c.txtEndDate->text(), QString("01/30/2006"));
  }

  void checkValuesIncludeGreyed() {
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    ValueCheckBox* box = s.window.controls().chkP1Planets[7];
    // Value 2 is shown as the partially checked, grey state.
    box->setValue(2);
    QCOMPARE(box->checkState(), Qt::PartiallyChecked);
    // Clicks at a fixed offset on the box's middle line, so the click lands inside the box.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(Px(100), box->height() / 2));
    QCOMPARE(box->value(), 1);  // a click ticks a greyed box
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(Px(100), box->height() / 2));
    // The values run 2, 1, 0, 1 across three clicks: grey goes to ticked, and after that clicks
    // only toggle 0 and 1.
    QCOMPARE(box->value(), 0);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(Px(100), box->height() / 2));
    QCOMPARE(box->value(), 1);  // a click never makes a box grey
    // The wrapped caption box takes clicks on its whole face.
    ValueCheckBox* wrapped = s.window.controls().chk_1_tr_to_other_tr_planets;
    // Clicks 3 pixels inside the bottom-right corner, away from the indicator. Ending at 0 means
    // the box was ticked before and the click toggled it.
    QTest::mouseClick(wrapped, Qt::LeftButton, {}, QPoint(wrapped->width() - 3, wrapped->height() - 3));
    QCOMPARE(wrapped->value(), 0);
  }

  // Each row names an input box by object name, the keys typed into it, and the text the box must
  // show.
  void keyFilters_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // The time-zone box drops the comma and the space but keeps letters, '/' and digits.
    QTest::newRow("time zone") << "txtTZ" << "Europe/Berlin, 5" << "Europe/Berlin5";
    // The natal time drops 'h' and keeps the digits and the dot.
    QTest::newRow("natal time") << "txtNatalTime" << "16h.43" << "16.43";
    // The natal date drops 'a', 'b' and the dot after the day.
    QTest::newRow("natal date") << "txtNatalDate" << "ab09/22.1949" << "09/221949";
    // The ISO row keeps '-' but drops the trailing 'x'.
    QTest::newRow("natal date, ISO 8601") << "txtNatalDate" << "1949-09-22x" << "1949-09-22";
    // The angle keeps the minus sign but drops the comma and the degree sign.
    QTest::newRow("custom angle") << "txtUserDefinedAngle" << "-25,7°" << "-257";
    // The aspect code keeps digits only.
    QTest::newRow("aspect code") << "txtAspectCode" << "2-1a" << "21";
    QTest::newRow("orb") << "txtAspOrb_4" << "x7" << "7";
    // The start date and the zodiac degree take any text, letters and degree sign included.
    QTest::newRow("start date") << "txtStartdate" << "Dec 1 2005" << "Dec 1 2005";
    QTest::newRow("zodiac degree") << "txtZodiacDegree" << "12° Leo" << "12° Leo";
  }
  void keyFilters() {
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    auto* edit = s.window.findChild<InputBox*>(box);
    QVERIFY(edit);
    // Emptied first, so the box's default text does not come before the typed keys.
    edit->clear();
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), shown);
    QTest::keyClick(edit, Qt::Key_Backspace);
    // Backspace still works through the filter and removes exactly the last shown character.
    QCOMPARE(edit->text(), shown.left(shown.size() - 1));
  }

  void inputBoxesSelectAllOnFocus() {
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    s.window.activateWindow();
    if (!QTest::qWaitForWindowActive(&s.window)) QSKIP("This platform does not activate windows.");
    const WindowControls& c = s.window.controls();
    for (InputBox* box : {c.txtStartdate, c.txtEndDate, c.txtTZ, c.txtNatalDate, c.txtNatalTime, c.txtZodiacDegree,
                          c.txtAspectCode, c.txtUserDefinedAngle, c.txtAspOrb[0], c.txtAspOrb[17]}) {
      // Focus is moved away first, so the next setFocus is a real focus-in. Deselect ensures a
      // leftover selection cannot pass the check.
      c.txtResults[0]->setFocus();
      box->deselect();
      box->setFocus(Qt::TabFocusReason);
      QVERIFY(box->hasFocus());
      // After a Tab focus-in, the selection covers the whole text. Empty boxes pass trivially.
      QCOMPARE(box->selectedText(), box->text());
    }
    // Typing over the selection replaces the old value.
    c.txtTZ->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(c.txtTZ, "-3");
    // "-3" typed over the full selection leaves only "-3", with nothing of the old zone.
    QCOMPARE(c.txtTZ->text(), QString("-3"));
  }

  void theOptionPairSetsIgnoreDuplicates() {
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    const WindowControls& c = s.window.controls();
    c.optNatal_Transit_Progressed[0]->click();  // "Transit to natal planets"
    QVERIFY(c.optNatal_Transit_Progressed[0]->isChecked());
    QVERIFY(!c.optNatal_Transit_Progressed[1]->isChecked());
    // Choosing the option at index 0 sets the ignore-duplicates box to 0. Choosing index 1 sets it
    // to 1.
    QCOMPARE(c.chkIgnoreDups->value(), 0);
    c.optNatal_Transit_Progressed[1]->click();  // "Transit to transit planets"
    QVERIFY(c.optNatal_Transit_Progressed[1]->isChecked());
    QVERIFY(!c.optNatal_Transit_Progressed[0]->isChecked());
    QCOMPARE(c.chkIgnoreDups->value(), 1);
    c.optNatal_Transit_Progressed[1]->click();  // clicking the selected one keeps it selected
    QVERIFY(c.optNatal_Transit_Progressed[1]->isChecked());
    // The option sets the box only when the option is chosen. A later click on the box changes the
    // box and leaves the option alone.
    c.chkIgnoreDups->click();  // the user may change the box afterwards
    QCOMPARE(c.chkIgnoreDups->value(), 0);
    QVERIFY(c.optNatal_Transit_Progressed[1]->isChecked());
  }

  void theCustomAngleNamesSlot15() {
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    const WindowControls& c = s.window.controls();
    c.txtUserDefinedAngle->clear();
    QTest::keyClicks(c.txtUserDefinedAngle, "25.7");
    // Typing in the angle box renames slot 15 at once. The record's caption changes too, without a
    // call to controlsToState.
    QCOMPARE(c.chkAspects[15]->text(), QString("25.7"));
    QCOMPARE(s.window.state().chkAspectsCaption[15], std::string("25.7"));
  }

  // F1-F6 through the menu entries in each date order, across month and year ends.
  void dateNavigation_data() {
    // This number must also be the state's dateFormatMode once the matching box is clicked.
    QTest::addColumn<int>("box");  // 0 none, 1 dd/mm/yyyy, 2 yyyy-mm-dd
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("wantStart");
    QTest::addColumn<QString>("wantEnd");
    // The m/d/y rows use the locale order, with no box ticked.
    QTest::newRow("m/d/y F6 year end") << 0 << "12/15/2005" << "12/31/2005" << "mnuNextMonth" << "01/01/2006"
                                       << "01/31/2006";
    // F5 sets the whole previous month, whatever the start day. 2004 is a leap year, so the end is
    // 02/29/2004.
    QTest::newRow("m/d/y F5 leap") << 0 << "03/10/2004" << "03/31/2004" << "mnuPreviousMonth" << "02/01/2004"
                                   << "02/29/2004";
    // F4 moves only the end date one day on, across the year end, from 12/31/2005 to 01/01/2006.
    QTest::newRow("m/d/y F4 year end") << 0 << "12/01/2005" << "12/31/2005" << "mnuNextEndDate" << "12/01/2005"
                                       << "01/01/2006";
    // F1 moves only the start date one day back, from 01/01/2006 to 12/31/2005.
    QTest::newRow("m/d/y F1 year start") << 0 << "01/01/2006" << "01/31/2006" << "mnuPreviousStartDate"
                                         << "12/31/2005" << "01/31/2006";
    // In day-first order, 03/01/2005 is 3 January, so the previous month is December 2004:
    // 01/12/2004 to 31/12/2004.
    QTest::newRow("d/m/y F5 year start") << 1 << "03/01/2005" << "31/01/2005" << "mnuPreviousMonth" << "01/12/2004"
                                         << "31/12/2004";
    QTest::newRow("d/m/y F2 month end") << 1 << "28/02/2005" << "31/03/2005" << "mnuNextStartDate" << "01/03/2005"
                                        << "31/03/2005";
    // In 2005, a common year, one day before 1 March is 28 February.
    QTest::newRow("d/m/y F3 month start") << 1 << "01/03/2005" << "01/03/2005" << "mnuPreviousEndDate"
                                          << "01/03/2005" << "28/02/2005";
    // The year-first rows write their dates with '/' separators.
    QTest::newRow("y/m/d F6 year end") << 2 << "2005/12/20" << "2005/12/31" << "mnuNextMonth" << "2006/01/01"
                                       << "2006/01/31";
    // 2000 is divisible by 400, so it is a leap year and February ends on the 29th.
    QTest::newRow("y/m/d F5 leap") << 2 << "2000/03/31" << "2000/03/31" << "mnuPreviousMonth" << "2000/02/01"
                                   << "2000/02/29";
    // From 30 April, one day on is 1 May.
    QTest::newRow("y/m/d F4 month end") << 2 << "2006/04/01" << "2006/04/30" << "mnuNextEndDate" << "2006/04/01"
                                        << "2006/05/01";
  }
  void dateNavigation() {
    QFETCH(int, box);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, entry);
    QFETCH(QString, wantStart);
    QFETCH(QString, wantEnd);
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    const WindowControls& c = s.window.controls();
    if (box == 1) c.chkUse_ddmmyyyy_formatting->click();
    if (box == 2) c.chkUse_yyyymmdd_formatting->click();
    // Clicking the box must set the mode to the row's number before any date is typed.
    QCOMPARE(s.window.state().dateFormatMode, int16_t(box));
    c.txtStartdate->setText(start);
    c.txtEndDate->setText(end);
    // The action is found by the row's object name and triggered directly, so no window activation
    // is needed.
    s.window.findChild<QAction*>(entry)->trigger();
    QCOMPARE(c.txtStartdate->text(), wantStart);
    QCOMPARE(c.txtEndDate->text(), wantEnd);
    // Readable dates raise no message.
    QVERIFY(s.dialogs.messages.empty());
  }

  void navigatingFromABoxWithoutADateSaysSo() {
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    const WindowControls& c = s.window.controls();
    c.txtStartdate->setText("next week");
    c.mnuNextMonth->trigger();
    // A start box with no readable date is left as it was, and one message quotes its text.
    QCOMPARE(c.txtStartdate->text(), QString("next week"));
    QCOMPARE(s.dialogs.messages.size(), size_t(1));
    QVERIFY(s.dialogs.messages[0].text.contains("\"next week\""));
  }

  void theDateFormatBoxesExcludeEachOtherAndRewriteTheDates() {
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    const WindowControls& c = s.window.controls();
    c.txtStartdate->setText("12/01/2005");
    c.txtEndDate->setText("12/31/2005");
    c.chkUse_yyyymmdd_formatting->click();
    // Ticking the year-first box rewrites the dates already shown. The natal date, never set here,
    // shows as 1949/09/22.
    QCOMPARE(c.txtStartdate->text(), QString("2005/12/01"));
    QCOMPARE(c.txtNatalDate->text(), QString("1949/09/22"));
    c.chkUse_ddmmyyyy_formatting->click();
    // Ticking the day-first box clears the year-first box and rewrites the dates from year-first
    // into day-first order.
    QCOMPARE(c.chkUse_yyyymmdd_formatting->value(), 0);
    QCOMPARE(c.txtStartdate->text(), QString("01/12/2005"));
    QCOMPARE(c.txtEndDate->text(), QString("31/12/2005"));
    QCOMPARE(c.txtNatalDate->text(), QString("22/09/1949"));
    // A second click unticks the box, which returns to mode 0 and writes the dates month-first
    // again.
    c.chkUse_ddmmyyyy_formatting->click();  // cleared: the locale's order again
    QCOMPARE(c.txtStartdate->text(), QString("12/01/2005"));
    QCOMPARE(s.window.state().dateFormatMode, int16_t(0));
  }

  // Every button runs the command of its caption: the same files and the
  // same listing as that command run on the window's state without the
  // window. One day keeps it short.
  void everyCommandButtonIsConnected() {
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    const WindowControls& c = s.window.controls();
    const QString output = QString::fromStdString(s.window.state().outputFolder);
    // All sixteen buttons are paired with a command before the loop.
    QCOMPARE(c.commandButtons.size(), size_t(16));
    // Something to search for in every search: Mercury beside the Moon (a
    // body that turns) and "par" beside the longitude slots.
    s.window.state().chkP1Planets[2] = 1;
    s.window.state().chkAspects[kParallelSlot] = 1;
    // Each pair holds the button and a pointer to the command it must run.
    for (const auto& [button, command] : c.commandButtons) {
      QVERIFY(command);
      QCOMPARE(QString(button->text()).remove('&'), QString(command->caption));
      // Dates, results boxes, output folders and messages are reset for each button, so every run
      // starts from the same inputs and lists only its own files.
      c.txtStartdate->setText("12/01/2005");
      c.txtEndDate->setText("12/02/2005");
      for (ResultsBox* box : c.txtResults) box->clear();
      for (const char* sub : {"data_output", "write_to_file"}) {
        QDir(output + "/" + sub).removeRecursively();
        QDir().mkpath(output + "/" + sub);
      }
      s.dialogs.messages.clear();

      // The command on a copy of the form, writing elsewhere.
      s.window.stateToControls();
      s.window.controlsToState();
      const QString titleBefore = s.window.windowTitle();
      Quenfar alone = s.window.state();
      QTemporaryDir elsewhere;
      // The standalone copy writes into a temporary folder, so its files cannot mix with those the
      // button writes.
      alone.outputFolder = elsewhere.path().toStdString();
      QDir().mkpath(elsewhere.path() + "/data_output");
      QDir().mkpath(elsewhere.path() + "/write_to_file");
      // Runs the command without the window, to give the listing, results box, mode and run count
      // the button must match.
      const Result expected = RunCommand(alone, *command);
      QVERIFY2(expected.ok, command->cliName);

      // Clicks the button and waits for its run to finish before anything is compared.
      ClickAndWait(s.window, button);
      for (const auto& m : s.dialogs.messages)
        QVERIFY2(m.icon != MessageIcon::kWarning, qPrintable(button->text() + ": " + m.text));
      const QStringList written = QDir(output + "/data_output").entryList(QDir::Files);
      QVERIFY2(!written.isEmpty(), command->cliName);
      // Only the file names in the two data_output folders are compared, not their contents.
      QCOMPARE(written, QDir(elsewhere.path() + "/data_output").entryList(QDir::Files));
      // Results box 0 means the first box. Any other number means the large box.
      const size_t box = expected.resultsBox == 0 ? 0 : 1;
      QCOMPARE(c.txtResults[box]->programText(), expected.text);
      // The box the command did not write to must stay empty.
      QVERIFY2(c.txtResults[1 - box]->programText().empty(), command->cliName);
      QVERIFY(s.window.lastResult());
      QCOMPARE(s.window.lastResult()->calcMode, expected.calcMode);
      QCOMPARE(s.window.lastResult()->runs.size(), expected.runs.size());
      // An empty caption keeps the title from before the run. Otherwise the title is the product
      // name, a space and the caption.
      QCOMPARE(s.window.windowTitle(), expected.caption.empty() ? titleBefore
                                                                : "Quenfar " + QString::fromStdString(expected.caption));
    }
  }

  // The window shows one search's results: a search listed in one box
  // empties the other; the title names the command that ran.
  void aSearchEmptiesTheOtherBoxAndNamesItselfInTheTitle() {
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    const WindowControls& c = s.window.controls();
    c.txtStartdate->setText("12/01/2005");
    c.txtEndDate->setText("12/10/2005");
    // Commands are looked up by their command-line names. Ingresses list into the first box.
    RunAndWait(s.window, FindCommand("ingresses"));
    QVERIFY(!c.txtResults[0]->programText().empty());
    QCOMPARE(s.window.windowTitle(), QString("Quenfar v5.54 - Longitude Ingresses"));
    RunAndWait(s.window, FindCommand("influence"));
    QVERIFY(!c.txtResults[1]->programText().empty());
    // The influence listing fills the large box and empties the first box.
    QVERIFY(c.txtResults[0]->programText().empty());
    QCOMPARE(s.window.windowTitle(), QString("Quenfar v5.54 - Longitude Aspectarian with Influences"));
    RunAndWait(s.window, FindCommand("zodiac-degree"));
    // The zodiac-degree listing empties the large box again.
    QVERIFY(c.txtResults[1]->programText().empty());
    QCOMPARE(s.window.windowTitle(), QString("Quenfar v5.54 - Transit to a Zodiac Degree"));
  }

  void anUnreadableDateStopsACommandWithAMessage() {
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    const WindowControls& c = s.window.controls();
    const CommandInfo* aspectarian = FindCommand("aspectarian");
    QVERIFY(aspectarian);
    // Month 31 is not a valid month in any date order.
    c.txtStartdate->setText("31/31/2005");
    // Text placed in the large box beforehand shows whether the command wrote anything before
    // stopping.
    c.txtResults[1]->setPlainText("earlier results");
    RunAndWait(s.window, aspectarian);
    // A build without this command says so in the large box. The test then skips, since there is
    // nothing to stop.
    const bool notAvailable = c.txtResults[1]->toPlainText().contains("not available");
    if (notAvailable) QSKIP("The longitude aspectarian is not part of this build.");
    // The stopped command leaves the earlier text untouched and shows one message that quotes the
    // bad date.
    QCOMPARE(c.txtResults[1]->toPlainText(), QString("earlier results"));
    QCOMPARE(s.dialogs.messages.size(), size_t(1));
    QVERIFY(s.dialogs.messages[0].text.contains("31/31/2005"));
  }

  // Every box of the form goes into the record and comes back from it: each
  // holds a value the window's defaults do not, the record is then changed
  // everywhere, and reading the controls gives the values back.
  void everyBoxOfTheFormGoesIntoTheRecordAndBack() {
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    Quenfar& q = s.window.state();
    q.txtStartdate = "02/03/2001";
    q.txtEndDate = "04/05/2002";
    q.txtTZ = "-5.5";
    q.txtNatalDate = "06/07/1960";
    q.txtNatalTime = "7.08";
    q.txtZodiacDegree = "12.5";
    q.txtUserDefinedAngle = "33.3";
    q.txtAspectCode = "7";
    // Each orb gets one digit from 1 to 9 (k % 9 + 1), within the orb boxes' one-character limit.
    for (size_t k = 0; k < q.txtAspOrb.size(); ++k) q.txtAspOrb[k] = std::to_string(k % 9 + 1);  // one digit a box
    // A pattern that differs between neighbours and between the two sets.
    for (size_t i = 0; i < kBodyCount; ++i) {
      // P1 boxes alternate 0 and 1. P2 boxes are ticked only where i is a multiple of 3, so the
      // two sets differ.
      q.chkP1Planets[i] = static_cast<CheckValue>(i % 2);
      q.chkP2Planets[i] = static_cast<CheckValue>(i % 3 == 0);
    }
    for (size_t k = 0; k < kAspectCount; ++k) q.chkAspects[k] = static_cast<CheckValue>(k % 2 == 0);
    // Pointers to every single check box in the record, so one loop can set, flip and compare them
    // all.
    constexpr CheckValue Quenfar::*single[] = {
        &Quenfar::chkP1Planets_G_or_H,        &Quenfar::chkP2Planets_G_or_H,   &Quenfar::chk_1_tr_to_other_tr_planets,
        &Quenfar::chkIgnoreDups,              &Quenfar::chkUseSiderealZodiac,  &Quenfar::chkDoTransitTONatalToo,
        &Quenfar::chkUseLatitudes,            &Quenfar::chkUse_ddmmyyyy_formatting,
        &Quenfar::chkUse_yyyymmdd_formatting, &Quenfar::chkEclipse,            &Quenfar::chkWriteToFile};
    // Alternates 0 and 1 down the list, so neighbouring boxes differ.
    for (size_t b = 0; b < std::size(single); ++b) q.*single[b] = static_cast<CheckValue>(b % 2);
    q.optNatal_Transit_Progressed = {true, false};
    q.mnuUseVelmiraDisplaySettings = true;
    q.mnuUseDorsekDisplaySettings = false;
    // A snapshot of what the controls are about to show.
    const Quenfar shown = q;
    // Writes the record into the controls. The two spot checks confirm that the text and check
    // values arrived.
    s.window.stateToControls();
    QCOMPARE(s.window.controls().txtTZ->text(), QString("-5.5"));
    QCOMPARE(s.window.controls().chkAspects[0]->value(), 1);

    // The record changed everywhere, then read back from the controls.
    for (std::string* text : {&q.txtStartdate, &q.txtEndDate, &q.txtTZ, &q.txtNatalDate, &q.txtNatalTime,
                              &q.txtZodiacDegree, &q.txtUserDefinedAngle, &q.txtAspectCode})
      *text = "changed";
    for (std::string& orb : q.txtAspOrb) orb = "0";
    // 1 - v turns 0 into 1 and 1 into 0.
    for (CheckValue& v : q.chkP1Planets) v = static_cast<CheckValue>(1 - v);
    for (CheckValue& v : q.chkP2Planets) v = static_cast<CheckValue>(1 - v);
    for (CheckValue& v : q.chkAspects) v = static_cast<CheckValue>(1 - v);
    for (CheckValue Quenfar::*box : single) q.*box = static_cast<CheckValue>(1 - q.*box);
    q.optNatal_Transit_Progressed = {false, true};
    q.mnuUseVelmiraDisplaySettings = false;
    q.mnuUseDorsekDisplaySettings = true;
    // Reads every control back into the record, replacing the changed values.
    s.window.controlsToState();

    QCOMPARE(q.txtStartdate, shown.txtStartdate);
    QCOMPARE(q.txtEndDate, shown.txtEndDate);
    QCOMPARE(q.txtTZ, shown.txtTZ);
    QCOMPARE(q.txtNatalDate, shown.txtNatalDate);
    QCOMPARE(q.txtNatalTime, shown.txtNatalTime);
    QCOMPARE(q.txtZodiacDegree, shown.txtZodiacDegree);
    QCOMPARE(q.txtUserDefinedAngle, shown.txtUserDefinedAngle);
    QCOMPARE(q.txtAspectCode, shown.txtAspectCode);
    for (size_t k = 0; k < q.txtAspOrb.size(); ++k) QCOMPARE(q.txtAspOrb[k], shown.txtAspOrb[k]);
    QVERIFY(q.chkP1Planets == shown.chkP1Planets);
    QVERIFY(q.chkP2Planets == shown.chkP2Planets);
    QVERIFY(q.chkAspects == shown.chkAspects);
    for (CheckValue Quenfar::*box : single) QCOMPARE(q.*box, shown.*box);
    QVERIFY(q.optNatal_Transit_Progressed == shown.optNatal_Transit_Progressed);
    // The literals true and false are the menu values shown from the snapshot.
    QCOMPARE(q.mnuUseVelmiraDisplaySettings, true);
    QCOMPARE(q.mnuUseDorsekDisplaySettings, false);
  }

  void doubleClickSelectsTheWholeListing() {
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    ResultsBox* box = s.window.controls().txtResults[1];
    // Set with CRLF line ends, the box shows LF ends.
    box->setProgramText("line one\r\nline two\r\n");
    QCOMPARE(box->toPlainText(), QString("line one\nline two\n"));
    QTest::mouseDClick(box->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    // A double-click selects the whole text, not one word, so the selection is as long as the
    // shown text.
    QCOMPARE(box->textCursor().selectedText().size(), box->toPlainText().size());
    // The box gives the listing back as it was set.
    QCOMPARE(box->programText(), std::string("line one\r\nline two\r\n"));
  }

  // A listing of megabytes goes into the box in pieces while the window goes
  // on: the box is read-only meanwhile, gives back the whole listing at
  // once, and ends holding every line; a new listing during the filling
  // replaces it whole.
  void aLongListingFillsTheBoxWhileTheWindowGoesOn() {
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    ResultsBox* box = s.window.controls().txtResults[1];
    std::string listing;
    for (int i = 0; i < 20000; ++i)
      listing += "Moon      120 Sun       line " + std::to_string(i) + "\r\n";
    box->setProgramText(listing);
    // Filling has begun as soon as the call returns. The box is read-only until filling ends.
    QVERIFY(box->filling());
    QVERIFY(box->isReadOnly());
    // Less than half is shown yet, so the box fills in pieces and not in one step.
    QVERIFY(box->toPlainText().size() < static_cast<qsizetype>(listing.size()) / 2);
    // Even mid-fill, programText gives back the whole listing as it was set.
    QCOMPARE(box->programText(), listing);
    // QTRY_VERIFY keeps the event loop running and polls until filling ends or the default timeout
    // passes.
    QTRY_VERIFY(!box->filling());
    QVERIFY(!box->isReadOnly());
    // After filling, the box shows the full listing in its shown form.
    QCOMPARE(box->toPlainText(), ShownText(listing));

    // A second listing while the first is still going in.
    box->setProgramText(listing);  // unchanged: nothing to do
    QVERIFY(!box->filling());
    const std::string other = listing.substr(0, listing.size() / 2) + "last line\r\n";
    // A listing one line longer differs, so filling starts again.
    box->setProgramText(listing + "x\r\n");
    QVERIFY(box->filling());
    // A new listing set mid-fill replaces the unfinished one. The box ends holding only the new
    // text, with nothing left from the longer listing.
    box->setProgramText(other);
    QTRY_VERIFY(!box->filling());
    QCOMPARE(box->toPlainText(), ShownText(other));
    QCOMPARE(box->programText(), other);
  }
};

// Creates the application object and runs every test slot of the class.
QTEST_MAIN(WindowControlsTest)
#include "window_controls_test.moc"
