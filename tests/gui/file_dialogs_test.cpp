// The file commands of the main window through their dialogs: settings files
// (Ctrl+L, Ctrl+S), natal data files ("Open", "Save"), a new asteroid file;
// cancelled dialogs, short and damaged files, files that cannot be written.
#include <cerrno>
#include <cstring>

#include "gui_test_support.h"

using namespace quenfar;
using namespace quenfar::gui;
using namespace quenfar::gui::testing;

// Every slot builds its own ProgramFolder and StartedWindow, so no state carries from one slot to
// the next. A path is pushed onto s.dialogs.answers before each command, because FakeDialogs pops
// one answer per dialog and treats an empty queue as Cancel.
class FileDialogsTest : public QObject {
  Q_OBJECT
 private slots:
  // Runs once before the slots. It pins LC_NUMERIC and LC_TIME to "C" so the month/day/year texts
  // below read the same on any machine, and it starts the watchdog that ends a hung run.
  void initTestCase() { PrepareApplication(); }

  // Round trip: set boxes, ticks and the option group to chosen values, save with Ctrl+S, change
  // several of them, then load the same file and expect the saved values back.
  void settingsFileSavedAndLoaded() {
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    const WindowControls& c = s.window.controls();
    c.txtStartdate->setText("01/01/1999");
    c.txtEndDate->setText("06/30/1999");
    c.txtZodiacDegree->setText("0.5");
    c.txtNatalDate->setText("03/21/1980");
    c.txtNatalTime->setText("5.07");
    c.txtTZ->setText("-1");
    c.chkAspects[0]->setValue(0);
    c.chkAspects[16]->setValue(1);
    c.chkP1Planets[1]->setValue(0);
    c.chkP1Planets[20]->setValue(1);
    c.chkP2Planets[38]->setValue(1);
    c.chkP1Planets_G_or_H->setValue(1);
    // Picks index 0 of the option group; the load further down must move the choice back here from
    // index 1.
    c.optNatal_Transit_Progressed[0]->click();
    c.chk_1_tr_to_other_tr_planets->setValue(0);

    const QString path = folder.file("my.opt");
    // Queued before trigger(), because ChooseFile pops it during the call; with an empty queue the
    // save would count as cancelled and write nothing.
    s.dialogs.answers.push_back(path);
    c.mnuFileSaveSettings->trigger();
    // Exactly one dialog setup is recorded, so the save asked for a file once.
    QCOMPARE(s.dialogs.setups.size(), size_t(1));
    const FileDialogSetup& save = s.dialogs.setups[0];
    QVERIFY(save.save);
    QCOMPARE(save.title, std::string("Save settings file"));
    QCOMPARE(save.defaultExtension, std::string("opt"));
    QCOMPARE(save.filterName + " (" + save.filterPattern + ")", std::string("Settings Files (*.opt)"));
    QCOMPARE(save.folder, folder.str());  // nothing chosen yet: the program folder
    const QByteArray bytes = FileBytes(path);
    // Counting CRLF pairs fixes the number of lines and proves Windows line ends; a bare LF is not
    // counted.
    QCOMPARE(bytes.count("\r\n"), 107);
    // The text boxes come first, in window order. Dates typed as month/day/year are written as
    // year-month-day, and the other texts are written as typed.
    QVERIFY(bytes.startsWith("1999-01-01\r\n1999-06-30\r\n0.5\r\n1980-03-21\r\n5.07\r\n-1\r\n0 - 000\r\n"));

    // Everything back to other values, then Ctrl+L.
    c.txtStartdate->setText("x");
    c.txtTZ->setText("9");
    c.chkAspects[0]->setValue(1);
    c.chkP1Planets[20]->setValue(0);
    c.chkP1Planets_G_or_H->setValue(0);
    c.optNatal_Transit_Progressed[1]->click();
    c.chk_1_tr_to_other_tr_planets->setValue(1);
    // A second answer for the load dialog; the first one was used by the save.
    s.dialogs.answers.push_back(path);
    c.mnuFileLoadSettings->trigger();
    // Index 1 is the second dialog recorded, the load.
    const FileDialogSetup& load = s.dialogs.setups[1];
    QVERIFY(!load.save);
    QCOMPARE(load.title, std::string("Load settings file"));
    QCOMPARE(load.folder, folder.str());
    QCOMPARE(load.fileName, path.toStdString());  // opens on the last choice
    QCOMPARE(c.txtStartdate->text(), QString("01/01/1999"));
    QCOMPARE(c.txtTZ->text(), QString("-1"));
    QCOMPARE(c.chkAspects[0]->value(), 0);
    QCOMPARE(c.chkAspects[16]->value(), 1);
    QCOMPARE(c.chkP1Planets[1]->value(), 0);
    QCOMPARE(c.chkP1Planets[20]->value(), 1);
    QCOMPARE(c.chkP2Planets[38]->value(), 1);
    QCOMPARE(c.chkP1Planets_G_or_H->value(), 1);
    // Radio buttons are exclusive: index 0 checked again means index 1 lost the choice.
    QVERIFY(c.optNatal_Transit_Progressed[0]->isChecked());
    QVERIFY(!c.optNatal_Transit_Progressed[1]->isChecked());
    // A tick this test never set still reads 0 after the load.
    QCOMPARE(c.chkIgnoreDups->value(), 0);
    QCOMPARE(c.chk_1_tr_to_other_tr_planets->value(), 0);
    // A file the program wrote itself loads with no warning.
    QVERIFY(s.dialogs.messages.empty());
  }

  void aShortSettingsFileAppliesItsLinesOnly() {
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    const WindowControls& c = s.window.controls();
    const QString path = folder.file("short.opt");
    WriteBytes(path, "02/01/2001\r\n02/28/2001\r\n99\r\n\r\n1.00\r\n3\r\n0 - 000\r\n1 - 030\r\n");
    // Aspect 5 lies beyond the file's last line; its value is checked later to show it is left
    // alone.
    c.chkAspects[5]->setValue(1);
    const QString natalTimeBefore = c.txtNatalTime->text();
    s.dialogs.answers.push_back(path);
    c.mnuFileLoadSettings->trigger();
    QCOMPARE(c.txtStartdate->text(), QString("02/01/2001"));
    QCOMPARE(c.txtZodiacDegree->text(), QString("99"));
    QCOMPARE(c.txtNatalTime->text(), QString("1.00"));
    // Proves the file's time differs from the starting one, so the check above cannot pass by
    // chance.
    QVERIFY(natalTimeBefore != c.txtNatalTime->text());
    // An empty natal date is no date: the box keeps its date, and the
    // window says so, naming the file, the line and what the box keeps.
    QCOMPARE(c.txtNatalDate->text(), QString("09/22/1949"));
    QCOMPARE(s.dialogs.messages.size(), size_t(1));
    QCOMPARE(s.dialogs.messages[0].text, "The settings file " + path + ", line 4: cannot read the natal date \"\": "
                                         "type it as month/day/year or as year-month-day (2005-12-31). The natal date "
                                         "box keeps \"09/22/1949\".");
    QVERIFY(s.dialogs.messages[0].icon == MessageIcon::kWarning);
    QCOMPARE(c.chkAspects[0]->value(), 0);
    QCOMPARE(c.chkAspects[1]->value(), 1);
    QCOMPARE(c.chkAspects[5]->value(), 1);  // beyond the file: as it was
    // Neither of these was set by this slot, so they keep the fresh window's values.
    QCOMPARE(c.chkP1Planets[1]->value(), 1);
    QVERIFY(c.optNatal_Transit_Progressed[1]->isChecked());
  }

  // A UTF-16 settings file (as some editors save text) is refused with a
  // warning that names it; every box and tick stays as it was.
  void aUtf16SettingsFileChangesNothingAndIsNamed() {
    // Same eight lines as the short file, so any difference in outcome comes only from the
    // encoding.
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    const WindowControls& c = s.window.controls();
    const QString path = folder.file("wide.opt");
    const QString text = "02/01/2001\r\n02/28/2001\r\n99\r\n\r\n1.00\r\n3\r\n0 - 000\r\n1 - 030\r\n";
    // UTF-16LE built by hand: the FF FE byte order mark, then each ASCII character as its byte
    // followed by a zero byte.
    QByteArray wide("\xFF\xFE", 2);
    for (const QChar ch : text) wide.append(static_cast<char>(ch.unicode())).append('\0');
    WriteBytes(path, wide);
    const QString startBefore = c.txtStartdate->text();
    s.dialogs.answers.push_back(path);
    c.mnuFileLoadSettings->trigger();
    // The file's first line would have set "02/01/2001"; an unchanged box shows nothing from the
    // file was applied.
    QCOMPARE(c.txtStartdate->text(), startBefore);
    // Still the value from start-up, not the file's 99.
    QCOMPARE(c.txtZodiacDegree->text(), QString("179.331227"));
    QCOMPARE(c.chkAspects[0]->value(), 1);
    QCOMPARE(c.chkP1Planets[1]->value(), 1);
    QCOMPARE(s.dialogs.messages.size(), size_t(1));
    QVERIFY(s.dialogs.messages[0].text.contains(path + " is not read: it is UTF-16"));
    QVERIFY(s.dialogs.messages[0].icon == MessageIcon::kWarning);
  }

  // Saves the three natal boxes into a subfolder, changes them, then opens the file again and
  // expects them back.
  void natalDataFileSavedAndOpened() {
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    const WindowControls& c = s.window.controls();
    c.txtNatalDate->setText("11/11/1911");
    c.txtNatalTime->setText("11.11");
    c.txtTZ->setText("-11");
    // The subfolder lets the later check tell the folder last chosen apart from the program
    // folder.
    QDir(folder.path()).mkdir("charts");
    const QString path = folder.file("charts/a.dat");
    s.dialogs.answers.push_back(path);
    c.cmdSave->click();
    // Three lines, each ending in CRLF: the date as year-month-day, then the time and the zone as
    // typed.
    QCOMPARE(FileBytes(path), QByteArray("1911-11-11\r\n11.11\r\n-11\r\n"));
    QCOMPARE(s.dialogs.setups[0].title, std::string("Save natal data file"));
    QCOMPARE(s.dialogs.setups[0].defaultExtension, std::string("dat"));
    QCOMPARE(s.dialogs.setups[0].filterName, std::string("Natal Data Files"));

    // Other values first, so a correct open visibly restores the boxes.
    c.txtNatalDate->setText("01/01/2000");
    c.txtNatalTime->setText("0.00");
    c.txtTZ->setText("0");
    s.dialogs.answers.push_back(path);
    c.cmdOpen->click();
    QCOMPARE(s.dialogs.setups[1].title, std::string("Load natal data file"));
    QCOMPARE(s.dialogs.setups[1].folder, folder.str() + "/charts");  // the folder last chosen
    QCOMPARE(s.dialogs.setups[1].fileName, path.toStdString());
    // The date read as year-month-day is shown again as month/day/year.
    QCOMPARE(c.txtNatalDate->text(), QString("11/11/1911"));
    QCOMPARE(c.txtNatalTime->text(), QString("11.11"));
    QCOMPARE(c.txtTZ->text(), QString("-11"));
  }

  void shortAndDamagedNatalDataFiles() {
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    const WindowControls& c = s.window.controls();
    const QString oneLine = folder.file("one.dat");
    // Only a date, with no line end after it.
    WriteBytes(oneLine, "05/05/1955");
    s.dialogs.answers.push_back(oneLine);
    c.cmdOpen->click();
    QCOMPARE(c.txtNatalDate->text(), QString("05/05/1955"));
    // The file has no lines for time and zone, so these boxes keep what the fresh window showed.
    QCOMPARE(c.txtNatalTime->text(), QString("16.43"));
    QCOMPARE(c.txtTZ->text(), QString("8"));

    const QString garbage = folder.file("garbage.dat");
    QByteArray bytes;
    // 37 is odd, so (i*37)%256 visits every byte value once per 256 steps; i = 0, 256, 512 and so
    // on give 0, so the 4096 bytes hold 16 NULs.
    for (int i = 0; i < 4096; ++i) bytes.append(static_cast<char>((i * 37) % 256));
    WriteBytes(garbage, bytes);
    s.dialogs.answers.push_back(garbage);
    c.cmdOpen->click();  // bytes with NULs are no text: refused with a warning, nothing changes
    // The refusal leaves the main window open.
    QVERIFY(s.window.isVisible());
    QCOMPARE(c.txtNatalDate->text(), QString("05/05/1955"));
    QCOMPARE(s.dialogs.messages.size(), size_t(1));
    QVERIFY(s.dialogs.messages[0].text.contains(garbage));
    QVERIFY(s.dialogs.messages[0].icon == MessageIcon::kWarning);

    // Never written, so the open fails with "no such file".
    const QString missing = folder.file("gone.dat");
    s.dialogs.answers.push_back(missing);
    c.cmdOpen->click();  // a file gone since it was chosen: named, nothing changes
    QCOMPARE(c.txtNatalDate->text(), QString("05/05/1955"));
    // Messages pile up over the slot: this is the second, after the garbage warning.
    QCOMPARE(s.dialogs.messages.size(), size_t(2));
    QVERIFY(s.dialogs.messages[1].text.contains(missing));
    // The system's words for the cause, in the language of the window's locale.
    QVERIFY(s.dialogs.messages[1].text.contains(QString::fromLocal8Bit(std::strerror(ENOENT))));
  }

  // Cancel in any dialog: nothing changes, nothing is written, the flag is back at 0.
  void cancelledDialogsChangeNothing() {
    // Each of the five file commands gets a cancelled dialog. Afterwards the state, the folder's
    // files and every remembered path are as before, and no message appears.
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    const WindowControls& c = s.window.controls();
    // Called before state() is read, so the snapshot is taken after whatever this call stores.
    s.window.controlsToState();
    const std::string settingsBefore = s.window.state().txtNatalDate + s.window.state().txtTZ;
    const QStringList filesBefore = QDir(folder.path()).entryList(QDir::Files);
    const std::string asteroidBefore = s.window.state().asteroidFilePath;
    QAction* entries[] = {c.mnuFileLoadSettings, c.mnuFileSaveSettings, c.mnuFile_load_new_asteroid_file};
    for (QAction* a : entries) {
      // A null QString makes ChooseFile return nullopt, the same as pressing Cancel.
      s.dialogs.answers.push_back(QString());
      a->trigger();
    }
    for (CommandButton* b : {c.cmdOpen, c.cmdSave}) {
      s.dialogs.answers.push_back(QString());
      b->click();
    }
    // Five setups: each command did open its dialog, even though every one was cancelled.
    QCOMPARE(s.dialogs.setups.size(), size_t(5));
    // Same file list, so the cancelled save created nothing in the folder.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), filesBefore);
    QCOMPARE(s.window.state().txtNatalDate + s.window.state().txtTZ, settingsBefore);
    // No file was chosen, so neither path has been set.
    QCOMPARE(s.window.state().natalFilePath, std::string());
    QCOMPARE(s.window.state().settingsFilePath, std::string());
    QCOMPARE(s.window.state().asteroidFilePath, asteroidBefore);
    QVERIFY(s.dialogs.messages.empty());
  }

  // Each save goes into a folder that does not exist; each failure gets its own message naming the
  // file.
  void aFileThatCannotBeWrittenIsNamed() {
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    const WindowControls& c = s.window.controls();
    // "no folder" is never made, so this write cannot succeed.
    const QString settings = folder.file("no folder/x.opt");
    s.dialogs.answers.push_back(settings);
    c.mnuFileSaveSettings->trigger();
    const QString natal = folder.file("no folder/x.dat");
    s.dialogs.answers.push_back(natal);
    c.cmdSave->click();
    // One message per failed write, in the order the commands ran.
    QCOMPARE(s.dialogs.messages.size(), size_t(2));
    QVERIFY(s.dialogs.messages[0].text.contains(settings));
    QVERIFY(s.dialogs.messages[1].text.contains(natal));
    // Existing comment covers this; two failed writes do not close the window.
    QVERIFY(s.window.isVisible());  // the program goes on
  }

  // Loads an asteroid file with one body's name changed and expects both planet lists to show the
  // new name.
  void aNewAsteroidFileRenamesTheBodies() {
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    const WindowControls& c = s.window.controls();
    // Starts from the specification ProgramFolder copied, so every other line stays valid.
    QByteArray text = FileBytes(folder.file("asteroid_specification.txt"));
    const QString before = c.chkP1Planets[21]->text();
    QVERIFY(!before.isEmpty());
    // The caption is trimmed so whitespace around it cannot stop the match. replace() changes
    // every occurrence in the file.
    text.replace(before.trimmed().toUtf8(), "Renamed");
    // A different folder, so the remembered asteroid folder shows the file actually chosen.
    QDir(folder.path()).mkdir("other");
    const QString path = folder.file("other/mine.txt");
    WriteBytes(path, text);
    s.dialogs.answers.push_back(path);
    c.mnuFile_load_new_asteroid_file->trigger();
    const FileDialogSetup& setup = s.dialogs.setups[0];
    QCOMPARE(setup.defaultExtension, std::string("txt"));
    QCOMPARE(setup.folder, folder.str());
    // The dialog opens on the current file in the program folder.
    QCOMPARE(setup.fileName, folder.str() + "/asteroid_specification.txt");
    // startsWith, because a caption may hold more after the name.
    QVERIFY(c.chkP1Planets[21]->text().startsWith("Renamed"));
    QVERIFY(c.chkP2Planets[21]->text().startsWith("Renamed"));
    // The folder of the chosen file is kept, not the program folder.
    QCOMPARE(s.window.state().asteroidFolder, folder.str() + "/other");
  }
};

// Creates the QApplication and runs the private slots in order.
QTEST_MAIN(FileDialogsTest)
#include "file_dialogs_test.moc"
