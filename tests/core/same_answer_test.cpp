// The same request gives the same bytes on every run and on any number of
// threads: every search command over a long range (a century for the slow
// bodies), once on one thread and twice each on two and three, with its
// listing, its data files and its events as JSON compared byte for byte.
// A position the library gives can differ in its last digits with what the
// thread asked it before; the searches hand out their work in units fixed by
// the request, each from a library asked nothing before, and this holds them
// to it.
//
// QUENFAR_SAME_ANSWER_SCALE (a fraction, default 1) shortens every range,
// for the slow builds of the sanitizers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "commands/commands.h"
#include "support/command_line_runs.h"

namespace {

using quenfar::testing::FileSet;

struct SameAnswerCase {
  const char* name;
  std::vector<std::string> args;  // without the range
  int years;                      // the range: this many years from 1 January of the first year
  int first = 1900;
};

const std::vector<SameAnswerCase>& Cases() {
  static const std::vector<SameAnswerCase> kCases = {
      {"aspectarian", {"aspectarian", "--p1", "Jupiter,Saturn,Uranus", "--p2", "Saturn,Uranus,Neptune,Pluto"}, 100},
      {"aspectarian_moon", {"aspectarian", "--p1", "Moon,Mercury", "--p2", "Sun,Venus,Mars", "--natal-too"}, 4},
      {"aspects_qk", {"aspects-qk", "--p1", "Sun,Mars", "--p2", "Jupiter,Saturn"}, 30},
      {"aspects_zv", {"aspects-zv", "--p1", "Sun,Moon", "--p2", "Sun,Moon", "--eclipse"}, 10},
      {"influence", {"influence", "--p1", "Mars,Jupiter", "--p2", "Saturn,Uranus,Pluto"}, 50},
      {"ingresses", {"ingresses", "--p1", "Mars,Jupiter,Saturn,Uranus,Neptune,Pluto,Chiron"}, 100},
      {"ingresses_zv", {"ingresses-zv", "--p1", "Sun,Mercury,Venus"}, 20},
      {"zodiac_degree", {"zodiac-degree", "--p1", "Jupiter,Saturn,Uranus", "--degree", "123.4567"}, 100},
      // Jupiter's stations of 12/21/1801 and 04/22/1802 were a second apart
      // from one run to the next, and two retrograde stations came in a row.
      {"direction_change", {"direction-change", "--p1", "Mars,Jupiter,Saturn,Uranus,Neptune,Pluto"}, 101, 1750},
      {"stations_qk", {"stations-qk", "--p1", "Mercury,Venus"}, 20},
      {"stations_zv", {"stations-zv", "--p1", "Jupiter,Chiron"}, 50},
      {"declination_aspects", {"declination-aspects", "--p1", "Mars,Jupiter", "--p2", "Saturn,Uranus,Neptune", "--aspects", "par,c.p"}, 100},
      {"declinations_zv", {"declinations-zv", "--p1", "Sun,Venus", "--p2", "Mars,Saturn", "--aspects", "par,c.p"}, 20},
      {"declination_zero_cross", {"declination-zero-cross", "--p1", "Mars,Jupiter,Saturn,Pluto"}, 100},
      {"max_declination", {"max-declination", "--p1", "Jupiter,Saturn,Uranus"}, 100},
      {"declination_30", {"declination-30", "--p1", "Mars,Jupiter", "--p2", "Saturn,Uranus"}, 100},
      {"buttons_1_and_4", {"buttons-1-and-4", "--p1", "Sun,Mars", "--p2", "Jupiter,Saturn", "--aspects", "000,090,180,par,c.p"}, 20},
      {"out_of_bounds", {"out-of-bounds", "--p1", "Mercury,Venus,Mars,Pluto"}, 100},
      {"lunations", {"lunations"}, 20},
      {"eclipses", {"eclipses"}, 100},
      {"void_of_course", {"void-of-course"}, 3},
      {"midpoints", {"midpoints", "--p1", "Sun,Mars", "--pairs", "Jupiter/Saturn,Uranus/Neptune", "--aspects", "000,090,180"}, 30},
  };
  return kCases;
}

void PrintTo(const SameAnswerCase& c, std::ostream* os) { *os << c.name; }

double Scale() {
  const char* scale = std::getenv("QUENFAR_SAME_ANSWER_SCALE");
  const double s = scale ? std::atof(scale) : 1.0;
  return s > 0 && s <= 1 ? s : 1.0;
}

FileSet Outputs(const SameAnswerCase& c, int threads) {
  const int years = std::max(1, static_cast<int>(c.years * Scale()));
  std::vector<std::string> args = c.args;
  for (const std::string& a : std::vector<std::string>{"--start", "01/01/" + std::to_string(c.first), "--end",
                                                     "12/31/" + std::to_string(c.first + years - 1), "--tz", "0"})
    args.push_back(a);
  return quenfar::testing::RunCommandLine(args, threads, true);
}

class SameAnswer : public ::testing::TestWithParam<SameAnswerCase> {};

TEST_P(SameAnswer, OnEveryRunAndThreadCount) {
  const SameAnswerCase& c = GetParam();
  const FileSet first = Outputs(c, 1);
  ASSERT_FALSE(first.empty()) << "unknown command in " << c.name;
  ASSERT_FALSE(first.at("events.jsonl").empty()) << c.name << " found nothing";
  for (int threads : {2, 3, 2, 3}) {
    const FileSet again = Outputs(c, threads);
    EXPECT_EQ(again.size(), first.size()) << c.name << " on " << threads << " threads";
    for (const auto& [name, bytes] : first) {
      const auto found = again.find(name);
      if (found == again.end()) {
        ADD_FAILURE() << c.name << " on " << threads << " threads: no " << name;
        continue;
      }
      EXPECT_TRUE(found->second == bytes) << c.name << " on " << threads << " threads: " << name << " differs at "
                                          << quenfar::testing::FirstDifference(bytes, found->second);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Commands, SameAnswer, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<SameAnswerCase>& p) { return std::string(p.param.name); });

// Every search command is in the table.
TEST(SameAnswerTable, CoversEverySearchCommand) {
  for (const auto* table : {&quenfar::Commands(), &quenfar::MoreSearchCommands()})
    for (const auto& command : *table) {
      const std::string name = command.cliName;
      if (name.rfind("natal-", 0) == 0) continue;  // a report of one moment, not a search
      bool covered = false;
      for (const auto& c : Cases()) covered = covered || c.args.front() == name;
      EXPECT_TRUE(covered) << name;
    }
}

}  // namespace
