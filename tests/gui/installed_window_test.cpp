// The window of an installed program run by a user who cannot write beside
// it: the data files come from share/quenfar, the files it writes go to the
// user's data folder (named by the first search), "Quenfar.ini" is kept there
// between sessions; failures are reported with the warning icon and name
// their cause.
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include <QStandardPaths>

#include "form/user_folders.h"
#include "gui/help_window.h"
#include "gui_test_support.h"

using namespace quenfar;
using namespace quenfar::gui;
using namespace quenfar::gui::testing;

namespace {

// P/bin that cannot be written and P/share/quenfar with the data files. Where
// permission bits do not stop the superuser, the program folder is a regular
// file instead (P/binfile, whose data folder P/binfile/../share/quenfar is
// the same folder).
class InstallTree {
 public:
  InstallTree() {
    QDir(root_.path()).mkpath("share/quenfar");
    for (const char* name : {"asteroid_specification.txt", "aspect_definitions.txt", "set_geographic_lng_lat.txt",
                             "help.txt"})
      QFile::copy(QString::fromStdString(ExecutableFolder()) + "/" + name, data() + "/" + name);
    QDir(root_.path()).mkdir("bin");
    ::chmod((root_.path() + "/bin").toLocal8Bit().constData(), 0555);
    bin_ = root_.path() + "/bin";
    if (CanWriteInFolder(bin_.toStdString())) {
      WriteBytes(root_.path() + "/binfile", "x");
      bin_ = root_.path() + "/binfile";
    }
  }
  ~InstallTree() { ::chmod((root_.path() + "/bin").toLocal8Bit().constData(), 0755); }
  QString bin() const { return bin_; }
  QString data() const { return root_.path() + "/share/quenfar"; }

 private:
  QTemporaryDir root_;
  QString bin_;
};

// XDG_DATA_HOME for the life of the object.
class UserDataHome {
 public:
  explicit UserDataHome(const QString& path) : old_(qgetenv("XDG_DATA_HOME")) { qputenv("XDG_DATA_HOME", path.toLocal8Bit()); }
  ~UserDataHome() { qputenv("XDG_DATA_HOME", old_); }

 private:
  QByteArray old_;
};

struct InstalledWindow {
  explicit InstalledWindow(const InstallTree& tree) : window(dialogs) { started = window.start(tree.bin().toStdString()); }
  FakeDialogs dialogs;
  QuenfarWindow window;
  bool started = false;
};

void SetShortRange(const WindowControls& c) {
  c.txtStartdate->setText("12/01/2005");
  c.txtEndDate->setText("12/02/2005");
}

}  // namespace

class InstalledWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { PrepareApplication(); }

  // The folder the program computes is the one Qt gives a program named
  // "Quenfar" for its application data.
  void theUsersFolderIsQtsApplicationDataFolder() {
    QTemporaryDir home;
    const UserDataHome xdg(home.path() + "/data");
    const QString name = QCoreApplication::applicationName(), organisation = QCoreApplication::organizationName();
    QCoreApplication::setApplicationName("Quenfar");
    QCoreApplication::setOrganizationName(QString());
    const QString qt = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QCoreApplication::setApplicationName(name);
    QCoreApplication::setOrganizationName(organisation);
    QCOMPARE(QString::fromStdString(UserDataFolder()), qt);
    QCOMPARE(qt, home.path() + "/data/Quenfar");
  }

  void anInstalledProgramKeepsTheUsersFilesInTheUsersFolder() {
    InstallTree tree;
    QTemporaryDir home;
    const UserDataHome xdg(home.path());
    const QString user = home.path() + "/Quenfar";
    const CommandInfo* aspectarian = FindCommand("aspectarian");
    QVERIFY(aspectarian);
    {
      InstalledWindow s(tree);
      QVERIFY(s.started);
      QVERIFY(s.dialogs.messages.empty());
      QCOMPARE(s.window.state().programFolder, tree.data().toStdString());
      SetShortRange(s.window.controls());
      RunAndWait(s.window, aspectarian);
      // The first search names the folder, with the information icon.
      QCOMPARE(s.dialogs.messages.size(), size_t(1));
      QCOMPARE(s.dialogs.messages[0].text,
               "The program in " + tree.bin() +
                   " is an installed one: the data files (data_output, write_to_file) and Quenfar.ini are kept in " + user +
                   ".");
      QVERIFY(s.dialogs.messages[0].icon == MessageIcon::kInformation);
      QVERIFY(QFile::exists(user + "/data_output/longitude_aspects_20051201_20051202.txt"));
      RunAndWait(s.window, aspectarian);
      QCOMPARE(s.dialogs.messages.size(), size_t(1));  // once a session
      // The help window reads the installed help file.
      s.window.controls().mnuHelp->trigger();
      QVERIFY(s.window.helpWindow());
      QVERIFY(s.window.helpWindow()->windowTitle().endsWith(tree.data() + "/help.txt"));
      QCOMPARE(s.dialogs.messages.size(), size_t(1));
      s.window.controls().txtTZ->setText("-3");
      QVERIFY(s.window.close());
      QCOMPARE(s.dialogs.messages.size(), size_t(1));
    }
    QVERIFY(FileBytes(user + "/Quenfar.ini").contains("\r\ntime_zone=-3\r\nstart_date=2005-12-01\r\n"));
    InstalledWindow again(tree);
    QVERIFY(again.started);
    QCOMPARE(again.window.controls().txtTZ->text(), QString("-3"));
    QCOMPARE(again.window.controls().txtEndDate->text(), QString("12/02/2005"));
  }

  void aUsersFolderThatCannotBeMadeIsNamedWithItsCause() {
    InstallTree tree;
    QTemporaryDir home;
    WriteBytes(home.path() + "/file", "x");
    const UserDataHome xdg(home.path() + "/file/data");  // its parent is a regular file
    const QString user = home.path() + "/file/data/Quenfar";
    InstalledWindow s(tree);
    QVERIFY(s.started);
    QVERIFY(s.dialogs.messages.empty());
    SetShortRange(s.window.controls());
    RunAndWait(s.window, FindCommand("aspectarian"));
    QCOMPARE(s.dialogs.messages.size(), size_t(1));
    const FakeDialogs::Message& m = s.dialogs.messages[0];
    // The system's words for the cause, in the language of the window's locale.
    const QString notADirectory = QString::fromLocal8Bit(std::strerror(ENOTDIR));
    QVERIFY2(m.text.startsWith("Cannot create the folder " + user + "/data_output: " + notADirectory + " (at " +
                               home.path() + "/file). The program in " + tree.bin() + " is an installed one"),
             qPrintable(m.text));
    QVERIFY(m.icon == MessageIcon::kWarning);
    QVERIFY(s.window.close());
    QCOMPARE(s.dialogs.messages.size(), size_t(2));
    QCOMPARE(s.dialogs.messages[1].text, "Cannot create the folder " + user + ": " + notADirectory + " (at " + home.path() +
                                             "/file). Quenfar.ini is not written: the inputs are not kept for the "
                                             "next start.");
    QVERIFY(s.dialogs.messages[1].icon == MessageIcon::kWarning);
  }

  // Beside a writable program: no notice; a data file that cannot be written
  // is a failure, reported with the warning icon.
  void aFileThatCannotBeWrittenIsAWarning() {
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    SetShortRange(s.window.controls());
    const CommandInfo* aspectarian = FindCommand("aspectarian");
    RunAndWait(s.window, aspectarian);
    for (const auto& m : s.dialogs.messages) QVERIFY2(m.icon == MessageIcon::kInformation, qPrintable(m.text));
    s.dialogs.messages.clear();
    const QString blocked = folder.file("data_output/longitude_aspects_20051201_20051202.txt");
    QFile::remove(blocked);
    QVERIFY(QDir().mkdir(blocked));  // a folder where the file goes
    RunAndWait(s.window, aspectarian);
    QCOMPARE(s.dialogs.messages.size(), size_t(1));
    QVERIFY2(s.dialogs.messages[0].text.contains(blocked), qPrintable(s.dialogs.messages[0].text));
    QVERIFY(s.dialogs.messages[0].icon == MessageIcon::kWarning);
  }
};

QTEST_MAIN(InstalledWindowTest)
#include "installed_window_test.moc"
