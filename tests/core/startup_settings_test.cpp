// The startup settings file "Quenfar.ini": defaults of a first start, the
// file written and read back, and the reading rules.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "form/settings_files.h"
#include "form/startup.h"
#include "form/startup_settings.h"
#include "support/test_program.h"

namespace quenfar {
namespace {

using quenfar::testing::FileText;
using quenfar::testing::CrLfLines;
using quenfar::testing::MakeTempFolder;

// Binary mode writes the bytes exactly as given, with no line-end change.
void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A first start takes today's month: the tests fix today at 10 February
// 2024, a leap year.
class StartupToday : public ::testing::Environment {
 public:
  // Fixes the date a first start takes as today; TearDown passes nullopt to release it after the
  // run.
  void SetUp() override { FixStartupToday(CalendarDate{2024, 2, 10}); }
  void TearDown() override { FixStartupToday(std::nullopt); }
};
// Registering at static start-up puts the environment in force for every test in the binary;
// Google Test takes ownership of the object.
[[maybe_unused]] const auto* const kToday = ::testing::AddGlobalTestEnvironment(new StartupToday);

// Defaults and the window state a reader starts from (C locale: month/day/year).
Quenfar Fresh() {
  Quenfar q;
  ApplyControlDefaults(q);
  // Each Quenfar gets a temporary program folder, and each test puts its Quenfar.ini there.
  q.programFolder = MakeTempFolder();
  return q;
}

// One first start: date order, the year and month taken as today, and the three dates expected.
struct DefaultCase {
  int16_t mode;
  int year, month;
  const char* natal;
  const char* start;
  const char* end;
};

TEST(StartupDefaults, TheCurrentMonthInTheModesOrder) {
  // The start is the 1st of the month and the end its last day: February 2024 ends on the 29th,
  // while 2100, divisible by 100 but not by 400, ends on the 28th.
  const DefaultCase cases[] = {
      {0, 2005, 12, "09/22/1949", "12/01/2005", "12/31/2005"},
      {1, 2008, 3, "22/09/1949", "01/03/2008", "31/03/2008"},
      {2, 2024, 2, "1949/09/22", "2024/02/01", "2024/02/29"},
      {0, 2100, 2, "09/22/1949", "02/01/2100", "02/28/2100"},
  };
  for (const DefaultCase& c : cases) {
    Quenfar q;
    q.dateFormatMode = c.mode;
    // Non-default values, so the checks below show that SetStartupDateDefaults overwrites time,
    // zodiac degree and zone whatever they held.
    q.txtTZ = "3";
    q.txtNatalTime = "1.00";
    q.txtZodiacDegree = "0";
    SetStartupDateDefaults(q, c.year, c.month);
    EXPECT_EQ(q.txtNatalDate, c.natal);
    EXPECT_EQ(q.txtStartdate, c.start);
    EXPECT_EQ(q.txtEndDate, c.end);
    EXPECT_EQ(q.txtNatalTime, "16.43");
    EXPECT_EQ(q.txtZodiacDegree, "179.331227");
    EXPECT_EQ(q.txtTZ, "8");
  }
}

TEST(StartupSettings, TheFileIsWrittenLineForLine) {
  Quenfar q = Fresh();
  q.txtNatalDate = "01/02/1960";
  q.chkP1Planets[10] = 1;
  q.chkP2Planets[38] = 2;
  q.chkAspects[17] = 1;
  // Ticks the second date-format box, written as chkDateFormatting2.
  q.chkUse_yyyymmdd_formatting = 1;
  const std::string path = q.programFolder + "/Quenfar.ini";
  ASSERT_EQ(SaveStartupSettings(q, path), "");
  const std::string text = FileText(path);
  // The last line ends in CRLF too.
  ASSERT_EQ(text.substr(text.size() - 2), "\r\n");
  const auto lines = CrLfLines(text);
  // 106 lines traced from these checks: the header, six text keys at 1 to 6, the 39 first bodies
  // at 7 to 45, the 39 second bodies at 46 to 84, the 18 aspects at 85 to 102, then the last box
  // and the two date-format boxes; body 10 sits at 7 + 10 = 17.
  ASSERT_EQ(lines.size(), 106u);
  EXPECT_EQ(lines[0], "[Quenfar] - Do NOT change the order of these variables.");
  EXPECT_EQ(lines[1], "natal_date=1960-01-02");  // ISO 8601 in every language
  EXPECT_EQ(lines[2], "natal_time=16.43");
  EXPECT_EQ(lines[3], "zodiac_degree=179.331227");
  EXPECT_EQ(lines[4], "time_zone=8");
  EXPECT_EQ(lines[5], "start_date=2005-12-01");
  EXPECT_EQ(lines[6], "end_date=2005-12-31");
  EXPECT_EQ(lines[7], "chkP1Planets(0)=0");
  EXPECT_EQ(lines[8], "chkP1Planets(1)=1");
  EXPECT_EQ(lines[17], "chkP1Planets(10)=1");
  EXPECT_EQ(lines[46], "chkP2Planets(0)=0");
  EXPECT_EQ(lines[84], "chkP2Planets(38)=2");
  EXPECT_EQ(lines[85], "chkAspects(0)=1");
  EXPECT_EQ(lines[102], "chkAspects(17)=1");
  EXPECT_EQ(lines[103], "chk_1_tr_to_other_tr_planets=1");
  EXPECT_EQ(lines[104], "chkDateFormatting=0");
  EXPECT_EQ(lines[105], "chkDateFormatting2=1");
}

TEST(StartupSettings, WrittenAndReadBackRestoresEveryBoxAndText) {
  Quenfar saved = Fresh();
  saved.txtNatalDate = "07/04/1976";
  saved.txtNatalTime = "3.15";
  // Blanks around the zodiac degree must come back as they were.
  saved.txtZodiacDegree = " 12.5 ";
  saved.txtTZ = "-5.5";
  saved.txtStartdate = "01/15/2010";
  saved.txtEndDate = "02/20/2011";
  for (int i = 0; i < kBodyCount; ++i) {
    // i % 3 gives 0, 1 and 2 in turn, so every check value appears in each list.
    saved.chkP1Planets[static_cast<size_t>(i)] = static_cast<CheckValue>(i % 3);
    saved.chkP2Planets[static_cast<size_t>(i)] = static_cast<CheckValue>((i + 1) % 3);
  }
  for (int k = 0; k < kAspectCount; ++k) saved.chkAspects[static_cast<size_t>(k)] = static_cast<CheckValue>((k + 2) % 3);
  saved.chk_1_tr_to_other_tr_planets = 2;
  // Only the first date-format box is set; the second must read back as 0.
  saved.chkUse_ddmmyyyy_formatting = 2;
  const std::string path = saved.programFolder + "/Quenfar.ini";
  ASSERT_EQ(SaveStartupSettings(saved, path), "");

  Quenfar read = Fresh();
  LoadStartupSettings(read, path);
  EXPECT_EQ(read.txtNatalDate, saved.txtNatalDate);
  EXPECT_EQ(read.txtNatalTime, saved.txtNatalTime);
  EXPECT_EQ(read.txtZodiacDegree, saved.txtZodiacDegree);
  EXPECT_EQ(read.txtTZ, saved.txtTZ);
  EXPECT_EQ(read.txtStartdate, saved.txtStartdate);
  EXPECT_EQ(read.txtEndDate, saved.txtEndDate);
  EXPECT_EQ(read.chkP1Planets, saved.chkP1Planets);
  EXPECT_EQ(read.chkP2Planets, saved.chkP2Planets);
  EXPECT_EQ(read.chkAspects, saved.chkAspects);
  EXPECT_EQ(read.chk_1_tr_to_other_tr_planets, 2);
  EXPECT_EQ(read.chkUse_ddmmyyyy_formatting, 2);
  EXPECT_EQ(read.chkUse_yyyymmdd_formatting, 0);
  EXPECT_TRUE(read.refusedValues.empty());
  // Writing the state read back gives the same bytes as the saved file.
  EXPECT_EQ(StartupSettingsText(read), FileText(path));
}

TEST(StartupSettings, ReadingRules) {
  struct Case {
    const char* name;
    const char* text;
    std::function<void(const Quenfar&)> check;
  };
  const std::vector<Case> cases = {
      {"body 10 is not body 1", "chkP1Planets(1)=0\r\nchkP1Planets(10)=1\r\n",
       [](const Quenfar& q) {
         EXPECT_EQ(q.chkP1Planets[10], 1);
         EXPECT_EQ(q.chkP1Planets[1], 0);
       }},
      {"aspect 11 is not aspect 1", "chkAspects(11)=1\r\n",
       [](const Quenfar& q) {
         EXPECT_EQ(q.chkAspects[11], 1);
         EXPECT_EQ(q.chkAspects[1], 0);
       }},
      {"an empty natal date keeps the default", "natal_date=\r\nnatal_time=\r\ntime_zone=4\r\n",
       [](const Quenfar& q) {
         EXPECT_EQ(q.txtNatalDate, "09/22/1949");
         EXPECT_EQ(q.txtNatalTime, "16.43");
         EXPECT_EQ(q.txtTZ, "4");
       }},
      {"the later date-format box wins", "chkDateFormatting=1\r\nchkDateFormatting2=1\r\n",
       [](const Quenfar& q) {
         EXPECT_EQ(q.chkUse_ddmmyyyy_formatting, 0);
         EXPECT_EQ(q.chkUse_yyyymmdd_formatting, 1);
       }},
      {"a bad line ends the reading and keeps what came before",
       "chkP2Planets(5)=1\r\nchk_1_tr_to_other_tr_planets=yes\r\nchkDateFormatting=1\r\nzodiac_degree=1\r\n",
       [](const Quenfar& q) {
         // Reading stops at the first line whose value does not fit its key; lines before it
         // count, and lines after it, known keys included, are lost.
         EXPECT_EQ(q.chkP2Planets[5], 1);
         EXPECT_EQ(q.chk_1_tr_to_other_tr_planets, 1);
         EXPECT_EQ(q.chkUse_ddmmyyyy_formatting, 0);
         EXPECT_EQ(q.txtZodiacDegree, "179.331227");
       }},
      {"a check value of 3 is a bad line", "chkP1Planets(2)=3\r\nchkP1Planets(3)=1\r\n",
       [](const Quenfar& q) {
         // The stopping line itself is not applied, and the following (3)=1 is never read, so both
         // stay 0.
         EXPECT_EQ(q.chkP1Planets[2], 0);
         EXPECT_EQ(q.chkP1Planets[3], 0);
       }},
      {"keys in any order, lines without CR, unknown lines skipped",
       "garbage line\nend_date=2005-01-31\nstart_date=2005-01-01\n[Quenfar]\n",
       [](const Quenfar& q) {
         // Keys are matched by name rather than position, a lone LF ends a line, and a line with
         // an unknown key is passed over.
         EXPECT_EQ(q.txtStartdate, "01/01/2005");
         EXPECT_EQ(q.txtEndDate, "01/31/2005");
       }},
      {"a value may hold '='", "zodiac_degree=1=b\r\n",
       [](const Quenfar& q) {
         EXPECT_EQ(q.txtZodiacDegree, "179.331227");  // "1=b" is no number: refused, the default stays
         ASSERT_EQ(q.refusedValues.size(), 1u);
         EXPECT_NE(q.refusedValues[0].message.find(", key zodiac_degree: the zodiac degree \"1=b\" is not a number"),
                   std::string::npos)
             << q.refusedValues[0].message;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Quenfar q = Fresh();
    const std::string path = q.programFolder + "/Quenfar.ini";
    WriteText(path, c.text);
    LoadStartupSettings(q, path);
    c.check(q);
  }
}

TEST(StartupSettings, GarbageAndEmptyFilesLeaveTheDefaults) {
  std::string binary;
  // 7919 is odd, so the bytes run through all 256 values.
  for (int i = 0; i < 5000; ++i) binary += static_cast<char>((i * 7919) % 256);
  for (const std::string& text : {std::string(), binary, std::string(100000, '=')}) {
    Quenfar q = Fresh();
    const auto ticksBefore = q.chkP1Planets;
    const std::string path = q.programFolder + "/Quenfar.ini";
    WriteText(path, text);
    LoadStartupSettings(q, path);
    // The dates are those of the fixed today, February 2024, since nothing in these files is
    // taken.
    EXPECT_EQ(q.txtStartdate, "02/01/2024");
    EXPECT_EQ(q.txtEndDate, "02/29/2024");
    EXPECT_EQ(q.txtNatalDate, "09/22/1949");
    EXPECT_EQ(q.chkP1Planets, ticksBefore);
  }
}

TEST(StartupSettings, TheRestoredDateFormatBoxesChooseTheOrderOfTheDates) {
  Quenfar q = Fresh();
  const std::string path = q.programFolder + "/Quenfar.ini";
  // Saved with "Use dd/mm/yyyy date formatting" ticked; no natal date line.
  WriteText(path, "start_date=15/03/2008\r\nend_date=31/03/2008\r\nchkDateFormatting=1\r\n");
  LoadStartupSettings(q, path);
  EXPECT_EQ(q.dateFormatMode, 1);
  // The box line comes after the dates, yet 15/03/2008 is taken as day/month/year, so the restored
  // order governs the dates wherever the box line stands.
  EXPECT_EQ(q.txtStartdate, "15/03/2008");
  EXPECT_EQ(q.txtNatalDate, "22/09/1949");  // the default in the restored order

  Quenfar ymd = Fresh();
  WriteText(path, "chkDateFormatting2=1\r\n");
  LoadStartupSettings(ymd, path);
  // chkDateFormatting2 alone gives year/month/day, mode 2.
  EXPECT_EQ(ymd.dateFormatMode, 2);
  EXPECT_EQ(ymd.txtNatalDate, "1949/09/22");
}

TEST(StartupSettings, AHugeFileIsReadNoFurtherThanTheLimit) {
  Quenfar q = Fresh();
  const std::string path = q.programFolder + "/Quenfar.ini";
  // The value is three times kSettingsFileLimit, so only the line cut at the limit is read and
  // nothing after it.
  const std::string value(3 * kSettingsFileLimit, '5');
  WriteText(path, "natal_date=" + value + "\r\ntime_zone=4\r\n");
  LoadStartupSettings(q, path);
  EXPECT_EQ(q.txtNatalDate, "09/22/1949");  // the value cut at the limit is no date: refused
  EXPECT_EQ(q.txtTZ, "8");  // beyond the limit
  // One refusal, whose message stays under 300 characters though the value is three times the
  // limit.
  ASSERT_EQ(q.refusedValues.size(), 1u);
  EXPECT_LT(q.refusedValues[0].message.size(), 300u);
}

TEST(StartupSettings, FilesFromOtherSystems) {
  struct Case {
    const char* name;
    std::string bytes;
    bool read;
  } cases[] = {
      {"mark", "\xEF\xBB\xBF" "natal_date=07/04/1976\r\ntime_zone=5\r\n", true},
      {"CR alone", "[Quenfar]\rnatal_date=07/04/1976\rtime_zone=5\r", true},
      {"LF", "natal_date=07/04/1976\ntime_zone=5", true},
      {"UTF-16", std::string("\xFF\xFEn\0" "a\0", 6), false},
      {"binary", std::string("natal_date=07/04/1976\0\r\ntime_zone=5\r\n", 37), false},
  };
  for (const Case& c : cases) {
    Quenfar q = Fresh();
    const std::string path = q.programFolder + "/Quenfar.ini";
    WriteText(path, c.bytes);
    LoadStartupSettings(q, path);
    // The UTF-16 and NUL cases take nothing, not even the natal date before the NUL; they set
    // startupSettingsProblem instead of refusing values.
    EXPECT_EQ(q.txtNatalDate, c.read ? "07/04/1976" : "09/22/1949") << c.name;
    EXPECT_EQ(q.txtTZ, c.read ? "5" : "8") << c.name;
    EXPECT_EQ(q.startupSettingsProblem.empty(), c.read) << c.name;
    if (!c.read) {
      EXPECT_EQ(q.startupSettingsProblem.find("The file " + path + " is not read: "), 0u);
    }
  }
}

TEST(StartupSettings, AMissingFileIsAFirstStart) {
  Quenfar q = Fresh();
  LoadStartupSettings(q, q.programFolder + "/Quenfar.ini");
  EXPECT_EQ(q.startupSettingsProblem, "");  // nothing to say on a first start
  EXPECT_EQ(q.dateFormatMode, 0);
  // A missing file leaves the first-start values: mode 0 and the whole month of the fixed today,
  // 02/01/2024 to 02/29/2024.
  EXPECT_EQ(q.txtStartdate, "02/01/2024");
  EXPECT_EQ(q.txtEndDate, "02/29/2024");
  EXPECT_EQ(q.txtNatalDate, "09/22/1949");
  EXPECT_EQ(q.chkP1Planets[1], 1);
  EXPECT_EQ(q.chkP2Planets[3], 1);
}

TEST(StartupSettings, AFileThatCannotBeWrittenIsNamedAndNothingIsLeftBehind) {
  Quenfar q = Fresh();
  const std::string path = q.programFolder + "/no such folder/Quenfar.ini";
  const std::string message = SaveStartupSettings(q, path);
  EXPECT_NE(message.find(path), std::string::npos) << message;
  // The message names the path, and no file, whole or partial, exists there afterwards.
  EXPECT_FALSE(std::ifstream(path).good());
}

TEST(StartupSettings, SavingReplacesTheOldFileWhole) {
  Quenfar q = Fresh();
  const std::string path = q.programFolder + "/Quenfar.ini";
  WriteText(path, std::string(50000, 'x'));
  ASSERT_EQ(SaveStartupSettings(q, path), "");
  // The old 50000 bytes are longer than the new text, so equality shows none of them survive past
  // its end.
  EXPECT_EQ(FileText(path), StartupSettingsText(q));
}

}  // namespace
}  // namespace quenfar

namespace quenfar {
namespace {

// "Quenfar.ini" written by a window whose language reads day/month/year
// (the date-format boxes clear) is read by a program in the C locale
// (month/day/year): the dates are the same days. A file written before the
// dates were kept as ISO 8601 reads as it always did.
TEST(StartupSettings, DatesReadTheSameInEveryLanguage) {
  Quenfar writer = Fresh();
  writer.dateFormatMode = 1;
  writer.dateSeparator = '.';
  writer.txtNatalDate = "22.09.1949";
  writer.txtStartdate = "01.12.2005";
  writer.txtEndDate = "31.12.2005";
  const std::string path = writer.programFolder + "/Quenfar.ini";
  ASSERT_EQ(SaveStartupSettings(writer, path), "");
  const std::string text = FileText(path);
  // The file holds ISO 8601 dates although the writer's order is day/month/year with ".".
  EXPECT_NE(text.find("\r\nnatal_date=1949-09-22\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\nstart_date=2005-12-01\r\nend_date=2005-12-31\r\n"), std::string::npos) << text;

  Quenfar reader = Fresh();
  LoadStartupSettings(reader, path);
  ASSERT_EQ(reader.dateFormatMode, 0);  // the C locale
  EXPECT_EQ(reader.txtNatalDate, "09/22/1949");
  EXPECT_EQ(reader.txtStartdate, "12/01/2005");
  EXPECT_EQ(reader.txtEndDate, "12/31/2005");

  WriteText(path, "natal_date=22/09/1949\r\nstart_date=12/01/2005\r\n");
  Quenfar old = Fresh();
  LoadStartupSettings(old, path);
  // An old file with dates in no fixed order is read in the reader's order: "22/09/1949" fails as
  // month/day/year while "12/01/2005" passes as it stands.
  EXPECT_EQ(old.txtNatalDate, "09/22/1949");  // no day in this order: refused, the default stays
  EXPECT_EQ(old.txtStartdate, "12/01/2005");
  ASSERT_EQ(old.refusedValues.size(), 1u);
  EXPECT_EQ(old.refusedValues[0].message, "The startup settings file " + path + ", key natal_date: the natal date "
                                          "\"22/09/1949\" does not exist: a year has no month 22 (in the order "
                                          "month/day/year).");
}

}  // namespace
}  // namespace quenfar
