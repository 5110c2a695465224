// The help window: opened on "help.txt", its captions, loading and saving
// other files, cancelled dialogs, a fresh window on every "Help", resizing.
#include <QPlainTextEdit>
#include <QPushButton>

#include "gui/help_window.h"
#include "gui_test_support.h"

using namespace quenfar;
using namespace quenfar::gui;
using namespace quenfar::gui::testing;

// Each slot starts a window, opens help with the menu and works on the HelpWindow it returns;
// BoxText reads the box's plain text.
class HelpWindowTest : public QObject {
  Q_OBJECT

  static QString BoxText(const HelpWindow* help) { return help->textBox()->toPlainText(); }

 private slots:
  // Once before all slots.
  void initTestCase() { PrepareApplication(); }

  void opensOnTheHelpFileBesideTheProgram() {
    ProgramFolder folder;
    // Overwrites the copied help.txt before start-up, so the shown text is known.
    WriteBytes(folder.file("help.txt"), "Quenfar help\r\nsecond line\r\n");
    StartedWindow s(folder);
    QVERIFY(s.started);
    s.window.controls().mnuHelp->trigger();
    HelpWindow* help = s.window.helpWindow();
    QVERIFY(help);
    QVERIFY(help->isVisible());
    QCOMPARE(help->windowTitle(), "Quenfar Help File - " + folder.file("help.txt"));
    // The file's CRLF ends are shown as single LF.
    QCOMPARE(BoxText(help), QString("Quenfar help\nsecond line\n"));
    // QFontInfo reports the font actually picked, not the one asked for.
    QVERIFY(QFontInfo(help->textBox()->font()).fixedPitch());
    QCOMPARE(help->textBox()->font().pointSizeF(), 9.0);
    // Found by object name, so the test needs no accessors for the buttons.
    auto* load = help->findChild<QPushButton*>("cmdLoadFile");
    auto* save = help->findChild<QPushButton*>("cmdSaveAsFile");
    QVERIFY(load && save);
    QCOMPARE(load->text(), QString("Edit/Load help file"));
    QCOMPARE(save->text(), QString("Save help file"));
    QVERIFY(load->font().bold());
    QCOMPARE(load->font().pointSizeF(), 9.75);
    // Expected places are given in twips and turned into pixels by TwipsRect.
    QCOMPARE(load->geometry(), TwipsRect(60, 75, 1300, 1200));
    QCOMPARE(save->geometry(), TwipsRect(60, 1455, 1300, 1200));
    QCOMPARE(help->textBox()->geometry(), TwipsRect(1440, 60, 11000, 6000));
    QVERIFY(s.dialogs.messages.empty());
  }

  // Reads the help.txt copied from the executable folder. QVERIFY2 names the topic that is
  // missing.
  void theShippedHelpFileDescribesTheWindow() {
    ProgramFolder folder;
    const QString text = QString::fromUtf8(FileBytes(folder.file("help.txt")));
    for (const char* topic : {"Start Date", "Time Zone", "Natal date", "Zodiac decimal degree", "P1 Planets", "Helio",
                              "Orb", "Aspect code to use with custom aspect", "Ignore duplicates", "To file?",
                              "Check for eclipse", "Use latitudes", "Use sidereal zodiac", "Do transit to natal too",
                              "Use dd/mm/yyyy date formatting", "1 - Calc longitude aspectarian",
                              "2 - Calc stations - QK", "Load new asteroid file", "Previous month",
                              "Use Dorsek display settings", "Quenfar.ini", "data_output"})
      QVERIFY2(text.contains(topic), topic);
  }

  void helpAgainOpensAFreshWindow() {
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    s.window.controls().mnuHelp->trigger();
    // QPointer turns null once the first window is deleted.
    QPointer<HelpWindow> first = s.window.helpWindow();
    const QString original = BoxText(first);
    // Unsaved edits that the fresh window must not carry over.
    first->textBox()->setPlainText("unsaved edits");
    s.window.controls().mnuHelp->trigger();
    // Polls while events run, so a deletion that comes a little later still passes.
    QTRY_VERIFY(first.isNull());
    HelpWindow* second = s.window.helpWindow();
    QVERIFY(second && second->isVisible());
    // The new window reads the file again, so the edits are gone.
    QCOMPARE(BoxText(second), original);
    QCOMPARE(second->windowTitle(), "Quenfar Help File - " + folder.file("help.txt"));
  }

  void savingAndLoadingOtherFiles() {
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    s.window.controls().mnuHelp->trigger();
    HelpWindow* help = s.window.helpWindow();
    help->textBox()->setPlainText("my notes\nline two");
    const QString saved = folder.file("notes.txt");
    s.dialogs.answers.push_back(saved);
    help->saveFile();
    // LF is saved as CRLF, and no line end is added after the last line.
    QCOMPARE(FileBytes(saved), QByteArray("my notes\r\nline two"));
    QCOMPARE(help->windowTitle(), "Quenfar Help File - " + saved);
    const FileDialogSetup& setup = s.dialogs.setups.back();
    QVERIFY(setup.save);
    QCOMPARE(setup.title, std::string("Save help file"));
    QCOMPARE(setup.defaultExtension, std::string("txt"));
    QCOMPARE(setup.filterName + " (" + setup.filterPattern + ")", std::string("Help Files (*.txt)"));
    QCOMPARE(setup.folder, folder.str());
    // The save dialog opens on help.txt in the program folder.
    QCOMPARE(setup.fileName, folder.str() + "/help.txt");

    const QString other = folder.file("other.txt");
    WriteBytes(other, "other text\r\n");
    s.dialogs.answers.push_back(other);
    help->loadFile();
    QCOMPARE(s.dialogs.setups.back().title, std::string("Load help file"));
    // The load dialog opens on the file saved just before.
    QCOMPARE(s.dialogs.setups.back().fileName, saved.toStdString());
    QCOMPARE(BoxText(help), QString("other text\n"));
    // After a load the caption ends in "help.txt" even for another file.
    QCOMPARE(help->windowTitle(), QString("Quenfar Help File - help.txt"));
    // The path still names the file really loaded.
    QCOMPARE(help->helpFilePath(), other.toStdString());
  }

  void cancelledDialogsChangeNothing() {
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    s.window.controls().mnuHelp->trigger();
    HelpWindow* help = s.window.helpWindow();
    help->textBox()->setPlainText("edited");
    const QString caption = help->windowTitle();
    const QByteArray onDisk = FileBytes(folder.file("help.txt"));
    // Null answers cancel both dialogs.
    s.dialogs.answers.push_back(QString());
    help->saveFile();
    s.dialogs.answers.push_back(QString());
    help->loadFile();
    // Both dialogs were shown even though both were cancelled.
    QCOMPARE(s.dialogs.setups.size(), size_t(2));
    QCOMPARE(BoxText(help), QString("edited"));
    QCOMPARE(help->windowTitle(), caption);
    QCOMPARE(FileBytes(folder.file("help.txt")), onDisk);
    QCOMPARE(help->helpFilePath(), folder.str() + "/help.txt");
  }

  void aMissingHelpFileIsNamed() {
    // leaveOut keeps help.txt out of the folder.
    ProgramFolder folder({"help.txt"});
    StartedWindow s(folder);
    QVERIFY(s.started);
    s.window.controls().mnuHelp->trigger();
    HelpWindow* help = s.window.helpWindow();
    QVERIFY(help && help->isVisible());
    // An empty box, yet the window is still shown, with one message naming the file.
    QCOMPARE(BoxText(help), QString());
    QCOMPARE(s.dialogs.messages.size(), size_t(1));
    QVERIFY(s.dialogs.messages[0].text.contains(folder.file("help.txt")));
  }

  void aHelpFileThatCannotBeSavedIsNamed() {
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    s.window.controls().mnuHelp->trigger();
    HelpWindow* help = s.window.helpWindow();
    const QString caption = help->windowTitle();
    // The folder is never made, so the save fails.
    const QString bad = folder.file("missing folder/h.txt");
    s.dialogs.answers.push_back(bad);
    help->saveFile();
    QCOMPARE(s.dialogs.messages.size(), size_t(1));
    QVERIFY(s.dialogs.messages[0].text.contains(bad));
    // A failed save leaves the caption alone.
    QCOMPARE(help->windowTitle(), caption);
  }

  void aFileTooLargeToShowIsNamedAndNothingChanges() {
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    s.window.controls().mnuHelp->trigger();
    HelpWindow* help = s.window.helpWindow();
    const QString text = BoxText(help);
    const QString caption = help->windowTitle();
    const QString huge = folder.file("huge.txt");
    // Each line is 64 bytes; repeated 17*16384 = 278528 times it makes 17825792 bytes.
    QByteArray line(63, 'x');
    line += '\n';
    WriteBytes(huge, line.repeated(17 * 16384));  // 17 MB
    s.dialogs.answers.push_back(huge);
    help->loadFile();
    QCOMPARE(s.dialogs.messages.size(), size_t(1));
    QVERIFY(s.dialogs.messages[0].text.contains(huge));
    QCOMPARE(BoxText(help), text);
    QCOMPARE(help->windowTitle(), caption);
    // The refused file does not become the help file path.
    QCOMPARE(help->helpFilePath(), folder.str() + "/help.txt");
  }

  void theTextBoxFillsTheResizedWindow() {
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    s.window.controls().mnuHelp->trigger();
    HelpWindow* help = s.window.helpWindow();
    help->resize(Px(20000), Px(9000));
    // The box fills the window minus Px(1500) in width and Px(120) in height. QTRY waits for the
    // resize to reach the layout.
    QTRY_COMPARE(help->textBox()->width(), Px(20000) - Px(1500));
    QCOMPARE(help->textBox()->height(), Px(9000) - Px(120));
    help->resize(Px(600), Px(100));  // narrower than the buttons: the box shrinks to nothing
    // Clamped at zero, never a negative width.
    QTRY_COMPARE(help->textBox()->width(), 0);
    QVERIFY(help->textBox()->height() >= 0);
  }
};

// Creates the QApplication and runs the slots in order.
QTEST_MAIN(HelpWindowTest)
#include "help_window_test.moc"
