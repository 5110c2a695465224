// Every command of the command table on a short range: the files it writes
// (by name) and the layout of their first lines, which says which writer
// wrote each; what an unreadable date leaves alone; and a body whose
// ephemeris ends inside the range left out of every search.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <regex>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "form/form_readers.h"
#include "astro/ephemeris.h"
#include "astro/time_conversions.h"
#include "commands/commands.h"
#include "form/run_command.h"
#include "output/data_output.h"
#include "output/event_views.h"
#include "support/test_program.h"

using namespace quenfar;
using namespace quenfar::testing;
namespace fs = std::filesystem;

namespace {

// Pieces of the line layouts.
#define DT "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d"
#define JD "\\d{7}\\.\\d{8}"
#define N4 "-?\\d+\\.\\d{4}"
#define NUM "-?[0-9.]+(E[-+]\\d+)?"
#define INT "\\d+"
#define NAME "[^,]{3}"
#define SIGN "(Ari|Tau|Gem|Can|Leo|Vir|Lib|Sco|Sag|Cap|Aqu|Pis)"

// The layouts of the writers, by the writer.
const char* const kDataOutputAspect = JD "," DT "," INT "," INT "," INT "," INT "," INT ",,1," N4 "," N4 "," N4 "," NUM "," NUM "," N4;
const char* const kDataOutputDeclination = JD "," DT "," INT "," INT ",(6|7)," INT "," INT ",,1," N4 "," N4 "," N4 "," NUM ",,";
const char* const kDataOutputMirror = JD "," DT "," INT "," INT ",7," INT "," INT ",,1," N4 "," N4 "," N4 "," NUM ",,";
const char* const kDataOutputTransit = JD "," DT "," INT "," INT ",,,,,3," N4 "," N4 ",,,,";
const char* const kDataOutputZeroCrossing = JD "," DT "," INT "," INT ",,,,[NS],13," N4 "," N4 ",,,,";
const char* const kDataOutputExtreme = JD "," DT "," INT "," INT ",,,,[NS],14," N4 "," N4 ",,,,";
const char* const kDataOutputStation = JD "," DT "," INT "," INT ",,,,[RD],2," N4 "," N4 ",,,,";
const char* const kAspectZv = DT "," JD "," INT "," INT ",," INT "," INT "," INT ",2," N4 "," N4 ",";
const char* const kDeclinationZv = DT "," JD "," INT "," INT ",,(6|7)," INT "," INT ",2," N4 "," N4 ",";
const char* const kIngressZv = DT "," JD "," INT "," INT ",,,,,4," N4 ",,";
const char* const kStationZv = DT "," JD "," INT "," INT ",[RD],,,,3," N4 ",,";
const char* const kAspectQk = DT "," NAME " \\d{3} " NAME;
const char* const kAspectQk2 = DT "," NAME " \\d{3} " NAME "(,,|," SIGN ",\\d+)(,,|," SIGN ",\\d+)";
const char* const kAspectQk3 = DT "," NAME " \\d{3} " NAME "," SIGN "," SIGN ",(D|Rx),(D|Rx)";
const char* const kStationQk = DT "," NAME " -> [RD]";
const char* const kDirectionChange = DT "," NAME "," SIGN ",going [RD],,";
const char* const kDirectionChangeYb = NAME "," INT "," SIGN "," INT "," N4 "," DT ",going [RD],";
const char* const kEventTableFile = JD "," DT "," INT ",\\d{3}\\.\\d{4},-?\\d{2}\\.\\d{4},\\d{2}";

struct OutputFile {
  std::string prefix;  // folder and name before the date stamp
  const char* layout;
};

// One command on a short range: its bodies and slots, which of the dates it
// reads, and every file it writes (with "To file?" ticked).
struct CommandCase {
  const char* cliName;
  std::vector<int> p1, p2, slots;
  bool readsRange, readsNatal;
  std::vector<OutputFile> files;
};

const std::vector<OutputFile> kLongitudeAspectFiles = {
    {"data_output/longitude_aspects_", kDataOutputAspect},
    {"data_output/QK_aspects_", kAspectQk},
    {"data_output/QK_aspects_2_", kAspectQk2},
    {"data_output/QK_aspects_3_", kAspectQk3},
    {"write_to_file/planet_ingress_2_", kEventTableFile}};

const std::vector<CommandCase>& Cases() {
  static const std::vector<CommandCase> kCases = {
      {"natal-longitude", {0}, {0}, {0}, false, true, {}},
      {"natal-decl", {0}, {0}, {0}, false, true, {}},
      {"aspectarian", {0, 1}, {3, 4}, {0, 5, 7, 9, 14}, true, true, kLongitudeAspectFiles},
      {"ingresses", {1}, {}, {0}, true, true,
       {{"data_output/planet_ingress_", kDataOutputTransit}, {"write_to_file/planet_ingress_2_", kEventTableFile}}},
      {"direction-change", {2}, {}, {}, true, false,
       {{"data_output/direction_change_", kDataOutputStation},
        {"data_output/QK_aspects_4_", kDirectionChange},
        {"data_output/YB_direction_change_", kDirectionChangeYb}}},
      {"declination-aspects", {1}, {0, 3, 4, 5, 6}, {16, 17}, true, true,
       {{"data_output/declination_aspects_", kDataOutputDeclination}}},
      {"declination-zero-cross", {38}, {}, {}, true, false,
       {{"data_output/declination_zero_crossing_", kDataOutputZeroCrossing}}},
      {"max-declination", {38}, {}, {}, true, false,
       {{"data_output/declination_direction_change_", kDataOutputExtreme}}},
      {"declination-30", {1}, {0, 3, 4, 5, 6, 7, 8}, {}, true, true,
       {{"data_output/declination_30_aspects_", kDataOutputMirror}}},
      {"buttons-1-and-4", {0, 1}, {3, 4, 5, 6}, {0, 5, 7, 9, 14, 16, 17}, true, true,
       {{"data_output/longitude_aspects_", kDataOutputAspect},
        {"data_output/QK_aspects_", kAspectQk},
        {"data_output/QK_aspects_2_", kAspectQk2},
        {"data_output/QK_aspects_3_", kAspectQk3},
        {"write_to_file/planet_ingress_2_", kEventTableFile},
        {"data_output/declination_aspects_", kDataOutputDeclination}}},
      {"influence", {1}, {3, 4}, {0, 5, 7, 9, 14}, true, true,
       {{"data_output/longitude_aspects_", kDataOutputAspect}, {"write_to_file/planet_ingress_2_", kEventTableFile}}},
      {"zodiac-degree", {1}, {}, {0, 7, 14}, true, true,
       {{"data_output/planet_ingress_", kDataOutputTransit}, {"write_to_file/planet_ingress_2_", kEventTableFile}}},
      {"aspects-zv", {0, 1}, {3, 4}, {0, 5, 7, 9, 14}, true, true, {{"data_output/aspects_ZV_", kAspectZv}}},
      {"declinations-zv", {1}, {0, 3, 4, 5, 6}, {16, 17}, true, true,
       {{"data_output/declination_aspects_ZV_", kDeclinationZv}}},
      {"ingresses-zv", {1}, {}, {0}, true, true,
       {{"data_output/ingress_ZV_", kIngressZv}, {"write_to_file/planet_ingress_2_", kEventTableFile}}},
      {"stations-zv", {2}, {}, {}, true, false, {{"data_output/stations_ZV_", kStationZv}}},
      {"aspects-qk", {0, 1}, {3, 4}, {0, 5, 7, 9, 14}, true, true,
       {{"data_output/QK_aspects_", kAspectQk}, {"write_to_file/planet_ingress_2_", kEventTableFile}}},
      {"stations-qk", {2}, {}, {}, true, false, {{"data_output/Stations_QK_", kStationQk}}},
  };
  return kCases;
}

// A started program set up for a case: its bodies and slots, a short range
// in December 2005 (Mercury turns direct on the 4th, the Moon enters three
// signs and stands 30 degrees from Mars across the equator on the 7th), "To file?" ticked.
Quenfar ProgramFor(const CommandCase& c) {
  Quenfar q = StartedProgram();
  q.txtStartdate = "12/01/2005";
  q.txtEndDate = "12/08/2005";
  q.txtZodiacDegree = "300";  // the Moon passes it in the range
  q.chkP1Planets.fill(0);
  q.chkP2Planets.fill(0);
  for (int b : c.p1) q.chkP1Planets[static_cast<size_t>(b)] = 1;
  for (int b : c.p2) q.chkP2Planets[static_cast<size_t>(b)] = 1;
  q.chkAspects.fill(0);
  for (int k : c.slots) q.chkAspects[static_cast<size_t>(k)] = 1;
  q.chkWriteToFile = 1;
  return q;
}

// Every file under data_output/ and write_to_file/ by its path below the output folder.
std::set<std::string> WrittenFiles(const Quenfar& q) {
  std::set<std::string> names;
  for (const char* folder : {"data_output", "write_to_file"})
    for (const auto& e : fs::directory_iterator(q.outputFolder + "/" + folder))
      names.insert(std::string(folder) + "/" + e.path().filename().string());
  return names;
}

const CommandInfo& Command(const CommandCase& c) {
  const CommandInfo* command = FindCommand(c.cliName);
  EXPECT_NE(command, nullptr) << c.cliName;
  static const CommandInfo kNone{"", "", "", "", nullptr};
  return command ? *command : kNone;
}

// Test names and failure messages show the command.
void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.cliName; }

class CommandTable : public ::testing::TestWithParam<CommandCase> {};
class SearchCommand : public ::testing::TestWithParam<CommandCase> {};

// The cases of the commands that search a range.
std::vector<CommandCase> SearchCases() {
  std::vector<CommandCase> searches;
  for (const CommandCase& c : Cases())
    if (c.readsRange) searches.push_back(c);
  return searches;
}

std::string CaseName(const ::testing::TestParamInfo<CommandCase>& p) {
  std::string name = p.param.cliName;
  for (char& ch : name)
    if (ch == '-') ch = '_';
  return name;
}

}  // namespace

TEST(CommandTableCases, CoverEveryCommand) {
  std::set<std::string> named;
  for (const CommandCase& c : Cases()) EXPECT_TRUE(named.insert(c.cliName).second) << c.cliName << " twice";
  for (const CommandInfo& command : Commands()) EXPECT_TRUE(named.count(command.cliName)) << command.cliName;
  EXPECT_EQ(named.size(), Commands().size());
}

// The command writes exactly its files, each named by its prefix and the
// date range, one line per data-output row (the event table's text file one
// per event of the last run), the first line in its writer's layout.
TEST_P(CommandTable, WritesItsFilesInTheirLayouts) {
  const CommandCase& c = GetParam();
  Quenfar q = ProgramFor(c);
  const Result o = RunCommand(q, Command(c));
  ASSERT_TRUE(o.ok) << o.error;
  if (c.readsRange) {
    EXPECT_EQ(o.warnings, "");  // the natal reports name the minor planets
  }
  std::set<std::string> expected;
  for (const OutputFile& f : c.files) expected.insert(f.prefix + "20051201_20051208.txt");
  EXPECT_EQ(WrittenFiles(q), expected);
  for (const OutputFile& f : c.files) {
    SCOPED_TRACE(f.prefix);
    const auto lines = FileLines(q.outputFolder + "/" + f.prefix + "20051201_20051208.txt");
    ASSERT_FALSE(lines.empty()) << "the case finds nothing";
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(f.layout))) << lines[0];
    const bool eventTable = f.prefix.rfind("write_to_file/", 0) == 0;
    // buttons-1-and-4 writes the longitude files before its declination run.
    if (std::string(c.cliName) != "buttons-1-and-4") {
      EXPECT_EQ(lines.size(), eventTable ? EventTableRows(o).size() : DataOutputEvents(o).size());
    }
  }
}

// Every search names itself in the window's title with a caption of its
// own, and its listing starts with its first line, never an empty one.
TEST(CommandTableCases, EverySearchHasACaptionOfItsOwnAndAListingWithoutALeadingEmptyLine) {
  std::map<std::string, std::string> named;
  for (const CommandCase& c : Cases()) {
    if (!c.readsRange) continue;  // the natal reports
    Quenfar q = ProgramFor(c);
    const Result o = RunCommand(q, Command(c));
    ASSERT_TRUE(o.ok) << c.cliName << ": " << o.error;
    ASSERT_FALSE(o.text.empty()) << c.cliName;
    EXPECT_NE(o.text.substr(0, 2), "\r\n") << c.cliName;
    EXPECT_FALSE(o.caption.empty()) << c.cliName;
    const auto [other, fresh] = named.emplace(o.caption, c.cliName);
    EXPECT_TRUE(fresh) << c.cliName << " and " << other->second << ": " << o.caption;
  }
}

// An unreadable date the command reads stops it before it runs: the
// message names the box and its text, no file is written, and the refusal
// brings no listing, caption, mode or runs to show. A date it does not read
// does not matter.
TEST_P(CommandTable, AnUnreadableDateItReadsWritesAndShowsNothing) {
  const CommandCase& c = GetParam();
  for (const char* box : {"start date", "end date", "natal date"}) {
    SCOPED_TRACE(box);
    Quenfar q = ProgramFor(c);
    const std::string b = box;
    std::string& text = b == "start date" ? q.txtStartdate : b == "end date" ? q.txtEndDate : q.txtNatalDate;
    text = "31/31/2005";
    const Result o = RunCommand(q, Command(c));
    const bool reads = b == "natal date" ? c.readsNatal : c.readsRange;
    if (!reads) {
      EXPECT_TRUE(o.ok) << o.error;
      continue;
    }
    EXPECT_FALSE(o.ok);
    EXPECT_NE(o.error.find(box), std::string::npos) << o.error;
    EXPECT_NE(o.error.find("\"31/31/2005\""), std::string::npos) << o.error;
    EXPECT_EQ(WrittenFiles(q), std::set<std::string>{});
    EXPECT_FALSE(o.ran);
    EXPECT_FALSE(o.searched);
    EXPECT_EQ(o.text, "");
    EXPECT_EQ(o.caption, "");
    EXPECT_EQ(o.calcMode, CalcMode::kNone);
    EXPECT_TRUE(o.runs.empty());
    EXPECT_TRUE(o.files.empty());
  }
}

// Chiron's ephemeris ends at the start of 4650: from there its positions
// would read as 0 and give false events, and a search used to leave Chiron out
// of the whole range without failing. Every search now refuses the range
// before it starts, naming how far the library gives Chiron and the
// library's words; nothing is computed, listed or written. The library
// itself gives Chiron before that date and not at the end.
TEST_P(SearchCommand, ARangeBeyondABodysEphemerisIsRefusedBeforeTheSearch) {
  const CommandCase& c = GetParam();
  constexpr int16_t kChiron = 15;
  Quenfar q = ProgramFor(c);
  q.txtStartdate = "12/20/4649";
  q.txtEndDate = "01/05/4650";
  q.chkP1Planets[kChiron] = 1;
  if (!c.p2.empty()) q.chkP2Planets[kChiron] = 1;
  q.chkDoTransitTONatalToo = 1;
  const Result o = RunCommand(q, Command(c));
  ASSERT_FALSE(o.ok);
  EXPECT_NE(o.error.find("reaches beyond the ephemeris files: they give Chiron (body 15) only up to 12/31/4649 "
                         "(the library: the ephemeris library failed: Chiron's ephemeris is restricted"),
            std::string::npos)
      << o.error;
  EXPECT_TRUE(o.runs.empty());
  EXPECT_EQ(o.text, "");
  EXPECT_TRUE(o.files.empty());
  const std::string data = q.outputFolder + "/data_output";
  EXPECT_TRUE(!std::filesystem::exists(data) || std::filesystem::is_empty(data));
  Ephemeris e(ReadEphemerisSettings(q));
  EXPECT_TRUE(e.At(GetJulianDay(12, 31, 4649), kChiron, false, Coordinate::kLongitude).ok);
  EXPECT_FALSE(e.At(GetJulianDay(1, 5, 4650), kChiron, false, Coordinate::kLongitude).ok);
}

INSTANTIATE_TEST_SUITE_P(Commands, CommandTable, ::testing::ValuesIn(Cases()), CaseName);
INSTANTIATE_TEST_SUITE_P(Commands, SearchCommand, ::testing::ValuesIn(SearchCases()), CaseName);
