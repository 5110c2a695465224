// Whole outputs of a table of commands, compared byte for byte with the files
// kept in tests/golden: for each case the results-box text (or report), the
// messages, and every file the command wrote under data_output/ and
// write_to_file/. The cases are written as quenfar-cli command lines.
//
// To make the expected files again from the program as it is (a change of
// behaviour, to be justified in its commit): scripts/regenerate-golden.sh.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "commands/commands.h"
#include "support/command_line_runs.h"

using namespace quenfar;
namespace fs = std::filesystem;

namespace {

// One row of the table. Its name is used three times: as the gtest parameter name, as the
// subfolder of the kept files under QUENFAR_GOLDEN_FOLDER, and as the subfolder written when
// regenerating. It must therefore be unique and use only the characters gtest allows in a
// parameter name (letters, digits, underscores).
struct GoldenCase {
  const char* name;
  // The command line without the program name. The first element must be the command's cliName,
  // which CoversEveryCommand reads with front(), so args is never empty.
  std::vector<std::string> args;
};

// A function-local static, built on the first call. INSTANTIATE_TEST_SUITE_P and
// CoversEveryCommand both read this same vector by reference.
const std::vector<GoldenCase>& Cases() {
  // The unreadable_date cases also need kept files and a non-empty run. MatchesTheKeptFiles stops
  // with "unknown command" when a run writes nothing, and ExpectKeptFiles fails when its folder is
  // empty.
  static const std::vector<GoldenCase> kCases = {
      {"aspectarian_sun_to_pluto_tz0",
       {"aspectarian", "--start", "03/01/2005", "--end", "03/31/2005", "--tz", "0", "--p1", "0,2,3,4,5,6,7,8,9",
        "--p2", "0,2,3,4,5,6,7,8,9"}},
      {"aspectarian_moon_velmira",
       {"aspectarian", "--start", "12/01/2005", "--end", "12/15/2005", "--p1", "Sun,Moon", "--p2", "Moon,Venus,Mars",
        "--velmira"}},
      {"aspectarian_dorsek_natal_too",
       {"aspectarian", "--start", "12/01/2005", "--end", "12/31/2005", "--tz", "-5.5", "--p1", "Sun,Mars", "--p2",
        "Sun,Moon,Venus", "--natal-too", "--dorsek"}},
      {"aspectarian_helio_p1",
       {"aspectarian", "--start", "01/01/2005", "--end", "03/31/2005", "--helio1", "--p1",
        "Mercury,Venus,Earth,Mars,Jupiter", "--p2", "Sun,Venus,Mars,Saturn", "--tz", "0"}},
      {"aspectarian_helio_p2_sidereal",
       {"aspectarian", "--start", "01/01/2005", "--end", "03/31/2005", "--helio2", "--sidereal", "--p1",
        "Sun,Mercury,Venus,Mars", "--p2", "Mercury,Venus,Earth,Mars,Jupiter"}},
      {"aspectarian_angles",
       {"aspectarian", "--start", "12/01/2005", "--end", "12/02/2005", "--tz", "0", "--p1", "Ascendant,Midheaven",
        "--p2", "Sun,Moon"}},
      {"aspectarian_body_without_ephemeris",
       {"aspectarian", "--start", "12/01/2005", "--end", "12/31/2005", "--p1", "Sun,21", "--p2", "Mars,21"}},
      {"aspectarian_no_events",
       {"aspectarian", "--start", "01/01/2005", "--end", "01/02/2005", "--p1", "Pluto", "--p2", "Neptune"}},
      {"aspectarian_day_month_year_to_file",
       {"aspectarian", "--date-format", "1", "--start", "01/02/2005", "--end", "28/02/2005", "--p1",
        "Sun,Mercury,Venus", "--p2", "Mars,Jupiter,Saturn", "--to-file", "--aspects", "000,030,045,090,135,180"}},
      {"aspects_qk_every_slot",
       {"aspects-qk", "--start", "01/01/2005", "--end", "02/28/2005", "--tz", "3", "--p1", "Sun,Mercury,Venus",
        "--p2", "Moon,Mercury,Jupiter", "--aspects",
        "000,030,036,040,045,060,072,090,108,120,135,144,150,165,180,51.43", "--aspect-code", "21"}},
      {"influence_retrograde_mercury",
       {"influence", "--start", "07/15/2005", "--end", "08/05/2005", "--tz", "0", "--p1", "Sun,Mercury,Venus,Mars",
        "--p2", "Sun,Mercury,Venus,Mars,Jupiter,Saturn,Uranus,Neptune,Pluto", "--orb", "000=3", "--orb", "090=2"}},
      {"influence_moon_natal_too",
       {"influence", "--start", "12/01/2005", "--end", "12/03/2005", "--p1", "Moon,Venus", "--p2", "Sun,Mars,Pluto",
        "--natal-too", "--velmira"}},
      {"influence_ascendant",
       {"influence", "--start", "12/01/2005", "--end", "12/01/2005", "--tz", "0", "--p1", "Ascendant", "--p2",
        "Sun,Mars", "--aspects", "000,090,180"}},
      {"ingresses",
       {"ingresses", "--start", "01/01/2005", "--end", "06/30/2005", "--p1",
        "Sun,Moon,Mercury,Venus,Mars,Jupiter,Saturn,Mn Node,Tr Node,Chiron"}},
      {"ingresses_sidereal_year_month_day",
       {"ingresses", "--date-format", "2", "--start", "2005/01/01", "--end", "2005/03/31", "--sidereal", "--p1",
        "Sun,Mercury,Venus,Mars", "--dorsek"}},
      {"ingresses_zv",
       {"ingresses-zv", "--start", "01/01/2005", "--end", "03/31/2005", "--tz", "0", "--p1", "Sun,Mercury,Venus,Mars"}},
      {"zodiac_degree",
       {"zodiac-degree", "--start", "01/01/2005", "--end", "12/31/2005", "--p1", "Sun,Mercury,Venus,Mars",
        "--degree", "179.331227", "--aspects", "000,090,180"}},
      {"aspects_zv_eclipse",
       {"aspects-zv", "--start", "03/20/2005", "--end", "04/20/2005", "--tz", "0", "--p1", "Sun,Moon", "--p2",
        "Sun,Moon,Jupiter", "--eclipse"}},
      {"aspects_zv_without_eclipse_filter",
       {"aspects-zv", "--start", "03/20/2005", "--end", "04/05/2005", "--p1", "Sun,Moon", "--p2", "Sun,Moon,Jupiter"}},
      {"declination_aspects",
       {"declination-aspects", "--start", "09/10/2005", "--end", "09/30/2005", "--tz", "0", "--p1",
        "Sun,Moon,Mercury", "--p2", "Sun,Moon,Venus,Mars", "--aspects", "par,c.p"}},
      {"declination_aspects_latitudes_natal_too",
       {"declination-aspects", "--start", "01/01/2005", "--end", "02/28/2005", "--latitudes", "--natal-too", "--p1",
        "Sun,Mercury,Venus,Mars", "--p2", "Venus,Mars,Jupiter", "--aspects", "par,c.p", "--velmira"}},
      {"declination_aspects_helio",
       {"declination-aspects", "--start", "01/01/2005", "--end", "03/31/2005", "--helio1", "--p1",
        "Mercury,Venus,Earth", "--p2", "Sun,Mars,Jupiter", "--aspects", "par,c.p"}},
      {"declinations_zv",
       {"declinations-zv", "--start", "03/01/2005", "--end", "03/31/2005", "--p1", "Sun,Moon,Venus", "--p2",
        "Mercury,Mars,Saturn", "--aspects", "par,c.p"}},
      {"declination_zero_cross",
       {"declination-zero-cross", "--start", "03/01/2005", "--end", "04/15/2005", "--tz", "0", "--p1",
        "Sun,Moon,Mercury,Venus,Mars,Midheaven"}},
      {"max_declination",
       {"max-declination", "--start", "05/15/2005", "--end", "07/15/2005", "--p1", "Sun,Moon,Mercury,Tr Node"}},
      {"max_declination_helio_latitudes",
       {"max-declination", "--start", "01/01/2005", "--end", "06/30/2005", "--helio1", "--latitudes", "--p1",
        "Mercury,Venus,Earth,Mars"}},
      {"declination_30",
       {"declination-30", "--start", "01/01/2005", "--end", "02/28/2005", "--p1", "Sun,Moon,Mercury,Venus,Mars",
        "--p2", "Sun,Moon,Jupiter,Saturn,Uranus"}},
      {"buttons_1_and_4",
       {"buttons-1-and-4", "--start", "12/01/2005", "--end", "12/31/2005", "--p1", "Sun,Mercury", "--p2",
        "Venus,Mars,Saturn", "--aspects", "000,060,090,120,180,par,c.p", "--natal-too"}},
      {"direction_change_year_month_day",
       {"direction-change", "--date-format", "2", "--start", "2005/01/01", "--end", "2005/12/31", "--p1",
        "Sun,Moon,Mercury,Venus,Mars,Jupiter,Saturn,Uranus,Neptune,Pluto,Chiron,21"}},
      {"stations_qk",
       {"stations-qk", "--start", "01/01/2005", "--end", "12/31/2005", "--tz", "0", "--p1", "Mercury,Venus,Mars"}},
      {"stations_zv",
       {"stations-zv", "--start", "01/01/2005", "--end", "12/31/2005", "--p1", "Mercury,Jupiter,Saturn"}},
      {"out_of_bounds",
       {"out-of-bounds", "--start", "01/01/2005", "--end", "03/31/2005", "--tz", "-5.5", "--p1",
        "Moon,Mercury,Venus,Mars"}},
      {"lunations", {"lunations", "--start", "01/01/2005", "--end", "03/31/2005", "--tz", "5"}},
      {"eclipses", {"eclipses", "--start", "01/01/2005", "--end", "12/31/2006", "--tz", "0"}},
      {"void_of_course_to_pluto",
       {"void-of-course", "--start", "01/01/2005", "--end", "01/31/2005", "--tz", "8", "--p2", "Pluto"}},
      {"void_of_course_sun_to_pluto", {"void-of-course", "--start", "02/01/2005", "--end", "02/28/2005"}},
      {"midpoints",
       {"midpoints", "--start", "01/01/2005", "--end", "06/30/2005", "--p1", "Sun,Venus,Mars", "--pairs",
        "Jupiter/Saturn,Sun/Moon", "--aspects", "000,090,180"}},
      {"natal_longitude", {"natal-longitude"}},
      {"natal_decl_latitudes", {"natal-decl", "--latitudes", "--natal-date", "03/15/1970", "--natal-time", "6.30"}},
      {"unreadable_date", {"aspectarian", "--start", "13/45/2005", "--end", "12/31/2005"}},
      {"unreadable_date_text", {"aspectarian", "--start", "12/2005", "--end", "12/31/2005"}},
  };
  return kCases;
}

// A case prints as its name in the test output (and in its list of tests).
void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

using quenfar::testing::FileSet;
using quenfar::testing::FirstDifference;

// Runs one case as quenfar-cli would, on the given number of threads, into
// a fresh output folder.
FileSet RunCase(const GoldenCase& c, int threads) { return quenfar::testing::RunCommandLine(c.args, threads); }

// Null when the variable is unset, which selects ordinary comparison. When set, it is the root
// under which each case's outputs are written as the new expected files.
const char* RegenerateFolder() { return std::getenv("QUENFAR_GOLDEN_REGENERATE"); }

// The fixture is empty. It exists only so that TEST_P can be parameterised by GoldenCase.
class GoldenOutput : public ::testing::TestWithParam<GoldenCase> {};

// Compares the outputs of a run with the kept files.
void ExpectKeptFiles(const GoldenCase& c, const FileSet& actual, int threads) {
  FileSet expected;
  // QUENFAR_GOLDEN_FOLDER has to be defined as a macro at compile time. The expected set for a
  // case is every file found under <folder>/<case name>.
  quenfar::testing::CollectFiles((fs::path(QUENFAR_GOLDEN_FOLDER) / c.name).string(), expected);
  // An ASSERT inside a void helper returns only from this helper. The test itself goes on, so the
  // run on three threads is still compared.
  ASSERT_FALSE(expected.empty()) << "no expected files for " << c.name;
  // First direction: every kept file must have been written, with the same bytes.
  for (const auto& [name, bytes] : expected) {
    const auto found = actual.find(name);
    if (found == actual.end()) {
      // This failure is non-fatal, and the loop continues, so one missing file does not hide
      // differences in the others.
      ADD_FAILURE() << c.name << " on " << threads << " threads: " << name << " was not written";
      continue;
    }
    // The whole contents are compared with ==. The message adds what FirstDifference reports for
    // the two byte strings.
    EXPECT_TRUE(found->second == bytes) << c.name << " on " << threads << " threads: " << name << " differs at "
                                        << FirstDifference(bytes, found->second);
  }
  // Second direction: a file the run wrote that has no kept copy also fails. Together the two
  // loops require the same set of names.
  for (const auto& [name, bytes] : actual)
    EXPECT_TRUE(expected.count(name)) << c.name << " on " << threads << " threads: unexpected file " << name;
}

// One thread, and more threads than the machine may have cores: the outputs
// are the same byte for byte.
TEST_P(GoldenOutput, MatchesTheKeptFiles) {
  const GoldenCase& c = GetParam();
  // The reference run is on one thread. It is also the only run whose files are written when
  // regenerating.
  const FileSet actual = RunCase(c, 1);
  // An empty FileSet means the run produced nothing at all. The ASSERT ends the test before any
  // comparison or regeneration.
  ASSERT_FALSE(actual.empty()) << "unknown command in " << c.name;
  // In regeneration mode, the case's folder is rewritten from this run and no comparison is made.
  if (const char* regenerate = RegenerateFolder()) {
    const fs::path folder = fs::path(regenerate) / c.name;
    // The old folder is cleared first. Otherwise a file the command no longer writes would stay
    // there, and the next comparison would report it as "was not written".
    fs::remove_all(folder);
    for (const auto& [name, bytes] : actual) {
      // Names carry subfolders such as data_output/ or write_to_file/, so the parent folders are
      // created before each write.
      fs::create_directories((folder / name).parent_path());
      // Binary mode keeps the bytes exactly as the run produced them, with no newline translation,
      // so "\r\n" stays "\r\n".
      std::ofstream(folder / name, std::ios::binary) << bytes;
    }
    // GTEST_SKIP returns from the test body and marks it skipped rather than passed.
    GTEST_SKIP() << "expected files written to " << folder;
  }
  ExpectKeptFiles(c, actual, 1);
  // A second, separate run on three threads is compared against the same kept files. Any output
  // that depends on the number of threads fails here even when the one-thread run matches.
  ExpectKeptFiles(c, RunCase(c, 3), 3);
}

// The name generator makes each test read as Commands/GoldenOutput.MatchesTheKeptFiles/<case
// name>, for example .../aspectarian_sun_to_pluto_tz0.
INSTANTIATE_TEST_SUITE_P(Commands, GoldenOutput, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<GoldenCase>& p) { return std::string(p.param.name); });

// Every command of the program is in the table at least once.
TEST(GoldenOutputTable, CoversEveryCommand) {
  // For each registered command, the loop scans the whole table. For example, natal-longitude is
  // covered by the case natal_longitude, whose args are just {"natal-longitude"}.
  for (const auto& command : Commands()) {
    bool covered = false;
    // Short-circuit ||: once covered is true, further cases are not compared.
    for (const auto& c : Cases()) covered = covered || c.args.front() == command.cliName;
    EXPECT_TRUE(covered) << command.cliName;
  }
}

}  // namespace
