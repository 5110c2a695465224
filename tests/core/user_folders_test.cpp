// Where the program reads its files and writes its own: the user's data
// folder, the installed data folder, and the rule that sends data_output/,
// write_to_file/ and "Quenfar.ini" to the user's data folder when the
// program folder cannot be written (read-only, missing, or not a folder).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "form/startup.h"
#include "form/startup_settings.h"
#include "form/user_folders.h"
#include "support/test_program.h"

namespace {

using namespace quenfar;
using quenfar::testing::FileText;
using quenfar::testing::MakeTempFolder;
namespace fs = std::filesystem;

bool IsFolder(const std::string& path) { return fs::is_directory(path); }

// A folder in which no file can be made. Permission bits do that for an
// ordinary user; they do not stop the superuser (as in a CI container), who
// gets /proc instead: no file can be made there by anyone.
std::string ReadOnlyFolder() {
  const std::string folder = MakeTempFolder();
  ::chmod(folder.c_str(), 0555);
  if (!CanWriteInFolder(folder)) return folder;
  return "/proc";
}

// A path that cannot be a folder: its parent is a regular file.
std::string PathUnderAFile() {
  const std::string file = MakeTempFolder() + "/plain_file";
  std::ofstream(file) << "x";
  return file + "/bin";
}

struct UserFolderCase {
  const char* xdgDataHome;
  const char* home;
  const char* expected;
};

TEST(UserDataFolder, XdgDataHomeOrTheHomeFolder) {
  const UserFolderCase cases[] = {
      {"/data/u", "/home/u", "/data/u/Quenfar"},
      {"/data/u/", "/home/u", "/data/u/Quenfar"},
      {"relative/data", "/home/u", "/home/u/.local/share/Quenfar"},  // not absolute: ignored
      {"", "/home/u", "/home/u/.local/share/Quenfar"},
      {nullptr, "/home/u/", "/home/u/.local/share/Quenfar"},
      {nullptr, "/", "/.local/share/Quenfar"},
      {nullptr, "", ""},
      {nullptr, "home/u", ""},
      {nullptr, nullptr, ""},
  };
  for (const UserFolderCase& c : cases)
    EXPECT_EQ(UserDataFolderFor(c.xdgDataHome, c.home), c.expected)
        << (c.xdgDataHome ? c.xdgDataHome : "(unset)") << " / " << (c.home ? c.home : "(unset)");
}

TEST(MakeFolders, MakesTheMissingPartsOfThePath) {
  const std::string base = MakeTempFolder();
  EXPECT_EQ(MakeFolders(base + "/a/b/c"), "");
  EXPECT_TRUE(IsFolder(base + "/a/b/c"));
  EXPECT_EQ(MakeFolders(base + "/a/b/c"), "");   // already there
  EXPECT_EQ(MakeFolders(base + "/a/b/c/"), "");  // a slash at the end
  EXPECT_EQ(MakeFolders("relative_test_folder_" + std::to_string(::getpid())), "");
  fs::remove("relative_test_folder_" + std::to_string(::getpid()));
}

TEST(MakeFolders, NamesTheFolderAndTheCause) {
  const std::string underFile = PathUnderAFile();  // .../plain_file/bin
  const std::string file = underFile.substr(0, underFile.size() - 4);
  EXPECT_EQ(MakeFolders(underFile + "/Quenfar"),
            "Cannot create the folder " + underFile + "/Quenfar: Not a directory (at " + file + ")");
  EXPECT_EQ(MakeFolders(file), "Cannot create the folder " + file + ": Not a directory");
  EXPECT_EQ(MakeFolders(""), "Cannot create a folder without a name.");
}

TEST(CanWriteInFolder, TriesAFileAndLeavesNothingBehind) {
  const std::string folder = MakeTempFolder();
  EXPECT_TRUE(CanWriteInFolder(folder));
  EXPECT_TRUE(fs::is_empty(folder));
  EXPECT_FALSE(CanWriteInFolder(folder + "/missing"));
  EXPECT_FALSE(CanWriteInFolder(PathUnderAFile()));
  EXPECT_FALSE(CanWriteInFolder(ReadOnlyFolder()));
}

TEST(WritableFolder, AWritableProgramFolderKeepsEverythingBesideTheProgram) {
  const std::string program = MakeTempFolder(), user = MakeTempFolder() + "/Quenfar";
  Quenfar q;
  EXPECT_EQ(ChooseWritableFolder(q, program, user), "");
  EXPECT_EQ(q.writableFolder, program);
  EXPECT_EQ(q.outputFolder, program);
  EXPECT_EQ(StartupSettingsPath(q), program + "/Quenfar.ini");
  EXPECT_TRUE(IsFolder(program + "/data_output"));
  EXPECT_TRUE(IsFolder(program + "/write_to_file"));
  EXPECT_FALSE(fs::exists(user));  // not even made
  EXPECT_EQ(TakeUserFolderNotice(q), "");
}

// A read-only program folder, one that is missing and a path under a file
// all send the files to the user's data folder, named once per session.
TEST(WritableFolder, AProgramFolderThatCannotBeWrittenSendsTheFilesToTheUsersFolder) {
  for (const std::string& program : {ReadOnlyFolder(), MakeTempFolder() + "/missing/bin", PathUnderAFile()}) {
    SCOPED_TRACE(program);
    const std::string user = MakeTempFolder() + "/share/Quenfar";  // made with its parent
    Quenfar q;
    EXPECT_EQ(ChooseWritableFolder(q, program, user), "");
    EXPECT_EQ(q.writableFolder, user);
    EXPECT_EQ(q.outputFolder, user);
    EXPECT_EQ(StartupSettingsPath(q), user + "/Quenfar.ini");
    EXPECT_TRUE(IsFolder(user + "/data_output"));
    EXPECT_TRUE(IsFolder(user + "/write_to_file"));
    EXPECT_FALSE(IsFolder(program + "/data_output"));
    EXPECT_EQ(TakeUserFolderNotice(q), "The program folder " + program +
                                           " cannot be written: the data files (data_output, write_to_file) and "
                                           "Quenfar.ini are kept in " +
                                           user + ".");
    EXPECT_EQ(TakeUserFolderNotice(q), "");  // once a session
    // Folders removed during the session are made again before a command.
    fs::remove_all(user + "/data_output");
    EXPECT_EQ(PrepareOutputFolders(q), "");
    EXPECT_TRUE(IsFolder(user + "/data_output"));
  }
}

TEST(WritableFolder, AnOutputFolderOfTheUsersChoiceStaysAndNeedsNoNotice) {
  const std::string out = MakeTempFolder() + "/out", user = MakeTempFolder() + "/Quenfar";
  Quenfar q;
  q.outputFolder = out;
  EXPECT_EQ(ChooseWritableFolder(q, PathUnderAFile(), user), "");
  EXPECT_EQ(q.outputFolder, out);
  EXPECT_EQ(q.writableFolder, user);  // Quenfar.ini is still read from there
  EXPECT_TRUE(IsFolder(out + "/data_output"));
  EXPECT_FALSE(IsFolder(user + "/data_output"));
  EXPECT_EQ(TakeUserFolderNotice(q), "");
}

TEST(WritableFolder, AUsersFolderThatCannotBeMadeIsNamedWithTheCause) {
  const std::string program = PathUnderAFile();
  const std::string blocked = PathUnderAFile();  // .../plain_file/bin
  const std::string user = blocked + "/Quenfar";
  const std::string file = blocked.substr(0, blocked.size() - 4);
  Quenfar q;
  const std::string cause = "Not a directory (at " + file + ")";
  EXPECT_EQ(ChooseWritableFolder(q, program, user), "Cannot create the folder " + user + ": " + cause);
  EXPECT_EQ(PrepareOutputFolders(q), "Cannot create the folder " + user + "/data_output: " + cause +
                                         ". The program folder " + program +
                                         " cannot be written, so the program keeps its files in " + user + ".");
  EXPECT_EQ(TakeUserFolderNotice(q), "");  // the message above named the folder
}

TEST(WritableFolder, NoHomeFolderIsNamedAsTheCause) {
  const std::string program = PathUnderAFile();
  Quenfar q;
  EXPECT_EQ(ChooseWritableFolder(q, program, ""),
            "The program folder " + program +
                " cannot be written, and there is no home folder for the user's files (HOME is not set).");
  EXPECT_EQ(q.writableFolder, program);
  const std::string problem = PrepareOutputFolders(q);
  EXPECT_NE(problem.find("Cannot create the folder " + program + "/data_output: Not a directory"), std::string::npos)
      << problem;
  EXPECT_NE(problem.find("no home folder"), std::string::npos) << problem;
  EXPECT_EQ(TakeUserFolderNotice(q), "");
}

// An install tree: P/bin without the data files, P/share/quenfar with them.
struct InstallTree {
  std::string prefix = MakeTempFolder();
  std::string bin = prefix + "/bin";
  std::string data = prefix + "/share/quenfar";
  explicit InstallTree(bool withDataFiles = true) {
    fs::create_directories(bin);
    fs::create_directories(data);
    if (!withDataFiles) return;
    for (const char* name : {"asteroid_specification.txt", "aspect_definitions.txt", "set_geographic_lng_lat.txt",
                             "help.txt"})
      fs::copy_file(quenfar::testing::ProgramFolder() + "/" + name, data + "/" + name);
  }
};

TEST(DataFilesFolder, BesideTheProgramOrInTheInstalledDataFolder) {
  InstallTree tree;
  EXPECT_EQ(InstalledDataFolder(tree.bin), tree.data);
  EXPECT_EQ(InstalledDataFolder(tree.bin + "/"), tree.data);
  EXPECT_EQ(DataFilesFolder(tree.bin), tree.data);
  // A catalogue file beside the program wins.
  std::ofstream(tree.bin + "/aspect_definitions.txt") << "000\r\n";
  EXPECT_EQ(DataFilesFolder(tree.bin), tree.bin);
  // No data folder: the program folder (where a missing catalogue file then ends the program).
  const std::string bare = MakeTempFolder();
  EXPECT_EQ(DataFilesFolder(bare), bare);
  EXPECT_EQ(DataFilesFolder(quenfar::testing::ProgramFolder()), quenfar::testing::ProgramFolder());
}

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// The startup of an installed program run by a user who cannot write under
// the prefix: the catalogues come from share/quenfar, the files the program
// writes go to the user's data folder, and "Quenfar.ini" is kept there from
// one session to the next.
TEST(StartProgram, AnInstalledProgramReadsItsDataFolderAndKeepsTheUsersFiles) {
  InstallTree tree;
  ::chmod(tree.bin.c_str(), 0555);
  const bool binReadOnly = !CanWriteInFolder(tree.bin);
  const std::string program = binReadOnly ? tree.bin : tree.prefix + "/bin_under_a_file";
  // The superuser writes anywhere: a program folder that is a file instead
  // (P/bin_under_a_file/../share/quenfar is the same data folder).
  if (!binReadOnly) std::ofstream(program) << "x";
  const ScopedEnv xdg("XDG_DATA_HOME", MakeTempFolder());
  const std::string user = std::string(std::getenv("XDG_DATA_HOME")) + "/Quenfar";

  Quenfar first;
  ASSERT_EQ(StartProgram(first, program), "");
  EXPECT_EQ(first.programFolder, tree.data);
  EXPECT_EQ(first.asteroidFilePath, tree.data + "/asteroid_specification.txt");
  EXPECT_EQ(first.chkAspectsCaption[16], "par");  // the aspect file was read
  EXPECT_EQ(first.outputFolder, user);
  EXPECT_TRUE(IsFolder(user + "/data_output"));
  EXPECT_TRUE(IsFolder(user + "/write_to_file"));
  first.txtStartdate = "03/01/2010";
  first.txtTZ = "-5";
  ASSERT_EQ(SaveStartupSettings(first, StartupSettingsPath(first)), "");
  EXPECT_TRUE(fs::exists(user + "/Quenfar.ini"));

  Quenfar second;
  ASSERT_EQ(StartProgram(second, program), "");
  EXPECT_EQ(second.txtStartdate, "03/01/2010");
  EXPECT_EQ(second.txtTZ, "-5");
  EXPECT_FALSE(fs::exists(tree.bin + "/Quenfar.ini"));
  EXPECT_FALSE(fs::exists(tree.data + "/Quenfar.ini"));
}

// An installed program keeps its files in the user's data folder even when
// it could write beside itself (the superuser, or a prefix the user owns):
// nothing is made under the prefix.
TEST(WritableFolder, AnInstalledProgramNeverWritesBesideItself) {
  InstallTree tree;
  ASSERT_TRUE(CanWriteInFolder(tree.bin));
  EXPECT_TRUE(IsInstalledProgram(tree.bin));
  EXPECT_FALSE(IsInstalledProgram(quenfar::testing::ProgramFolder()));  // a build tree
  const std::string user = MakeTempFolder() + "/Quenfar";
  Quenfar q;
  EXPECT_EQ(ChooseWritableFolder(q, tree.bin, user), "");
  EXPECT_TRUE(q.installedProgram);
  EXPECT_EQ(q.writableFolder, user);
  EXPECT_EQ(q.outputFolder, user);
  EXPECT_EQ(StartupSettingsPath(q), user + "/Quenfar.ini");
  EXPECT_TRUE(IsFolder(user + "/data_output"));
  EXPECT_TRUE(IsFolder(user + "/write_to_file"));
  EXPECT_EQ(TakeUserFolderNotice(q), "The program in " + tree.bin +
                                         " is an installed one: the data files (data_output, write_to_file) and "
                                         "Quenfar.ini are kept in " +
                                         user + ".");
  fs::remove_all(user + "/data_output");
  EXPECT_EQ(PrepareOutputFolders(q), "");
  EXPECT_TRUE(IsFolder(user + "/data_output"));
  EXPECT_EQ(fs::directory_iterator(tree.bin), fs::directory_iterator());  // the prefix's bin stays empty

  // Without a home folder there is nowhere to go: said, and still nothing beside the program.
  Quenfar homeless;
  EXPECT_EQ(ChooseWritableFolder(homeless, tree.bin, ""),
            "The program in " + tree.bin +
                " is an installed one, and there is no home folder for the user's files (HOME is not set).");
  EXPECT_EQ(PrepareOutputFolders(homeless),
            "The data files are not written. The program in " + tree.bin +
                " is an installed one, and there is no home folder for the user's files (HOME is not set).");
  EXPECT_EQ(TakeUserFolderNotice(homeless), "");
  EXPECT_EQ(fs::directory_iterator(tree.bin), fs::directory_iterator());
}

TEST(StartProgram, AWritableProgramFolderBehavesAsBefore) {
  const std::string program = MakeTempFolder();
  for (const char* name : {"asteroid_specification.txt", "aspect_definitions.txt"})
    fs::copy_file(quenfar::testing::ProgramFolder() + "/" + name, program + "/" + name);
  const ScopedEnv xdg("XDG_DATA_HOME", MakeTempFolder());
  Quenfar q;
  ASSERT_EQ(StartProgram(q, program), "");
  EXPECT_EQ(q.programFolder, program);
  EXPECT_EQ(q.outputFolder, program);
  EXPECT_EQ(StartupSettingsPath(q), program + "/Quenfar.ini");
  EXPECT_TRUE(IsFolder(program + "/data_output"));
  EXPECT_TRUE(fs::is_empty(std::getenv("XDG_DATA_HOME")));
}

}  // namespace
