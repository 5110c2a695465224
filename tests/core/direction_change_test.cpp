// Stations: the direction-change scan and its three commands, checked
// against longitude speeds asked of the library directly.
#include <gtest/gtest.h>
#include <swephexp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "commands/commands.h"
#include "base/number_text.h"
#include "astro/time_conversions.h"
#include "commands/scan_runs.h"
#include "output/data_output.h"
#include "output/event_views.h"
#include "search/direction/direction_change_scan.h"
#include "commands/direction_commands.h"
#include "support/ephemeris_check.h"
#include "form/form_request.h"
#include "support/test_program.h"

using namespace quenfar;
using namespace quenfar::testing;
namespace fs = std::filesystem;

namespace {

constexpr int16_t kMercury = 2, kVenus = 3, kMars = 4, kJupiter = 5, kEarth = 14, kChiron = 15;

int SignOfSpeed(double s) { return (s > 0) - (s < 0); }

// Start times of the 6-hour steps over [fromJd, toJd] at whose ends the
// body's speed differs in sign: an independent coarse count of stations.
std::vector<double> CoarseStationBrackets(int body, double fromJd, double toJd) {
  std::vector<double> brackets;
  const double step = 0.25;
  int before = SignOfSpeed(LibraryPositionAt(fromJd, body).speed);
  for (int i = 0; fromJd + (i + 1) * step <= toJd + 1e-9; ++i) {
    const double t = fromJd + i * step;
    const int after = SignOfSpeed(LibraryPositionAt(t + step, body).speed);
    if (after != before) brackets.push_back(t);
    before = after;
  }
  return brackets;
}

// One found station, read back through its event table cells and its data row.
struct Station {
  int16_t body;
  double jd;
  std::string label, mark, when;
};
std::vector<Station> FoundStations(const Result& r) {
  std::vector<Station> found;
  for (const Event* e : EventTableRows(r)) {
    const auto cells = EventTableCells(r, LastPass(r), *e);
    found.push_back({e->p1, e->jd, cells[2], std::get<std::string>(DataOutputRow(r, *e)[7]), cells[3]});
  }
  return found;
}

// The station scan as its commands run it.
Result Scan(const Quenfar& q) {
  Result r = quenfar::testing::ScanResult(q, Start_Calcs_Direction_Change, {CalcMode::kStations, 1, false}, true);
  EXPECT_FALSE(r.cancelled);
  return r;
}

size_t Rows(const Result& r) { return EventTableRows(r).size(); }

Quenfar ProgramWithBodies(std::initializer_list<int16_t> bodies, const char* start, const char* end) {
  Quenfar q = quenfar::testing::StartedProgram();
  q.chkP1Planets.fill(0);
  for (int16_t b : bodies) q.chkP1Planets[static_cast<size_t>(b)] = 1;
  q.txtStartdate = start;
  q.txtEndDate = end;
  q.txtTZ = "0";  // the range's days are then UT days, as the tests count them
  return q;
}

const char* SignAbbreviation(double lon) {
  static const char* kSigns[] = {"Ari", "Tau", "Gem", "Can", "Leo", "Vir", "Lib", "Sco", "Sag", "Cap", "Aqu", "Pis"};
  return kSigns[static_cast<int>(std::floor(lon / 30.0)) % 12];
}

std::string Fixed(double x, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, x);
  return text;
}

// "mm/dd/yyyy" of the UT calendar date of a Julian day.
std::string UsDate(double jd) {
  int y = 0, m = 0, d = 0;
  double h = 0;
  swe_revjul(jd, SE_GREG_CAL, &y, &m, &d, &h);
  char text[16];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d", m, d, y);
  return text;
}

std::set<std::string> FilesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

}  // namespace

// Every station found is the last whole second of the day's grid before the
// library's speed changes sign, labelled by the direction about to begin.
// Each station is the moment the library's speed changes sign: it has its
// old sign a second before and its new one a second after (the speed wavers
// by about 1e-9 degrees a day from moment to moment, which leaves the turn
// of a slow planet uncertain by a few hundredths of a second), and the
// label is the motion after it.
TEST(DirectionChangeScan, EachTimeIsTheMomentTheSpeedChangesSign) {
  Quenfar q = ProgramWithBodies({kMercury, kVenus, kMars, kJupiter, kChiron}, "01/01/2005", "12/31/2005");
  const Result r = Click(q, cmdChangeDirection_Click);
  ASSERT_TRUE(r.ok);
  const auto found = FoundStations(r);
  std::set<int16_t> bodiesSeen;
  for (const Station& s : found) {
    bodiesSeen.insert(s.body);
    const double before = LibraryPositionAt(s.jd - kSecond, s.body).speed;
    const double after = LibraryPositionAt(s.jd + kSecond, s.body).speed;
    EXPECT_NE(SignOfSpeed(before), SignOfSpeed(after)) << s.body << " " << s.when;
    EXPECT_LT(std::fabs(LibraryPositionAt(s.jd, s.body).speed), std::fabs(after - before) / 2) << s.body << " " << s.when;
    const bool turningRetrograde = after < 0;
    EXPECT_EQ(s.label, turningRetrograde ? "going Rx" : "going Dir");
    EXPECT_EQ(s.mark, turningRetrograde ? "R" : "D");
    EXPECT_EQ(s.when, LibraryMonthDayYearLocalTime(s.jd, Val(q.txtTZ)));
  }
  EXPECT_EQ(bodiesSeen, (std::set<int16_t>{kMercury, kVenus, kMars, kJupiter, kChiron}));
  for (size_t i = 1; i < found.size(); ++i) EXPECT_LE(found[i - 1].jd, found[i].jd) << "listing in time order";
  // Stations of one body alternate.
  std::map<int16_t, std::string> lastLabel;
  for (const Station& s : found) {
    if (lastLabel.count(s.body)) {
      EXPECT_NE(lastLabel[s.body], s.label) << s.body;
    }
    lastLabel[s.body] = s.label;
  }
}

TEST(DirectionChangeScan, FindsEveryStationOfMercuryInAYear) {
  for (const char* year : {"2005", "2012"}) {
    const std::string start = std::string("01/01/") + year, end = std::string("12/31/") + year;
    Quenfar q = ProgramWithBodies({kMercury}, start.c_str(), end.c_str());
    const Result r = Scan(q);
    const auto found = FoundStations(r);
    const auto brackets = CoarseStationBrackets(kMercury, r.startJd, r.endJd + 1.0);
    ASSERT_GE(brackets.size(), 5u) << year;
    ASSERT_EQ(found.size(), brackets.size()) << year;
    for (size_t i = 0; i < found.size(); ++i) {
      EXPECT_GE(found[i].jd, brackets[i] - kSecond) << year << " station " << i;
      EXPECT_LE(found[i].jd, brackets[i] + 0.25) << year << " station " << i;
    }
    EXPECT_EQ(DataOutputEvents(r).size(), Rows(r));
  }
}

// Over long ranges most days are passed over (no two stations of a body
// come within weeks of each other): every turn the library's speeds show,
// sampled every six hours, is still found, once and in its six hours, for
// the planets, Chiron and a minor planet.
TEST(DirectionChangeScan, FindsEveryStationOverLongRanges) {
  constexpr int16_t kSaturn = 6, kUranus = 7, kNeptune = 8, kPluto = 9, kCeres = 17;
  struct Case {
    std::vector<int16_t> bodies;
    const char* start;
    const char* end;
  };
  for (const Case& c : {Case{{kMercury, kVenus, kMars}, "01/01/1950", "12/31/1999"},
                        Case{{kJupiter, kSaturn, kUranus, kNeptune, kPluto, kChiron, kCeres}, "01/01/1900", "12/31/1999"}}) {
    Quenfar q = quenfar::testing::StartedProgram();
    q.chkP1Planets.fill(0);
    for (int16_t b : c.bodies) q.chkP1Planets[static_cast<size_t>(b)] = 1;
    q.txtStartdate = c.start;
    q.txtEndDate = c.end;
    q.txtTZ = "0";
    const Result r = Scan(q);
    const auto found = FoundStations(r);
    for (int16_t body : c.bodies) {
      std::vector<double> mine;
      for (const Station& s : found)
        if (s.body == body) mine.push_back(s.jd);
      std::sort(mine.begin(), mine.end());
      const auto brackets = CoarseStationBrackets(body, r.startJd, r.endJd + 1.0);
      ASSERT_GE(brackets.size(), 40u) << body;
      ASSERT_EQ(mine.size(), brackets.size()) << "body " << body << " from " << c.start;
      for (size_t i = 0; i < mine.size(); ++i) {
        EXPECT_GE(mine[i], brackets[i] - kSecond) << body << " station " << i;
        EXPECT_LE(mine[i], brackets[i] + 0.25 + kSecond) << body << " station " << i;
      }
    }
  }
}

// A station's moment is a function of the station alone: found in a
// century's run or in a run of ten days around it, it is the same to the
// bit (the library's speeds near a station differ in their last digits
// with what it was asked before, so each station is solved afresh).
TEST(DirectionChangeScan, AStationIsTheSameInAnyRange) {
  constexpr int16_t kSaturn = 6;
  Quenfar century = ProgramWithBodies({kJupiter, kSaturn}, "01/01/1750", "12/31/1849");
  const auto all = FoundStations(Scan(century));
  ASSERT_GT(all.size(), 300u);
  for (size_t i = 0; i < all.size(); i += 15) {
    const Station& s = all[i];
    const std::string from = UsDate(s.jd - 5.0), to = UsDate(s.jd + 5.0);
    Quenfar days = ProgramWithBodies({s.body}, from.c_str(), to.c_str());
    const auto around = FoundStations(Scan(days));
    ASSERT_EQ(around.size(), 1u) << s.when;
    EXPECT_EQ(around[0].jd, s.jd) << s.body << " " << s.when << " against " << around[0].when;
    EXPECT_EQ(around[0].when, s.when);
  }
}

TEST(DirectionChangeScan, SunAndMoonGiveNoRows) {
  Quenfar q = ProgramWithBodies({0, 1}, "01/01/2005", "12/31/2005");
  int progressCalls = 0;
  q.run.progress = [&](double) { ++progressCalls; };
  // The window refuses the command (they never turn); the command itself,
  // asked anyway, scans neither body.
  EXPECT_FALSE(Click(q, cmdChangeDirection_Click).ok);
  Request r = RequestOf(q);
  ForTransitToTransit(r);
  const Result o = cmdChangeDirection_Click(r, q.run);
  ASSERT_TRUE(o.ok);
  ASSERT_EQ(o.runs.size(), 1u);
  EXPECT_TRUE(o.runs[0].events.empty());
  EXPECT_EQ(o.text, "");
  EXPECT_EQ(progressCalls, 0) << "neither body is scanned";
}

TEST(DirectionChangeScan, EarthIsScannedOnlyWithTheP1HelioBoxTicked) {
  for (CheckValue helio : {CheckValue{0}, CheckValue{1}}) {
    Quenfar q = ProgramWithBodies({kEarth}, "12/01/2005", "12/31/2005");
    q.chkP1Planets_G_or_H = helio;
    std::vector<double> progress;
    q.run.progress = [&](double f) { progress.push_back(f); };
    const Result r = Click(q, cmdChangeDirection_Click);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(progress.empty(), helio == 0) << "helio " << helio;
    if (helio) {
      EXPECT_EQ(progress.back(), 1.0);
    }
    EXPECT_EQ(Rows(r), 0u) << "geocentric Earth never turns";
  }
}

// The day that begins at the end date is searched too; the day after is not.
TEST(DirectionChangeScan, StationInTheLastDayOfTheRangeIsFound) {
  Quenfar year = ProgramWithBodies({kMercury}, "01/01/2005", "12/31/2005");
  const auto all = FoundStations(Scan(year));
  ASSERT_FALSE(all.empty());
  for (const Station& s : {all.front(), all.back()}) {
    const double stationDay = std::floor(s.jd - 0.5) + 0.5;
    const std::string startText = UsDate(stationDay - 5.0);
    const std::string lastDay = UsDate(stationDay), dayBefore = UsDate(stationDay - 1.0);
    Quenfar q = ProgramWithBodies({kMercury}, startText.c_str(), lastDay.c_str());
    const Result r = Scan(q);
    ASSERT_EQ(Rows(r), 1u) << lastDay;
    EXPECT_DOUBLE_EQ(FoundStations(r)[0].jd, s.jd);
    EXPECT_NE(r.text.find(s.label), std::string::npos);

    Quenfar shorter = ProgramWithBodies({kMercury}, startText.c_str(), dayBefore.c_str());
    EXPECT_EQ(Rows(Scan(shorter)), 0u) << dayBefore;
  }
}

TEST(DirectionChangeScan, ListingLinesAreInTimeOrderAndDataRowsInBodyOrder) {
  Quenfar q = ProgramWithBodies({kMercury, kMars}, "09/01/2005", "12/31/2005");
  const Result r = Click(q, cmdChangeDirection_Click);
  ASSERT_TRUE(r.ok);
  const auto found = FoundStations(r);
  ASSERT_GE(found.size(), 3u);
  // The listing: one line per row, each ending in a line end.
  std::string expected;
  for (const Station& s : found)
    expected += q.chkP1PlanetsCaption[static_cast<size_t>(s.body)] + " " + s.when + " = " + s.label + "\r\n";
  EXPECT_EQ(r.resultsBox, 1);
  EXPECT_EQ(r.text, expected);
  // Mars turns retrograde on 1 October, before Mercury's November station:
  // the listing mixes the bodies, the data rows keep Mercury's rows first.
  bool marsBeforeMercury = false;
  for (size_t i = 1; i < found.size(); ++i)
    if (found[i - 1].body == kMars && found[i].body == kMercury) marsBeforeMercury = true;
  EXPECT_TRUE(marsBeforeMercury);
  const auto rows = DataOutputEvents(r);
  for (size_t i = 1; i < rows.size(); ++i) {
    EXPECT_LE(rows[i - 1]->p1, rows[i]->p1);
    if (rows[i - 1]->p1 == rows[i]->p1) {
      EXPECT_LT(rows[i - 1]->jd, rows[i]->jd);
    }
  }
}

// The three commands write their files in their layouts, one line per row in
// the order of the data-output array, every value checked against the library.
TEST(DirectionChangeCommands, FilesMatchTheirLayoutsForARealRange) {
  struct Expected {
    std::string iso, name, sign, mark, jd, lon, decl;
    int16_t body;
    int signNumber;
  };
  Quenfar q = ProgramWithBodies({kMercury, kMars}, "01/01/2005", "12/31/2005");
  ASSERT_TRUE(Click(q, cmdChangeDirection_Click).ok);
  ASSERT_TRUE(Click(q, cmdCalcStations_Click).ok);
  const Result last = Click(q, cmdCalcStations_ZV_Click);
  ASSERT_TRUE(last.ok);
  std::vector<Expected> rows;
  for (const Event* e : DataOutputEvents(last)) {
    const double jd = e->jd;
    const int16_t body = e->p1;
    const LibraryPosition d = LibraryPositionAt(jd, body);
    rows.push_back({LibraryIsoLocalTime(jd, Val(q.txtTZ)), body == kMercury ? "Mer" : "Mar", SignAbbreviation(d.longitude),
                    LibraryPositionAt(jd + kSecond, body).speed < 0 ? "R" : "D", Fixed(jd, 8), Fixed(d.longitude, 4), Fixed(d.declination, 4), body,
                    static_cast<int>(std::floor(d.longitude / 30.0)) + 1});
  }
  ASSERT_GE(rows.size(), 8u);
  const std::string folder = q.outputFolder + "/data_output/";
  auto linesOf = [&](const char* prefix) {
    const std::string path = folder + prefix + "20050101_20051231.txt";
    EXPECT_TRUE(fs::exists(path)) << path;
    auto lines = FileLines(path);
    EXPECT_EQ(lines.size(), rows.size()) << prefix;
    lines.resize(rows.size());
    return lines;
  };
  const auto generic = linesOf("direction_change_");
  const auto qk4 = linesOf("QK_aspects_4_");
  const auto yb = linesOf("YB_direction_change_");
  const auto stationsQk = linesOf("Stations_QK_");
  const auto stationsZv = linesOf("stations_ZV_");
  for (size_t i = 0; i < rows.size(); ++i) {
    const Expected& e = rows[i];
    const std::string body = std::to_string(e.body), sign = std::to_string(e.signNumber);
    const auto f = Fields(generic[i]);
    ASSERT_EQ(f.size(), 15u) << generic[i];
    EXPECT_EQ(f[0], e.jd);
    EXPECT_EQ(f[1], e.iso);
    EXPECT_EQ(f[2], body);
    EXPECT_EQ(f[3], sign);
    EXPECT_EQ(f[4] + f[5] + f[6], "");
    EXPECT_EQ(f[7], e.mark);
    EXPECT_EQ(f[8], "2");
    EXPECT_EQ(f[9], e.lon);
    EXPECT_EQ(f[10], e.decl);
    EXPECT_EQ(f[11] + f[12] + f[13] + f[14], "");
    EXPECT_EQ(qk4[i], e.iso + "," + e.name + "," + e.sign + ",going " + e.mark + ",,");
    EXPECT_EQ(yb[i], e.name + "," + body + "," + e.sign + "," + sign + "," + e.lon + "," + e.iso + ",going " + e.mark + ",");
    EXPECT_EQ(stationsQk[i], e.iso + "," + e.name + " -> " + e.mark);
    EXPECT_EQ(stationsZv[i], e.iso + "," + e.jd + "," + body + "," + sign + "," + e.mark + ",,,,3," + e.lon + ",,");
  }
}

TEST(DirectionChangeCommands, RangeWithoutStationsGivesEmptyFiles) {
  Quenfar q = ProgramWithBodies({kMercury, kJupiter}, "01/01/2005", "01/31/2005");
  ASSERT_TRUE(CoarseStationBrackets(kMercury, 2453371.5, 2453402.5).empty());
  ASSERT_TRUE(CoarseStationBrackets(kJupiter, 2453371.5, 2453402.5).empty());
  for (auto command : {cmdChangeDirection_Click, cmdCalcStations_Click, cmdCalcStations_ZV_Click}) {
    const Result o = Click(q, command);
    ASSERT_TRUE(o.ok);
    EXPECT_EQ(o.warnings, "");
    EXPECT_EQ(Rows(o), 0u);
    EXPECT_TRUE(DataOutputEvents(o).empty());
    EXPECT_EQ(o.resultsBox, 1);
    EXPECT_EQ(o.text, "");
  }
  const std::string folder = q.outputFolder + "/data_output/";
  EXPECT_EQ(FilesIn(folder), (std::set<std::string>{"direction_change_20050101_20050131.txt",
                                                    "QK_aspects_4_20050101_20050131.txt",
                                                    "YB_direction_change_20050101_20050131.txt",
                                                    "Stations_QK_20050101_20050131.txt",
                                                    "stations_ZV_20050101_20050131.txt"}));
  for (const auto& name : FilesIn(folder)) EXPECT_EQ(fs::file_size(folder + name), 0u) << name;
}

TEST(DirectionChangeCommands, SetTheirModesCaptionAndFocus) {
  // Each names itself in the window's title.
  const std::pair<CommandFunction, const char*> commands[] = {
      {cmdChangeDirection_Click, "v5.54 - Direction Change"},
      {cmdCalcStations_Click, "v5.54 - Direction Change for QK"},
      {cmdCalcStations_ZV_Click, "v5.54 - Direction Change for ZV"}};
  for (const auto& [command, caption] : commands) {
    Quenfar q = ProgramWithBodies({kMercury}, "12/01/2005", "12/31/2005");
    q.optNatal_Transit_Progressed = {true, false};
    q.chkIgnoreDups = 0;
    const Result r = Click(q, command);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.caption, caption);
    EXPECT_EQ(r.calcMode, CalcMode::kStations);
    EXPECT_EQ(r.resultsBox, 1);
    EXPECT_EQ(r.focusResults, 1);
    // The stations are searched transit to transit; the user's choice stays.
    EXPECT_EQ(q.optNatal_Transit_Progressed, (std::array<bool, 2>{true, false}));
    EXPECT_EQ(q.chkIgnoreDups, 0);
    EXPECT_EQ(Rows(r), 1u) << "Mercury turns direct in December 2005";
  }
}
