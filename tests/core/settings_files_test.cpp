// Settings files (.opt, 107 lines) and natal data files (.dat, 3 lines):
// written and read back, short and damaged files, paths.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <vector>

#include "form/settings_files.h"
#include "form/startup.h"
#include "support/test_program.h"

namespace quenfar {
namespace {

using quenfar::testing::FileText;
using quenfar::testing::CrLfLines;
using quenfar::testing::MakeTempFolder;

// Every test starts from the control defaults, so expected texts here, such as the start date
// 12/01/2005, the natal date 09/22/1949, the natal time 16.43 and the time zone 8, are those
// defaults.
Quenfar Defaults() {
  Quenfar q;
  ApplyControlDefaults(q);
  return q;
}

// A set-up that differs from the defaults in every value a settings file holds.
Quenfar Altered() {
  Quenfar q = Defaults();
  q.txtStartdate = "01/01/1999";
  q.txtEndDate = "06/30/1999";
  q.txtZodiacDegree = "0.5";
  q.txtNatalDate = "07/04/1976";
  q.txtNatalTime = "23.59";
  q.txtTZ = "-10";
  // 1 - v turns a 0 into 1 and a 1 into 0, so each aspect box moves off its default; the body
  // boxes below are flipped the same way.
  for (int k = 0; k < kAspectCount; ++k) q.chkAspects[static_cast<size_t>(k)] = 1 - q.chkAspects[static_cast<size_t>(k)];
  for (int i = 0; i < kBodyCount; ++i) {
    q.chkP1Planets[static_cast<size_t>(i)] = 1 - q.chkP1Planets[static_cast<size_t>(i)];
    q.chkP2Planets[static_cast<size_t>(i)] = 1 - q.chkP2Planets[static_cast<size_t>(i)];
  }
  // Both Helio boxes default to 0, as the written lines "0 - Helio" show, so 1 differs.
  q.chkP1Planets_G_or_H = 1;
  q.chkP2Planets_G_or_H = 1;
  // The defaults have the second transit option chosen, so choosing the first changes both option
  // values.
  SelectTransitOption(q, 0);
  // The last box defaults to 1, so 2 differs from it and also shows that a value above 1 survives
  // the file.
  q.chk_1_tr_to_other_tr_planets = 2;
  return q;
}

// Compares only what a settings file holds; captions are left out because loading does not restore
// them.
void ExpectSettingsEqual(const Quenfar& a, const Quenfar& b) {
  EXPECT_EQ(a.txtStartdate, b.txtStartdate);
  EXPECT_EQ(a.txtEndDate, b.txtEndDate);
  EXPECT_EQ(a.txtZodiacDegree, b.txtZodiacDegree);
  EXPECT_EQ(a.txtNatalDate, b.txtNatalDate);
  EXPECT_EQ(a.txtNatalTime, b.txtNatalTime);
  EXPECT_EQ(a.txtTZ, b.txtTZ);
  EXPECT_EQ(a.chkAspects, b.chkAspects);
  EXPECT_EQ(a.chkP1Planets, b.chkP1Planets);
  EXPECT_EQ(a.chkP2Planets, b.chkP2Planets);
  EXPECT_EQ(a.chkP1Planets_G_or_H, b.chkP1Planets_G_or_H);
  EXPECT_EQ(a.chkP2Planets_G_or_H, b.chkP2Planets_G_or_H);
  EXPECT_EQ(a.optNatal_Transit_Progressed, b.optNatal_Transit_Progressed);
  EXPECT_EQ(a.chkIgnoreDups, b.chkIgnoreDups);
  EXPECT_EQ(a.chk_1_tr_to_other_tr_planets, b.chk_1_tr_to_other_tr_planets);
}

TEST(SettingsFile, Has107LinesWithValuesAndCaptions) {
  Quenfar q = Defaults();
  const auto lines = CrLfLines(SettingsFileText(q));
  ASSERT_EQ(lines.size(), 107u);
  EXPECT_EQ(lines[0], "2005-12-01");  // dates as ISO 8601, the same in every language
  EXPECT_EQ(lines[1], "2005-12-31");
  EXPECT_EQ(lines[3], "1949-09-22");
  EXPECT_EQ(lines[5], "8");
  // Each box line is its value, " - ", then its caption; body captions are padded with blanks to
  // nine characters.
  EXPECT_EQ(lines[6], "1 - 000");
  EXPECT_EQ(lines[7], "0 - 030");
  EXPECT_EQ(lines[23], "0 - c.p");
  EXPECT_EQ(lines[24], "0 - Sun      ");
  EXPECT_EQ(lines[25], "1 - Moon     ");
  // 63 + 3 is the fourth body of the second list.
  EXPECT_EQ(lines[63 + 3], "1 - Venus    ");
  EXPECT_EQ(lines[102], "0 - Helio");
  EXPECT_EQ(lines[103], "0 - Helio");
  // The two transit options are written as True or False instead of 0 or 1.
  EXPECT_EQ(lines[104], "False - Transit to natal planets");
  EXPECT_EQ(lines[105], "True - Transit to transit planets");
  EXPECT_EQ(lines[106], "1 - Uncheck me if doing more than one t. planet to multiple t. planets");
}

TEST(SettingsFile, SavedAndLoadedRestoresTheSetUpButNotTheCaptions) {
  const std::string path = MakeTempFolder() + "/set.opt";
  Quenfar saved = Altered();
  // The renamed caption goes into the saved text, yet loading must leave the caption at its
  // default.
  saved.chkP1PlanetsCaption[21] = "Renamed";
  ASSERT_EQ(SaveSettingsFile(saved, path), "");
  // Saving writes exactly the text SettingsFileText builds, byte for byte.
  EXPECT_EQ(FileText(path), SettingsFileText(saved));

  Quenfar loaded = Defaults();
  LoadSettingsFile(loaded, path);
  ExpectSettingsEqual(loaded, saved);
  EXPECT_EQ(loaded.chkP1PlanetsCaption[21], Defaults().chkP1PlanetsCaption[21]);
}

TEST(SettingsFile, OptionLinesWorkLikeClicks) {
  std::vector<std::string> lines = CrLfLines(SettingsFileText(Defaults()));
  // A True first option and a False second one are read like a click on the first option: it is
  // chosen, the second is cleared, and chkIgnoreDups, set to 1 beforehand, drops to 0.
  lines[104] = "True - Transit to natal planets";
  lines[105] = "False - Transit to transit planets";
  std::string text;
  for (const auto& l : lines) text += l + "\r\n";
  Quenfar q = Defaults();
  q.chkIgnoreDups = 1;
  ApplySettingsFileText(q, text, "test.opt");
  EXPECT_TRUE(q.optNatal_Transit_Progressed[0]);
  EXPECT_FALSE(q.optNatal_Transit_Progressed[1]);
  EXPECT_EQ(q.chkIgnoreDups, 0);

  // Now both lines say False, and the first option, chosen by the earlier load, is cleared too: a
  // False line unsets its option instead of leaving it as it was.
  lines[104] = "False - Transit to natal planets";
  text.clear();
  for (const auto& l : lines) text += l + "\r\n";
  ApplySettingsFileText(q, text, "test.opt");
  EXPECT_FALSE(q.optNatal_Transit_Progressed[0]);
  EXPECT_FALSE(q.optNatal_Transit_Progressed[1]);
}

TEST(SettingsFile, OnlyALeadingOneTicks) {
  std::vector<std::string> lines = CrLfLines(SettingsFileText(Defaults()));
  // Only a line whose first character is 1 ticks a body: " 1" with a leading blank and "2" both
  // untick, so Moon, ticked by default, ends at 0, while a bare "1" with no caption ticks body 2.
  lines[24] = " 1 - Sun      ";  // a blank before the 1
  lines[25] = "2 - Moon     ";
  lines[26] = "1";
  lines[106] = "7 - Uncheck me";  // no check box value: left as it was
  std::string text;
  for (const auto& l : lines) text += l + "\r\n";
  Quenfar q = Defaults();
  ApplySettingsFileText(q, text, "test.opt");
  EXPECT_EQ(q.chkP1Planets[0], 0);
  EXPECT_EQ(q.chkP1Planets[1], 0);
  EXPECT_EQ(q.chkP1Planets[2], 1);
  // The last box keeps its default 1 because 7 is no value it takes.
  EXPECT_EQ(q.chk_1_tr_to_other_tr_planets, 1);
}

// A file cut after n lines applies those lines and leaves the rest as it was.
TEST(SettingsFile, AShortFileAppliesTheLinesItHas) {
  const Quenfar source = Altered();
  const auto lines = CrLfLines(SettingsFileText(source));
  // The cut points sit on section borders, for example 5, 6 and 7 around the time zone line (5)
  // and the first aspect line (6), and 102 to 106 across the tail.
  for (size_t n : {0u, 1u, 5u, 6u, 7u, 24u, 30u, 63u, 64u, 102u, 103u, 104u, 105u, 106u}) {
    SCOPED_TRACE(n);
    std::string text;
    for (size_t i = 0; i < n; ++i) text += lines[i] + "\r\n";
    Quenfar q = Defaults();
    const Quenfar before = q;
    ApplySettingsFileText(q, text, "test.opt");
    EXPECT_EQ(q.txtStartdate, n > 0 ? source.txtStartdate : before.txtStartdate);
    EXPECT_EQ(q.txtTZ, n > 5 ? source.txtTZ : before.txtTZ);
    EXPECT_EQ(q.chkAspects[0], n > 6 ? source.chkAspects[0] : before.chkAspects[0]);
    EXPECT_EQ(q.chkAspects[17], n > 23 ? source.chkAspects[17] : before.chkAspects[17]);
    EXPECT_EQ(q.chkP1Planets[0], n > 24 ? source.chkP1Planets[0] : before.chkP1Planets[0]);
    EXPECT_EQ(q.chkP1Planets[5], n > 29 ? source.chkP1Planets[5] : before.chkP1Planets[5]);
    EXPECT_EQ(q.chkP1Planets[38], n > 62 ? source.chkP1Planets[38] : before.chkP1Planets[38]);
    EXPECT_EQ(q.chkP2Planets[0], n > 63 ? source.chkP2Planets[0] : before.chkP2Planets[0]);
    EXPECT_EQ(q.chkP2Planets[38], n > 101 ? source.chkP2Planets[38] : before.chkP2Planets[38]);
    // Defaults hold 0 in both Helio boxes and the source holds 1, so the plain numbers stand for
    // before and source.
    EXPECT_EQ(q.chkP1Planets_G_or_H, n > 102 ? 1 : 0);
    EXPECT_EQ(q.chkP2Planets_G_or_H, n > 103 ? 1 : 0);
    EXPECT_EQ(q.optNatal_Transit_Progressed[0], n > 104);
    EXPECT_EQ(q.optNatal_Transit_Progressed[1], n <= 104);
    // No n in the list exceeds 106, so the last line is never read and the box keeps its default 1
    // even for n = 106, where every other line is applied.
    EXPECT_EQ(q.chk_1_tr_to_other_tr_planets, n > 106 ? 2 : 1);
  }
}

TEST(SettingsFile, DamagedFilesDoNotHarm) {
  std::string binary;
  // 131 is odd, so i * 131 modulo 256 visits each value 0 to 255 once per 256 steps: i = 1 gives
  // 131, i = 2 gives 262 - 256 = 6.
  for (int i = 0; i < 512; ++i) binary += static_cast<char>((i * 131) % 256);  // every byte twice
  const std::string longLines(600, 'T');
  // A binary block, one 600-character line with no break, line breaks alone, and a single NUL
  // byte.
  for (const std::string& text : {binary, longLines, std::string("\n\n\n\r\r\r"), std::string(1, '\0')}) {
    Quenfar q = Defaults();
    ApplySettingsFileText(q, text, "test.opt");
    // Whatever the bytes, the last box stays within its values 0 to 2.
    EXPECT_LE(q.chk_1_tr_to_other_tr_planets, 2);
    EXPECT_GE(q.chk_1_tr_to_other_tr_planets, 0);
  }
  // A line that is no date leaves the box as it was, and is refused with the
  // file, the line and the text, cut.
  Quenfar q = Defaults();
  // The 600 Ts form a single line, read as the start date; with no second line the end date is not
  // touched, and the one refusal quotes only the first 40 characters followed by "...".
  ApplySettingsFileText(q, longLines, "test.opt");
  EXPECT_EQ(q.txtStartdate, "12/01/2005");
  EXPECT_EQ(q.txtEndDate, "12/31/2005");
  ASSERT_EQ(q.refusedValues.size(), 1u);
  EXPECT_EQ(q.refusedValues[0].control, "txtStartdate");
  EXPECT_EQ(q.refusedValues[0].message, "The settings file test.opt, line 1: cannot read the start date \"" +
                                            longLines.substr(0, 40) +
                                            "...\": type it as month/day/year or as year-month-day (2005-12-31).");
}

TEST(SettingsFile, AHugeFileIsReadNoFurtherThanTheLimit) {
  const std::string folder = MakeTempFolder();
  const std::string huge(3 * kSettingsFileLimit, '7');  // one endless first line
  for (const char* name : {"/huge.opt", "/huge.dat"})
    std::ofstream(folder + name, std::ios::binary) << huge << "\r\nsecond\r\n";
  Quenfar q = Defaults();
  // Both loaders stop at kSettingsFileLimit, so each sees only the cut first line and never the
  // "second" line after the run.
  LoadSettingsFile(q, folder + "/huge.opt");
  LoadNatalDataFile(q, folder + "/huge.dat");
  // The first line, cut at the limit, is no date: refused, the boxes keep their dates.
  EXPECT_EQ(q.txtStartdate, "12/01/2005");
  EXPECT_EQ(q.txtEndDate, "12/31/2005");  // the second line lies beyond the limit
  // The natal date line is the same cut run of 7s and is refused too; natal time and zone lie
  // beyond the limit and keep 16.43 and 8.
  EXPECT_EQ(q.txtNatalDate, "09/22/1949");
  EXPECT_EQ(q.txtNatalTime, "16.43");
  // One refusal from each file; each message stays under 300 characters although the refused line
  // is three times the limit, since the quoted text is cut.
  ASSERT_EQ(q.refusedValues.size(), 2u);
  for (const RefusedValue& refused : q.refusedValues) EXPECT_LT(refused.message.size(), 300u) << refused.message;
}

TEST(SettingsFile, AMissingFileChangesNothing) {
  Quenfar q = Altered();
  const std::string path = MakeTempFolder() + "/absent.opt";
  // The message gives the path and the system's error text; the set-up stays as Altered made it.
  EXPECT_EQ(LoadSettingsFile(q, path), "The file " + path + " cannot be read: No such file or directory.");
  ExpectSettingsEqual(q, Altered());
}

// UTF-16 text with its mark, as some editors save it.
std::string Utf16(const std::string& text) {
  // FF FE is the little-endian UTF-16 mark; each ASCII character then takes a NUL as its high
  // byte.
  std::string wide = "\xFF\xFE";
  for (char c : text) wide += std::string{c, '\0'};
  return wide;
}

std::string WithCrAlone(std::string text) {
  // Erasing the LF after each CR leaves CR alone as the line end; the search restarts at the kept
  // CR, whose next character is no longer an LF.
  for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) text.erase(at + 1, 1);
  return text;
}

// Files from other systems: a byte-order mark, LF or CR alone read like the
// program's own; UTF-16, binary, a folder, a device or a named pipe change
// nothing and are named.
TEST(SettingsFile, FilesFromOtherSystems) {
  const std::string folder = MakeTempFolder();
  const std::string saved = SettingsFileText(Altered());
  std::string lf = saved;
  // Removing every CR gives LF-only text; the search restarts at the same index because the erase
  // moves the next character there.
  for (size_t at = lf.find('\r'); at != std::string::npos; at = lf.find('\r', at)) lf.erase(at, 1);
  ::mkfifo((folder + "/pipe.opt").c_str(), 0666);
  // read tells whether the file must be taken; problem is the start of the expected message after
  // "The file <path> ".
  struct Case {
    const char* name;
    std::string bytes;
    bool read;
    std::string problem;
  } cases[] = {
      {"marked.opt", "\xEF\xBB\xBF" + saved, true, ""},
      {"lf.opt", lf, true, ""},
      {"cr.opt", WithCrAlone(saved), true, ""},
      {"wide.opt", Utf16(saved), false, "is not read: it is UTF-16 or UTF-32 text, not plain text. Nothing was changed."},
      {"binary.opt", std::string("1\0\0\0\x7f", 5) + saved, false, "is not read: it holds NUL bytes"},
      {"pipe.opt", "", false, "cannot be read: it is not a regular file."},
  };
  for (const Case& c : cases) {
    const std::string path = folder + "/" + c.name;
    // The pipe case writes nothing: opening a named pipe for writing would block with no reader.
    if (!c.bytes.empty()) std::ofstream(path, std::ios::binary) << c.bytes;
    Quenfar q = Defaults();
    const std::string problem = LoadSettingsFile(q, path);
    // A refused file must change nothing, so it is compared with the defaults it started from.
    ExpectSettingsEqual(q, c.read ? Altered() : Defaults());
    if (c.read) {
      EXPECT_EQ(problem, "") << c.name;
    } else {
      // A find result of 0 means the expected text is a prefix; the binary case gives only the
      // beginning of its message.
      EXPECT_EQ(problem.find("The file " + path + " " + c.problem), 0u) << problem;
    }
  }
  Quenfar q = Defaults();
  EXPECT_NE(LoadSettingsFile(q, "/dev/zero"), "");  // endless: refused at once
  ExpectSettingsEqual(q, Defaults());
}

TEST(NatalDataFile, SavedAndLoaded) {
  const std::string path = MakeTempFolder() + "/chart.dat";
  Quenfar saved = Defaults();
  saved.txtNatalDate = "03/21/1980";
  saved.txtNatalTime = "5.07";
  saved.txtTZ = "-1";
  ASSERT_EQ(SaveNatalDataFile(saved, path), "");
  // The date goes out as ISO 8601 while time and zone are written as typed, each line ending in
  // CRLF.
  EXPECT_EQ(FileText(path), "1980-03-21\r\n5.07\r\n-1\r\n");
  Quenfar loaded = Defaults();
  LoadNatalDataFile(loaded, path);
  EXPECT_EQ(loaded.txtNatalDate, "03/21/1980");
  EXPECT_EQ(loaded.txtNatalTime, "5.07");
  EXPECT_EQ(loaded.txtTZ, "-1");
}

TEST(NatalDataFile, FilesFromOtherSystems) {
  const std::string folder = MakeTempFolder();
  struct Case {
    const char* name;
    std::string bytes;
    const char* date;
  } cases[] = {
      {"marked.dat", "\xEF\xBB\xBF" "03/21/1980\r\n5.07\r\n-1\r\n", "03/21/1980"},
      {"cr.dat", "03/21/1980\r5.07\r-1\r", "03/21/1980"},
      {"lf.dat", "03/21/1980\n5.07\n-1", "03/21/1980"},
      {"wide.dat", Utf16("03/21/1980\r\n5.07\r\n-1\r\n"), "09/22/1949"},
  };
  for (const Case& c : cases) {
    std::ofstream(folder + "/" + c.name, std::ios::binary) << c.bytes;
    Quenfar q = Defaults();
    q.txtNatalDate = "09/22/1949";
    const std::string problem = LoadNatalDataFile(q, folder + "/" + c.name);
    EXPECT_EQ(q.txtNatalDate, c.date) << c.name;
    // Only the UTF-16 case expects 09/22/1949, so read is false for it alone; 16.43 and 8 are then
    // the unchanged defaults.
    const bool read = std::string(c.date) == "03/21/1980";
    EXPECT_EQ(q.txtNatalTime, read ? "5.07" : "16.43") << c.name;
    EXPECT_EQ(q.txtTZ, read ? "-1" : "8") << c.name;
    EXPECT_EQ(problem.empty(), read) << c.name << ": " << problem;
  }
}

TEST(NatalDataFile, ShortAndDamagedFiles) {
  struct Case {
    std::string text, date, time, zone;
  } cases[] = {
      {"", "09/22/1949", "16.43", "8"},
      {"01/01/2000", "01/01/2000", "16.43", "8"},
      {"01/01/2000\n12.00\n", "01/01/2000", "12.00", "8"},
      {"01/01/2000\n12.00\n-5.5\nmore\n", "01/01/2000", "12.00", "-5.5"},
      // Lines their boxes do not take leave the boxes as they were.
      {"a\r\nb\r\nc\r\nd\r\ne\r\n", "09/22/1949", "16.43", "8"},
      {std::string("\0\0\n\xff\n", 5), "09/22/1949", "16.43", "8"},
      {"01/01/2000\n23.60\n\n", "01/01/2000", "16.43", "8"},
  };
  // A present line its box does not take counts one refusal, an absent line none; only the first
  // three lines are read, so the five letters give three refusals and the fourth-line "more" gives
  // none.
  const size_t refusals[] = {0, 0, 0, 0, 3, 2, 2};
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    Quenfar q = Defaults();
    ApplyNatalDataFileText(q, c.text, "test.dat");
    EXPECT_EQ(q.txtNatalDate, c.date);
    EXPECT_EQ(q.txtNatalTime, c.time);
    EXPECT_EQ(q.txtTZ, c.zone);
    EXPECT_EQ(q.refusedValues.size(), refusals[i]) << i;
  }
}

TEST(NatalDataFile, AFileThatCannotBeWrittenIsNamedAndTheOldOneStays) {
  const std::string folder = MakeTempFolder();
  const std::string blocked = folder + "/chart.dat";
  ::mkdir(blocked.c_str(), 0777);  // a folder where the file should go
  Quenfar q = Defaults();
  // A folder sits at the path, so saving fails and the message must name the path.
  const std::string message = SaveNatalDataFile(q, blocked);
  EXPECT_NE(message.find(blocked), std::string::npos) << message;

  const std::string missing = folder + "/none/chart.dat";
  // A path into a missing folder fails the settings file save the same way, again naming the path.
  EXPECT_NE(SaveSettingsFile(q, missing).find(missing), std::string::npos);
}

TEST(Paths, ParseFilenameOnlySplitsAtTheLastSlash) {
  Quenfar q;
  q.lastFolder = "before";
  // The name is what follows the last slash and lastFolder what comes before it; a path without a
  // slash leaves lastFolder as it was, "/c.dat" leaves it empty, and "/x/" gives an empty name.
  EXPECT_EQ(ParseFilenameOnly(q, "/home/me/charts/a.dat"), "a.dat");
  EXPECT_EQ(q.lastFolder, "/home/me/charts");
  EXPECT_EQ(ParseFilenameOnly(q, "b.dat"), "b.dat");
  EXPECT_EQ(q.lastFolder, "/home/me/charts");
  EXPECT_EQ(ParseFilenameOnly(q, "/c.dat"), "c.dat");
  EXPECT_EQ(q.lastFolder, "");
  EXPECT_EQ(ParseFilenameOnly(q, "/x/"), "");
  EXPECT_EQ(q.lastFolder, "/x");
}

TEST(Paths, FileExists) {
  const std::string folder = MakeTempFolder();
  EXPECT_FALSE(FileExists(folder + "/none.txt"));
  std::ofstream(folder + "/some.txt") << "x";
  EXPECT_TRUE(FileExists(folder + "/some.txt"));
  ::mkfifo((folder + "/pipe.txt").c_str(), 0666);  // would block an ordinary open for good
  // FileExists is true only for a regular file: a pipe, a folder and a device all give false.
  EXPECT_FALSE(FileExists(folder + "/pipe.txt"));
  EXPECT_FALSE(FileExists(folder));
  EXPECT_FALSE(FileExists("/dev/zero"));
}

TEST(AsteroidFile, LoadingANewFileRenamesTheBodiesAndAMissingOneChangesNothing) {
  const std::string folder = MakeTempFolder();
  Quenfar q = quenfar::testing::StartedProgram();
  const std::string before = q.chkP1PlanetsCaption[21];
  q.asteroidFilePath = folder + "/missing.txt";
  LoadNewAsteroidFile(q);
  // A missing asteroid file leaves caption 21 as the start gave it.
  EXPECT_EQ(q.chkP1PlanetsCaption[21], before);

  const std::string shipped = FileText(quenfar::testing::ProgramFolder() + "/asteroid_specification.txt");
  ASSERT_FALSE(shipped.empty());
  q.asteroidFilePath = folder + "/mine.txt";
  std::ofstream(q.asteroidFilePath, std::ios::binary) << shipped;
  // The caption is changed first so that loading the copy of the shipped file must write it back
  // to its start-up text.
  q.chkP1PlanetsCaption[21] = "changed";
  LoadNewAsteroidFile(q);
  EXPECT_EQ(q.chkP1PlanetsCaption[21], before);
}

}  // namespace
}  // namespace quenfar

namespace quenfar {
namespace {

// The date orders of three languages: month/day/year, day/month/year with
// ".", year/month/day.
Quenfar InOrder(int16_t mode, char separator) {
  Quenfar q = Defaults();
  q.dateFormatMode = mode;
  q.dateSeparator = separator;
  return q;
}

// A settings or natal data file written in one language's date order reads
// the same dates in every other: the dates are kept as ISO 8601 and come back
// in the reader's order. A file written before (dates in the writer's order,
// not ISO) reads as it always did, in the reader's order.
TEST(SettingsFile, DatesReadTheSameInEveryLanguage) {
  const std::string folder = MakeTempFolder();
  // Mode 0 with "/", mode 1 with "." and mode 2 with "/": month/day/year, day/month/year,
  // year/month/day.
  const Quenfar orders[] = {InOrder(0, '/'), InOrder(1, '.'), InOrder(2, '/')};
  const char* const starts[] = {"12/01/2005", "01.12.2005", "2005/12/01"};
  const char* const ends[] = {"12/31/2005", "31.12.2005", "2005/12/31"};
  const char* const natals[] = {"09/22/1949", "22.09.1949", "1949/09/22"};
  // Each of three writers is read by each of three readers, nine pairs; every writer overwrites
  // the same two files, so each pair reads what its writer just saved.
  for (size_t w = 0; w < 3; ++w) {
    Quenfar writer = orders[w];
    writer.txtStartdate = starts[w];
    writer.txtEndDate = ends[w];
    writer.txtNatalDate = natals[w];
    ASSERT_EQ(SaveSettingsFile(writer, folder + "/set.opt"), "");
    ASSERT_EQ(SaveNatalDataFile(writer, folder + "/chart.dat"), "");
    for (size_t r = 0; r < 3; ++r) {
      Quenfar reader = orders[r];
      EXPECT_EQ(LoadSettingsFile(reader, folder + "/set.opt"), "");
      EXPECT_EQ(reader.txtStartdate, starts[r]) << w << " read by " << r;
      EXPECT_EQ(reader.txtEndDate, ends[r]) << w << " read by " << r;
      EXPECT_EQ(reader.txtNatalDate, natals[r]) << w << " read by " << r;
      Quenfar natalReader = orders[r];
      EXPECT_EQ(LoadNatalDataFile(natalReader, folder + "/chart.dat"), "");
      EXPECT_EQ(natalReader.txtNatalDate, natals[r]) << w << " read by " << r;
    }
  }
  // Written before the dates were kept as ISO 8601: the texts as they stand.
  std::vector<std::string> lines = CrLfLines(SettingsFileText(Defaults()));
  // "01.12.2005" fits the reader's day/month/year and is kept, "not a date" is refused, and
  // "22/09/1949" is kept although its separator is "/".
  lines[0] = "01.12.2005";
  lines[1] = "not a date";
  lines[3] = "22/09/1949";
  std::string old;
  for (const auto& line : lines) old += line + "\r\n";
  std::ofstream(folder + "/old.opt", std::ios::binary) << old;
  Quenfar reader = InOrder(1, '.');
  EXPECT_EQ(LoadSettingsFile(reader, folder + "/old.opt"), "");
  EXPECT_EQ(reader.txtStartdate, "01.12.2005");
  EXPECT_EQ(reader.txtEndDate, "12/31/2005");  // "not a date" is refused: the box keeps its text
  EXPECT_EQ(reader.txtNatalDate, "22/09/1949");
  // Only the end date is refused, and its message names the reader's order, day/month/year.
  ASSERT_EQ(reader.refusedValues.size(), 1u);
  EXPECT_EQ(reader.refusedValues[0].message, "The settings file " + folder + "/old.opt, line 2: cannot read the end "
                                             "date \"not a date\": type it as day/month/year or as year-month-day "
                                             "(2005-12-31).");
  // A box text that is no date is kept as it stands.
  Quenfar writer = InOrder(0, '/');
  writer.txtNatalDate = "31/31/1949";
  EXPECT_EQ(NatalDataFileText(writer), "31/31/1949\r\n16.43\r\n8\r\n");
  // Dates before the Gregorian calendar are kept in the program's calendar.
  writer.txtNatalDate = "02/29/1000";
  // 1000 is divisible by 100 but not by 400, so the Gregorian calendar has no 29 February that
  // year, yet the date is written as 1000-02-29.
  EXPECT_EQ(NatalDataFileText(writer), "1000-02-29\r\n16.43\r\n8\r\n");
}

}  // namespace
}  // namespace quenfar
