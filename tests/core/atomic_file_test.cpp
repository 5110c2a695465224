// Files written whole or not at all: the old file stays until the new one is
// complete, failures name the file and the system's cause and leave nothing
// behind, killed writers leave nothing that piles up, and two writers of one
// name each leave a whole file.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/atomic_file.h"
#include "support/test_program.h"

using namespace quenfar;
using quenfar::testing::FileText;
using quenfar::testing::MakeTempFolder;

namespace {

std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

int TemporaryFiles(const std::string& folder) {
  int n = 0;
  for (const auto& name : Entries(folder))
    if (name.size() > kTemporaryFileSuffix.size() &&
        name.compare(name.size() - kTemporaryFileSuffix.size(), std::string::npos, kTemporaryFileSuffix) == 0)
      ++n;
  return n;
}

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Both ways of keeping the temporary file: unnamed until complete, and named.
class AtomicFileWays : public ::testing::TestWithParam<bool> {};

TEST_P(AtomicFileWays, TheOldFileStaysUntilTheNewOneIsComplete) {
  const std::string folder = MakeTempFolder();
  const std::string path = folder + "/out.txt";
  WriteText(path, "old\r\n");
  {
    AtomicFile file(path, GetParam());
    ASSERT_TRUE(file.ok()) << file.error();
    const std::string line(1000, 'x');
    for (int i = 0; i < 300; ++i) file.Write(line);  // several buffers' worth
    EXPECT_EQ(FileText(path), "old\r\n");
    EXPECT_EQ(TemporaryFiles(folder), GetParam() ? 0 : 1);
    ASSERT_EQ(file.Commit(), "");
  }
  EXPECT_EQ(FileText(path), std::string(300000, 'x'));
  EXPECT_EQ(Entries(folder), std::vector<std::string>{"out.txt"});
}

TEST_P(AtomicFileWays, AFileNeverCommittedLeavesTheOldOneAndNothingElse) {
  const std::string folder = MakeTempFolder();
  const std::string path = folder + "/out.txt";
  WriteText(path, "old\r\n");
  {
    AtomicFile file(path, GetParam());
    file.Write(std::string(200000, 'y'));
  }
  EXPECT_EQ(FileText(path), "old\r\n");
  EXPECT_EQ(Entries(folder), std::vector<std::string>{"out.txt"});
}

// A writer killed half way: the target is untouched; what it left (a named
// temporary file only) goes with the next writer into that folder.
TEST_P(AtomicFileWays, AKilledWriterLeavesTheOldFileAndNoTemporaryFileForLong) {
  const std::string folder = MakeTempFolder();
  const std::string path = folder + "/data.txt";
  WriteText(path, "whole\r\n");
  for (int run = 0; run < 5; ++run) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      AtomicFile file(path, GetParam());
      file.Write(std::string(150000, 'z'));  // past the buffer: on the disk
      ::raise(SIGKILL);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(FileText(path), "whole\r\n");
    EXPECT_EQ(TemporaryFiles(folder), GetParam() ? 0 : 1) << "run " << run;  // never more than one
    ASSERT_EQ(WriteFileAtomically(folder + "/other.txt", "x"), "");
    EXPECT_EQ(TemporaryFiles(folder), 0) << "run " << run;
  }
}

INSTANTIATE_TEST_SUITE_P(UnnamedAndNamed, AtomicFileWays, ::testing::Bool());

TEST(AtomicFile, ATemporaryFileOfARunningWriterIsKept) {
  const std::string folder = MakeTempFolder();
  AtomicFile file(folder + "/a.txt", false);
  file.Write(std::string(100000, 'a'));
  EXPECT_EQ(RemoveStaleTemporaryFiles(folder), 0);
  ASSERT_EQ(WriteFileAtomically(folder + "/b.txt", "b"), "");  // another writer in the folder
  EXPECT_EQ(TemporaryFiles(folder), 1);
  ASSERT_EQ(file.Commit(), "");
  EXPECT_EQ(FileText(folder + "/a.txt").size(), 100000u);
  EXPECT_EQ(TemporaryFiles(folder), 0);
}

TEST(AtomicFile, TheTemporaryFilesOfAnEarlierVersionGoWhenTheirProcessIsGone) {
  const std::string folder = MakeTempFolder();
  long pidMax = 4194304;
  std::ifstream("/proc/sys/kernel/pid_max") >> pidMax;
  const std::string gone = "Quenfar.ini.tmp" + std::to_string(pidMax + 1);  // no process has this number
  const std::string running = "Quenfar.ini.tmp" + std::to_string(::getpid());
  for (const auto& name : {gone, running, std::string("notes.tmp1")}) WriteText(folder + "/" + name, "x");
  ASSERT_EQ(WriteFileAtomically(folder + "/Quenfar.ini", "[Quenfar]\r\n"), "");
  EXPECT_EQ(Entries(folder), (std::vector<std::string>{"Quenfar.ini", running, "notes.tmp1"}));
}

TEST(AtomicFile, TwoWritersOfOneNameEachLeaveAWholeFile) {
  const std::string folder = MakeTempFolder();
  const std::string path = folder + "/same.txt";
  AtomicFile first(path), second(path);
  for (int i = 0; i < 1000; ++i) {  // interleaved, as two programs at once
    first.Write("first line of run one\r\n");
    second.Write("run two\r\n");
  }
  ASSERT_EQ(first.Commit(), "");
  std::string one;
  for (int i = 0; i < 1000; ++i) one += "first line of run one\r\n";
  EXPECT_EQ(FileText(path), one);
  ASSERT_EQ(second.Commit(), "");
  std::string two;
  for (int i = 0; i < 1000; ++i) two += "run two\r\n";
  EXPECT_EQ(FileText(path), two);
  EXPECT_EQ(Entries(folder), std::vector<std::string>{"same.txt"});
}

TEST(AtomicFile, AReplacedFileKeepsItsPermissionsAndALinkStays) {
  const std::string folder = MakeTempFolder();
  const std::string path = folder + "/kept.opt";
  WriteText(path, "old");
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  ASSERT_EQ(WriteFileAtomically(path, "new"), "");
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  const std::string link = folder + "/link.opt";
  ASSERT_EQ(::symlink("kept.opt", link.c_str()), 0);
  ASSERT_EQ(WriteFileAtomically(link, "through the link"), "");
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(FileText(path), "through the link");
}

// What cannot be written is named with its cause, and nothing is left.
TEST(AtomicFile, FailuresNameTheFileAndTheCause) {
  const std::string folder = MakeTempFolder();
  ASSERT_EQ(::mkdir((folder + "/a folder").c_str(), 0777), 0);
  ASSERT_EQ(::mkfifo((folder + "/pipe").c_str(), 0666), 0);
  struct Case {
    std::string path, cause;
  } cases[] = {
      {folder + "/no such folder/x.txt", "the folder " + folder + "/no such folder does not exist"},
      {folder + "/a folder", "it is a folder"},
      {folder + "/pipe", "it is not a regular file"},  // never replaced by a plain file
      {"/dev/null", "it is not a regular file"},
      {folder + "/", "not a file name"},
  };
  for (const Case& c : cases) {
    const std::string message = WriteFileAtomically(c.path, "text");
    EXPECT_EQ(message, "Cannot write the file " + c.path + ": " + c.cause);
  }
  EXPECT_EQ(Entries(folder), (std::vector<std::string>{"a folder", "pipe"}));
}

// A file that grows past what the system allows fails while it is written
// (as on a full disk): the old file stays and the temporary file goes.
TEST(AtomicFile, AWriteFailureKeepsTheOldFileAndRemovesTheTemporaryOne) {
  for (const bool unnamed : {true, false}) {
    const std::string folder = MakeTempFolder();
    const std::string path = folder + "/big.txt";
    WriteText(path, "old\r\n");
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = 100000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    AtomicFile file(path, unnamed);
    for (int i = 0; i < 100 && file.ok(); ++i) file.Write(std::string(10000, 'b'));
    const std::string message = file.Commit();
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &before), 0);
    EXPECT_EQ(message, "Cannot write the file " + path + ": " + std::strerror(EFBIG));
    EXPECT_EQ(FileText(path), "old\r\n");
    EXPECT_EQ(Entries(folder), std::vector<std::string>{"big.txt"});
  }
}

}  // namespace
