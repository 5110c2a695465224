// The ephemeris folders are checked before the library is handed them: a
// folder that holds a named pipe or a device under an ephemeris file's name
// is left out and said so, instead of the library waiting on it for ever.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "astro/ephemeris.h"
#include "astro/ephemeris_path.h"
#include "astro/swe_gateway.h"
#include "form/form_readers.h"
#include "form/startup.h"
#include "support/test_program.h"

namespace quenfar {
namespace {

using quenfar::testing::MakeTempFolder;
using quenfar::testing::ProgramFolder;
using quenfar::testing::StartedProgram;

void Touch(const std::string& path) { std::ofstream(path) << "x"; }

TEST(EphemerisPath, FoldersWithAFileThatIsNoRegularFileAreLeftOut) {
  const std::string plain = MakeTempFolder(), pipe = MakeTempFolder(), device = MakeTempFolder(),
                    minor = MakeTempFolder(), odd = MakeTempFolder();
  Touch(plain + "/sepl_18.se1");
  ASSERT_EQ(::mkfifo((plain + "/notes.fifo").c_str(), 0600), 0);  // not an ephemeris file's name
  Touch(pipe + "/sepl_18.se1");
  ASSERT_EQ(::mkfifo((pipe + "/semo_18.se1").c_str(), 0600), 0);
  ASSERT_EQ(::symlink("/dev/zero", (device + "/sefstars.txt").c_str()), 0);
  std::filesystem::create_directory(minor + "/ast0");
  ASSERT_EQ(::mkfifo((minor + "/ast0/se00433.se1").c_str(), 0600), 0);
  std::filesystem::create_directory(odd + "/folder.se1");  // a folder: the library cannot hang on it

  const CheckedEphemerisPath c =
      CheckEphemerisPath(plain + ":" + pipe + ";" + device + "::" + minor + ":" + odd + ":/no/such/folder", nullptr);
  EXPECT_FALSE(c.fromEnvironment);
  EXPECT_EQ(c.path, plain + ":" + odd + ":/no/such/folder");
  EXPECT_EQ(c.folders, (std::vector<std::string>{plain, odd, "/no/such/folder"}));
  ASSERT_EQ(c.skipped.size(), 3u);
  EXPECT_EQ(c.skipped[0], "The ephemeris folder " + pipe + " is not searched: its file semo_18.se1 is a named pipe, "
                          "not a regular file, and reading it could wait for ever. Remove semo_18.se1 from the folder "
                          "to have the folder searched again.");
  EXPECT_NE(c.skipped[1].find(device + " is not searched: its file sefstars.txt is a device"), std::string::npos)
      << c.skipped[1];
  EXPECT_NE(c.skipped[2].find(minor + " is not searched: its file ast0/se00433.se1 is a named pipe"), std::string::npos)
      << c.skipped[2];
  EXPECT_EQ(EphemerisFoldersWording(c), "the folders " + plain + ", " + odd + ", /no/such/folder");

  // SE_EPHE_PATH, which the library takes before the path it is given.
  const std::string environment = pipe + ":" + plain;
  const CheckedEphemerisPath e = CheckEphemerisPath(odd, environment.c_str());
  EXPECT_TRUE(e.fromEnvironment);
  EXPECT_EQ(e.path, plain);
  EXPECT_EQ(EphemerisFoldersWording(e), "the folders of SE_EPHE_PATH (" + plain + ")");
  EXPECT_FALSE(CheckEphemerisPath(odd, "").fromEnvironment);  // an empty variable is none

  // No folder left: a path that holds no file, not the working folder.
  const CheckedEphemerisPath none = CheckEphemerisPath(pipe, nullptr);
  EXPECT_EQ(none.path, "/dev/null");
  EXPECT_TRUE(none.folders.empty());
  EXPECT_EQ(EphemerisFoldersWording(none), "no folder (every ephemeris folder was left out)");
  EXPECT_EQ(EphemerisFoldersWording(CheckEphemerisPath(plain + ":" + odd, nullptr)),
            "the program folder or the system's ephemeris folder");
}

// Through the gateway: a named pipe where the library would look first
// leaves that folder out, and the library gives the Sun from the system's
// files as it does without the pipe; from SE_EPHE_PATH likewise.
TEST(EphemerisPath, TheLibraryReadsTheOtherFoldersAndDoesNotWait) {
  const std::string pipe = MakeTempFolder();
  ASSERT_EQ(::mkfifo((pipe + "/sepl_18.se1").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((pipe + "/semo_18.se1").c_str(), 0600), 0);
  const Quenfar q = StartedProgram();
  const double jd = 2453705.5;  // 1 December 2005
  Ephemeris before(ReadEphemerisSettings(q));
  const Position expected = before.At(jd, 0, false, Coordinate::kLongitude);
  ASSERT_TRUE(expected.ok);

  ASSERT_EQ(swe::SetEphePath(pipe + ":" + QUENFAR_SYSTEM_EPHE_DIR).size(), 1u);
  EXPECT_EQ(swe::EphePathInUse().folders, std::vector<std::string>{QUENFAR_SYSTEM_EPHE_DIR});
  Ephemeris skipped(ReadEphemerisSettings(q));
  const Position p = skipped.At(jd, 0, false, Coordinate::kLongitude);
  EXPECT_TRUE(p.ok);
  EXPECT_EQ(p.value, expected.value);
  EXPECT_TRUE(swe::TakeFallbacks().empty());

  ASSERT_EQ(::setenv("SE_EPHE_PATH", (pipe + ":" + QUENFAR_SYSTEM_EPHE_DIR).c_str(), 1), 0);
  EXPECT_EQ(swe::SetEphePath(EphemerisPath(ProgramFolder())).size(), 1u);
  EXPECT_STREQ(std::getenv("SE_EPHE_PATH"), QUENFAR_SYSTEM_EPHE_DIR);  // the library's variable, less the folder
  Ephemeris fromEnvironment(ReadEphemerisSettings(q));
  EXPECT_EQ(fromEnvironment.At(jd, 0, false, Coordinate::kLongitude).value, expected.value);
  ::unsetenv("SE_EPHE_PATH");
  EXPECT_TRUE(swe::SetEphePath(EphemerisPath(ProgramFolder())).empty());
}

}  // namespace
}  // namespace quenfar
