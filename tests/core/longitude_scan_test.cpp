// The longitude scan and its commands on real ranges, checked against the
// library's own positions at the found times.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <tuple>
#include <utility>

#include "commands/search_request.h"
#include "form/form_readers.h"
#include "base/number_text.h"
#include "form/settings_files.h"
#include "astro/aspect_catalogue.h"
#include "astro/ephemeris.h"
#include "astro/positions.h"
#include "astro/time_conversions.h"
#include "output/data_output.h"
#include "output/event_views.h"
#include "commands/longitude_commands.h"
#include "commands/scan_runs.h"
#include "search/common/search_inputs.h"
#include "search/common/search_run.h"
#include "search/longitude/longitude_scan.h"
#include "commands/commands.h"
#include "form/run_command.h"
#include "support/ephemeris_check.h"
#include "form/form_request.h"
#include "support/test_program.h"

using namespace quenfar;
using namespace quenfar::testing;

namespace {

// Every row of the event table is a root: the library's separation from the
// aspect at the row's exact time, in the frames of the two sets (the chart
// angles from the house computation at the place), is within what the given seconds of
// relative motion allow; the P2 side is the moving body, its natal position
// or the zodiac degree as the run has it. The time text is that time in the
// time zone by the library's calendar, and no event is listed twice. The
// form q is the one the result o was found from.
void ExpectRowsAreRoots(const Quenfar& q, const Result& o, double seconds = 1.0, Place place = ShippedPlace()) {
  const bool sidereal = q.chkUseSiderealZodiac != 0;
  const Frame p1Frame{.helio = q.chkP1Planets_G_or_H != 0, .sidereal = sidereal};
  const Frame p2Frame{.helio = q.chkP2Planets_G_or_H != 0, .sidereal = sidereal};
  std::map<std::tuple<int, int, int>, std::vector<double>> seen;
  const EventPass& pass = LastPass(o);
  const auto at = [&](int16_t body, double jd, Frame frame) {
    return body == kAscendant || body == kMidheaven ? LibraryAngleAt(jd, body, place, frame)
                                                    : LibraryBodyAt(body, jd, frame);
  };
  for (const Event* row : EventTableRows(o)) {
    const Event& e = *row;
    const double jd = e.jd;
    const LibraryPosition a = at(e.p1, jd, p1Frame);
    ASSERT_TRUE(a.ok) << a.error;
    double lon2 = 0, speed2 = 0;
    if (pass.pairMode == 0) {
      lon2 = std::stod(q.txtZodiacDegree);
    } else if (pass.natal) {
      lon2 = at(e.p2, o.natalJd, p2Frame).longitude;
    } else {
      const LibraryPosition b = at(e.p2, jd, p2Frame);
      lon2 = b.longitude;
      speed2 = b.speed;
    }
    const std::string when = EventTableCells(o, pass, e)[3];
    const double error = std::fabs(AspectError(a.longitude, lon2, AspectAngle(q.chkAspectsCaption, e.slot)));
    const double perSecond = std::fabs(a.speed - speed2) / 86400.0;
    EXPECT_LE(error, perSecond * seconds + 1e-7) << when << " p1 " << e.p1 << " p2 " << e.p2 << " slot " << e.slot;
    EXPECT_EQ(when, LibraryMonthDayYearLocalTime(jd, Val(q.txtTZ)));
    auto& times = seen[{e.p1, e.slot, e.p2}];
    for (double other : times) EXPECT_GT(std::fabs(other - jd), 1.0 / 1440.0) << "listed twice: " << when;
    times.push_back(jd);
  }
}

size_t EventCount(const Result& o) { return EventTableRows(o).size(); }

}  // namespace

TEST(LongitudeScan, MoonToVenusInDecember2005) {
  Quenfar q = StartedProgram();
  TickOnly(q.chkP1Planets, {1});
  TickOnly(q.chkP2Planets, {3});
  const Result o = Click(q, cmdAspectarian_Click);
  ASSERT_TRUE(o.ok) << o.error;
  // Per turn of the Moon against Venus: conjunction and opposition once, the
  // other four default aspects on both sides; December holds about one turn.
  const auto rows = EventTableRows(o);
  EXPECT_GE(rows.size(), 9u);
  EXPECT_LE(rows.size(), 13u);
  ExpectRowsAreRoots(q, o);
  // Sorted by time.
  for (size_t r = 1; r < rows.size(); ++r) EXPECT_LE(rows[r - 1]->jd, rows[r]->jd);
  EXPECT_EQ(o.caption, "v5.54 - Longitude Aspectarian");
  EXPECT_EQ(o.resultsBox, 1);
  EXPECT_EQ(o.text.rfind("Transit to Transit Aspects\r\n", 0), 0u);
  // The data files of the command: the generic one has a line per event.
  const auto lines = Lines(FileText(q.outputFolder + "/data_output/longitude_aspects_20051201_20051231.txt"));
  EXPECT_EQ(lines.size(), rows.size());
  for (const auto& name : {"QK_aspects_", "QK_aspects_2_", "QK_aspects_3_"})
    EXPECT_EQ(Lines(FileText(q.outputFolder + "/data_output/" + name + "20051201_20051231.txt")).size(), lines.size());
}

// A year of aspects: every row a root in the sets' frames, listed once. Sun
// and Pluto, whose slow relative motion makes a second's error small, lie
// within half a second.
TEST(LongitudeScan, AYearOfAspectsAreRootsListedOnce) {
  struct Case {
    std::vector<int> p1, p2;
    CheckValue helio1, helio2, sidereal;
    const char* timeZone;
    size_t atLeast;
    double seconds;
  } cases[] = {
      {{0, 2, 4, 9}, {0, 2, 4, 5, 9}, 0, 0, 0, "-5.5", 40, 1.0},
      {{0}, {9}, 0, 0, 0, "8", 5, 0.5},
      {{2, 3, 4, 14}, {0, 5, 6}, 1, 0, 0, "0", 40, 1.0},  // heliocentric P1 (Earth among them)
      {{0, 2, 4}, {3, 5, 14}, 0, 1, 1, "3", 40, 1.0},     // heliocentric P2, sidereal
      {{0, 1}, {4, 5}, 0, 0, 1, "8", 40, 1.0},            // sidereal, the Moon's steps
  };
  for (const Case& c : cases) {
    Quenfar q = StartedProgram();
    q.txtStartdate = "01/01/2005";
    q.txtEndDate = "12/31/2005";
    q.txtTZ = c.timeZone;
    q.chkP1Planets_G_or_H = c.helio1;
    q.chkP2Planets_G_or_H = c.helio2;
    q.chkUseSiderealZodiac = c.sidereal;
    q.chkP1Planets.fill(0);
    q.chkP2Planets.fill(0);
    for (int b : c.p1) q.chkP1Planets[static_cast<size_t>(b)] = 1;
    for (int b : c.p2) q.chkP2Planets[static_cast<size_t>(b)] = 1;
    const Result o = Click(q, cmdAspectarian_Click);
    ASSERT_TRUE(o.ok);
    EXPECT_GT(EventCount(o), c.atLeast);
    ExpectRowsAreRoots(q, o, c.seconds);
  }
}

// A run with a heliocentric P1 set and "To file?" ticked, read back from its
// files: each data row holds the aspect's code, the signs in the sets'
// frames, and the geocentric positions and speeds; the event table's text
// file holds each event of the run by time with P1's own longitude, speed
// and sign. Every value against the library at the event's time.
TEST(LongitudeScan, DataRowsAndTheEventTableFileOfARealRun) {
  Quenfar q = StartedProgram();
  q.txtStartdate = "01/01/2005";
  q.txtEndDate = "03/31/2005";
  q.txtTZ = "0";
  q.chkP1Planets_G_or_H = 1;
  q.chkWriteToFile = 1;
  TickOnly(q.chkP1Planets, {2, 3});
  TickOnly(q.chkP2Planets, {4, 5});
  TickAspects(q, {0, 5, 7, 9, 12, 14});  // 000 060 090 120 150 180
  const Result o = Click(q, cmdAspectarian_Click);
  ASSERT_TRUE(o.ok);
  const auto events = DataOutputEvents(o);
  ASSERT_GT(events.size(), 5u);

  // The data-output codes of the ticked angles.
  const std::map<int, std::string> codeOfAngle = {{0, "1"}, {60, "2"}, {90, "3"}, {120, "4"}, {150, "9"}, {180, "5"}};
  const auto rows = FileLines(q.outputFolder + "/data_output/longitude_aspects_20050101_20050331.txt");
  ASSERT_EQ(rows.size(), events.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i]);
    const auto f = Fields(rows[i]);
    ASSERT_EQ(f.size(), 15u);
    const double jd = events[i]->jd;
    EXPECT_NEAR(std::stod(f[0]), jd, 6e-9);  // eight decimals
    EXPECT_EQ(f[1], LibraryIsoLocalTime(jd, 0));
    const int p1 = std::stoi(f[2]), p2 = std::stoi(f[5]);
    const LibraryPosition a = LibraryPositionAt(jd, p1, {.helio = true}), b = LibraryPositionAt(jd, p2);
    EXPECT_EQ(std::stoi(f[3]), static_cast<int>(a.longitude / 30) + 1);
    const long angle = std::lround(AngularDistance(a.longitude, b.longitude));
    ASSERT_TRUE(codeOfAngle.count(static_cast<int>(angle))) << angle;
    EXPECT_EQ(f[4], codeOfAngle.at(static_cast<int>(angle)));
    EXPECT_EQ(std::stoi(f[6]), static_cast<int>(b.longitude / 30) + 1);
    EXPECT_EQ(f[7], "");
    EXPECT_EQ(f[8], "1");
    const LibraryPosition g1 = LibraryPositionAt(jd, p1);  // geocentric whatever the frame
    EXPECT_NEAR(std::stod(f[9]), g1.longitude, 0.5e-4);
    EXPECT_NEAR(std::stod(f[10]), g1.declination, 0.5e-4);
    EXPECT_NEAR(std::stod(f[11]), b.longitude, 0.5e-4);
    EXPECT_NEAR(std::stod(f[12]), b.declination, 1e-9);
    EXPECT_NEAR(std::stod(f[13]), g1.speed, 1e-9);
    EXPECT_NEAR(std::stod(f[14]), b.speed, 0.5e-4);
  }

  const auto table = EventTableRows(o);
  const auto lines = FileLines(q.outputFolder + "/write_to_file/planet_ingress_2_20050101_20050331.txt");
  ASSERT_EQ(lines.size(), table.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    const auto f = Fields(lines[i]);
    ASSERT_EQ(f.size(), 6u);
    const double jd = table[i]->jd;
    EXPECT_NEAR(std::stod(f[0]), jd, 6e-9);  // eight decimals
    EXPECT_EQ(f[1], LibraryIsoLocalTime(jd, 0));
    const LibraryPosition a = LibraryPositionAt(jd, std::stoi(f[2]), {.helio = true});
    EXPECT_TRUE(std::regex_match(f[3], std::regex("\\d{3}\\.\\d{4}")));
    EXPECT_NEAR(std::stod(f[3]), a.longitude, 0.5e-4);
    EXPECT_TRUE(std::regex_match(f[4], std::regex("-?\\d{2}\\.\\d{4}")));
    EXPECT_NEAR(std::stod(f[4]), a.speed, 0.5e-4);
    EXPECT_EQ(f[5].size(), 2u);
    EXPECT_EQ(std::stoi(f[5]), static_cast<int>(a.longitude / 30) + 1);
  }
}

TEST(LongitudeScan, IngressesOfTheSunInAYear) {
  Quenfar q = StartedProgram();
  q.txtStartdate = "01/01/2005";
  q.txtEndDate = "12/31/2005";
  TickOnly(q.chkP1Planets, {0});
  q.chkAspects[4] = 1;  // 045: the user's tick comes back afterwards
  const auto before = q.chkAspects;
  // The command searches against 0 degrees with the transit option of its
  // own; the user's degree, option and "Ignore duplicates" come back.
  q.txtZodiacDegree = "179.5";
  q.optNatal_Transit_Progressed = {true, false};
  q.chkIgnoreDups = 0;
  const Result o = RunCommand(q, *FindCommand("ingresses"));
  ASSERT_TRUE(o.ok);
  EXPECT_EQ(EventCount(o), 12u);
  std::set<int> signs;
  for (const Event* e : DataOutputEvents(o)) {
    const LibraryPosition sun = LibraryPositionAt(e->jd, 0);
    const double toBoundary = std::fabs(std::remainder(sun.longitude, 30.0));
    EXPECT_LT(toBoundary, sun.speed / 86400.0 + 1e-7);
    signs.insert(static_cast<int>(CellNumber(DataOutputRow(o, *e)[3])));
  }
  EXPECT_EQ(signs.size(), 12u);  // kind-3 rows name the sign entered, each once
  EXPECT_EQ(q.chkAspects, before);
  EXPECT_EQ(q.txtZodiacDegree, "179.5");
  EXPECT_EQ(q.optNatal_Transit_Progressed, (std::array<bool, 2>{true, false}));
  EXPECT_EQ(q.chkIgnoreDups, 0);
  EXPECT_EQ(o.resultsBox, 0);
  EXPECT_FALSE(o.text.empty());
  EXPECT_EQ(Lines(FileText(q.outputFolder + "/data_output/planet_ingress_20050101_20051231.txt")).size(), 12u);
}

// The sign an ingress names is the sign entered, in the scan's frame: the
// library's sign a minute after the event, whichever side of the sign's edge
// the solve stopped at, forward and retrograde (Mercury and Mars back over a
// sign's edge), geocentric, heliocentric and sidereal. The data row, the
// event table's sign column and its text file all name it.
TEST(LongitudeScan, AnIngressNamesTheSignEntered) {
  struct Case {
    CheckValue helio, sidereal;
  } cases[] = {{0, 0}, {1, 0}, {0, 1}};
  for (const Case& c : cases) {
    Quenfar q = StartedProgram();
    q.txtStartdate = "01/01/2004";
    q.txtEndDate = "12/31/2006";
    q.chkP1Planets_G_or_H = c.helio;
    q.chkUseSiderealZodiac = c.sidereal;
    q.chkWriteToFile = 1;
    TickOnly(q.chkP1Planets, {1, 2, 4});  // Moon, Mercury, Mars
    if (c.helio) TickOnly(q.chkP1Planets, {2, 4});
    const Result o = Click(q, cmdLongitudeIngresses_Click);
    ASSERT_TRUE(o.ok);
    const Frame frame{.helio = c.helio != 0, .sidereal = c.sidereal != 0};
    int backward = 0, belowEdge = 0;
    for (const Event* e : EventTableRows(o)) {
      const LibraryPosition later = LibraryPositionAt(e->jd + 60.0 / 86400.0, e->p1, frame);
      const int entered = static_cast<int>(std::floor(later.longitude / 30.0)) + 1;
      EXPECT_EQ(e->signAfter, entered) << e->p1 << " at " << e->jd;
      EXPECT_EQ(CellNumber(DataOutputRow(o, *e)[3]), entered);
      EXPECT_EQ(EventTableCells(o, LastPass(o), *e)[12], std::to_string(entered));
      if (later.speed < 0) ++backward;
      if (std::fmod(e->lon1, 30.0) > 15.0 && later.speed > 0) ++belowEdge;  // the solve stopped short of the edge
    }
    if (!c.helio) {
      EXPECT_GT(backward, 2);  // seen from the Sun nothing goes back
    }
    EXPECT_GT(belowEdge, 2);
    // The event table's file: the sign in its last column.
    const auto lines = FileLines(q.outputFolder + "/write_to_file/planet_ingress_2_20040101_20061231.txt");
    const auto rows = EventTableRows(o);
    ASSERT_EQ(lines.size(), rows.size());
    for (size_t r = 0; r < rows.size(); ++r) {
      const auto f = Fields(lines[r]);
      ASSERT_EQ(f.size(), 6u);
      EXPECT_EQ(std::stoi(f[5]), rows[r]->signAfter) << lines[r];
    }
  }
}

TEST(LongitudeScan, IngressCommandTicksOnlyMultiplesOf30) {
  Quenfar q = StartedProgram();
  q.txtUserDefinedAngle = "210";
  TickOnly(q.chkP1Planets, {2});
  const Result o = Click(q, cmdLongitudeIngresses_Click);
  ASSERT_TRUE(o.ok);
  std::set<int> slots;
  for (const Event* e : EventTableRows(o)) slots.insert(e->slot);
  for (int k : slots) EXPECT_TRUE(k == 0 || k == 1 || k == 5 || k == 7 || k == 9 || k == 12 || k == 14 || k == 15) << k;
}

TEST(LongitudeScan, SunPassesTheDefaultZodiacDegreeInSeptember) {
  for (const char* year : {"2005", "2006"}) {
    Quenfar q = StartedProgram();
    q.txtStartdate = std::string("01/01/") + year;
    q.txtEndDate = std::string("12/31/") + year;
    TickOnly(q.chkP1Planets, {0});
    TickAspects(q, {0});
    const Result o = Click(q, cmdCalculate_T_to_Point_Click);
    ASSERT_TRUE(o.ok);
    ASSERT_EQ(EventCount(o), 1u);
    const int y = std::stoi(year);
    EXPECT_NEAR(EventTableRows(o)[0]->jd, GetJulianDay(9, 22, static_cast<int16_t>(y)) + 0.5, 1.0);
    ExpectRowsAreRoots(q, o);
    EXPECT_EQ(o.resultsBox, 0);
    EXPECT_NE(o.text.find("179.331"), std::string::npos);
  }
}

TEST(LongitudeScan, TransitToNatalPositions) {
  Quenfar q = StartedProgram();
  TickOnly(q.chkP1Planets, {1});
  TickOnly(q.chkP2Planets, {0, 3});
  SelectTransitOption(q, 0);
  const Result o = quenfar::testing::LongitudeScanResult(q, CalcMode::kAspects, 1);
  ASSERT_FALSE(o.cancelled);
  ASSERT_GT(EventCount(o), 10u);
  ExpectRowsAreRoots(q, o);
  // The data rows hold the P2 body's moving position, not its natal one.
  const DataRow d = DataOutputRow(o, *DataOutputEvents(o)[0]);
  const int p2 = static_cast<int>(CellNumber(d[5]));
  EXPECT_NEAR(CellNumber(d[11]), LibraryPositionAt(CellNumber(d[0]), p2).longitude, 1e-6);
}

TEST(LongitudeScan, TransitToNatalTooPutsBothRunsInOneDataFile) {
  Quenfar q = StartedProgram();
  TickOnly(q.chkP1Planets, {1});
  TickOnly(q.chkP2Planets, {3});
  const Result transit = Click(q, cmdAspectarian_Click);
  ASSERT_TRUE(transit.ok);
  const size_t transitRows = DataOutputEvents(transit).size();
  q.chkDoTransitTONatalToo = 1;
  const Result o = Click(q, cmdAspectarian_Click);
  ASSERT_TRUE(o.ok);
  const size_t natalRows = EventCount(o);  // the table holds the last run
  EXPECT_EQ(DataOutputEvents(o).size(), transitRows + natalRows);
  const auto lines = Lines(FileText(q.outputFolder + "/data_output/longitude_aspects_20051201_20051231.txt"));
  EXPECT_EQ(lines.size(), transitRows + natalRows);
  EXPECT_EQ(o.resultsBox, 1);
  const std::string& box = o.text;
  const size_t natalHeading = box.find("Transit to Natal Aspects");
  ASSERT_NE(natalHeading, std::string::npos);
  EXPECT_EQ(box.rfind("Transit to Transit Aspects", 0), 0u);
  // The second run was the command's own: the user's transit choice stays.
  const Quenfar fresh = StartedProgram();
  EXPECT_EQ(q.optNatal_Transit_Progressed, fresh.optNatal_Transit_Progressed);
  EXPECT_EQ(q.chkIgnoreDups, fresh.chkIgnoreDups);
}

TEST(LongitudeScanPairs, FiltersOfTheTwoSets) {
  Quenfar q = StartedProgram();
  int16_t pairMode = 1;
  auto pairs = [&] {
    const SearchInputs in = quenfar::testing::SearchInputsOfForm(q, CalcMode::kAspects, pairMode);
    Ephemeris ephemeris(*in.ephemeris);
    BodyNotes notes;
    return LongitudeScanPairs(in, ephemeris, &notes);
  };
  using P = std::pair<int16_t, int16_t>;

  TickOnly(q.chkP1Planets, {4, 14});
  TickOnly(q.chkP2Planets, {4, 14});
  EXPECT_EQ(pairs(), (std::vector<P>{}));  // Mars with itself, Earth geocentric
  q.chkP2Planets_G_or_H = 1;
  EXPECT_EQ(pairs(), (std::vector<P>{{4, 4}, {4, 14}}));  // geocentric Mars to heliocentric Mars and Earth
  q.chkP1Planets_G_or_H = 1;
  q.chkP2Planets_G_or_H = 0;
  TickOnly(q.chkP1Planets, {0, 1, 10, 11, 12, 13, 3});
  TickOnly(q.chkP2Planets, {4});
  EXPECT_EQ(pairs(), (std::vector<P>{{3, 4}}));  // no Sun, Moon, nodes or Liliths heliocentrically

  q.chkP1Planets_G_or_H = 0;
  TickOnly(q.chkP1Planets, {3, 4});
  TickOnly(q.chkP2Planets, {3, 4});
  q.chkIgnoreDups = 1;
  q.chk_1_tr_to_other_tr_planets = 0;
  EXPECT_EQ(pairs(), (std::vector<P>{{3, 4}}));
  q.chk_1_tr_to_other_tr_planets = 1;
  EXPECT_EQ(pairs(), (std::vector<P>{{3, 4}, {4, 3}}));

  SelectTransitOption(q, 0);  // to natal: a body meets its own natal place
  q.chkIgnoreDups = 0;
  EXPECT_EQ(pairs(), (std::vector<P>{{3, 3}, {3, 4}, {4, 3}, {4, 4}}));

  pairMode = 0;  // fixed degree: one pass per P1 body, no P2 tests
  TickOnly(q.chkP2Planets, {});
  EXPECT_EQ(pairs(), (std::vector<P>{{3, 0}, {4, 0}}));
}

TEST(LongitudeScanSteps, StepSizes) {
  EXPECT_DOUBLE_EQ(PairScanStep(0, 2), 1.0);
  EXPECT_DOUBLE_EQ(PairScanStep(1, 2), 0.3333333 / 4.0);
  EXPECT_DOUBLE_EQ(PairScanStep(1, 37), 1.0 / 72.0);
  EXPECT_DOUBLE_EQ(PairScanStep(38, 5), 1.0 / 72.0);
}

// The range is the one typed, in the run's time zone: from 00:00 of the
// start date to 24:00 of the end date, local time. A transit a moment before
// the end date's 24:00 is found, one a moment after it is not (the last step
// reaches past the end), with one-day steps and with the Moon's; a start
// after the end date searches nothing.
TEST(LongitudeScanSteps, WhichDaysTheStepsCover) {
  const double d = GetJulianDay(12, 1, 2005);
  struct Case {
    int body;
    const char *start, *end, *zone;
    double transitAt;  // days after 1 December 2005, 0 h UT
    bool found;
  } cases[] = {
      {0, "12/01/2005", "12/01/2005", "0", 0.5, true},     {0, "12/01/2005", "12/01/2005", "0", 0.999, true},
      {0, "12/01/2005", "12/01/2005", "0", 1.001, false},  {0, "12/01/2005", "12/01/2005", "0", 1.5, false},
      {0, "12/02/2005", "12/02/2005", "0", 0.999, false},  {1, "12/01/2005", "12/01/2005", "0", 0.999, true},
      {1, "12/01/2005", "12/01/2005", "0", 1.001, false},  {1, "12/02/2005", "12/01/2005", "0", 1.5, false},
      {0, "12/01/2005", "12/01/2005", "5", 1.2, true},     // 23:48 local, five hours west
      {0, "12/01/2005", "12/01/2005", "5", 0.2, false},    // 23:48 local on 30 November
      {1, "12/01/2005", "12/01/2005", "-5.5", 0.78, false},  // 00:13 local on 2 December
      {1, "12/01/2005", "12/01/2005", "-5.5", 0.75, true},   // 23:30 local
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.body) + " " + c.start + " " + c.end + " " + c.zone + " " +
                 std::to_string(c.transitAt));
    Quenfar q = StartedProgram();
    q.txtStartdate = c.start;
    q.txtEndDate = c.end;
    q.txtTZ = c.zone;
    TickOnly(q.chkP1Planets, {c.body});
    TickAspects(q, {0});
    q.txtZodiacDegree = GeneralNumberText(LibraryPositionAt(d + c.transitAt, c.body).longitude);
    // The command itself, on a range the window would refuse too.
    const Result o = cmdCalculate_T_to_Point_Click(RequestOf(q), q.run);
    ASSERT_TRUE(o.ok);
    ASSERT_EQ(o.runs.size(), 1u);
    ASSERT_EQ(o.runs[0].events.size(), c.found ? 1u : 0u);
    if (c.found) {
      EXPECT_NEAR(o.runs[0].events[0].jd, d + c.transitAt, 1e-4);
    }
  }
}

// The chart angles turn once a day: in twenty-minute steps each meets the
// Sun and its opposite point once a day, at the times the library's house
// computation gives, tropical and sidereal.
TEST(LongitudeScan, TheAnglesAreScannedInTwentyMinuteSteps) {
  for (CheckValue sidereal : {CheckValue{0}, CheckValue{1}}) {
    Quenfar q = StartedProgram();
    q.txtStartdate = q.txtEndDate = "12/01/2005";
    q.chkUseSiderealZodiac = sidereal;
    TickOnly(q.chkP1Planets, {37, 38});
    TickOnly(q.chkP2Planets, {0});
    TickAspects(q, {0, 14});
    const Result o = Click(q, cmdAspectarian_Click);
    ASSERT_TRUE(o.ok);
    EXPECT_DOUBLE_EQ(PairScanStep(37, 0), 1.0 / 72.0);
    EXPECT_GE(EventCount(o), 4u);
    EXPECT_LE(EventCount(o), 10u);
    ExpectRowsAreRoots(q, o);
  }
}

// With the place file set to Delhi both angles are Delhi's: every aspect of
// the Ascendant and of the Midheaven to the Sun and the Moon is a root of
// the library's angles there, and the Midheaven's are far from exact at
// New York, where it used to be taken whatever the file said.
TEST(LongitudeScan, BothAnglesAtThePlaceOfThePlaceFile) {
  Quenfar q = StartedProgram();
  q.programFolder = MakeTempFolder();
  std::ofstream(q.programFolder + "/set_geographic_lng_lat.txt") << "77.2090\r\n28.6139\r\n";
  const Place delhi{77.2090, 28.6139};
  q.txtStartdate = "12/01/2005";
  q.txtEndDate = "12/03/2005";
  TickOnly(q.chkP1Planets, {37, 38});
  TickOnly(q.chkP2Planets, {0, 1});
  TickAspects(q, {0, 7, 14});  // 000, 090, 180
  const Result o = Click(q, cmdAspectarian_Click);
  ASSERT_TRUE(o.ok);
  EXPECT_TRUE(o.unavailableBodies.empty());
  size_t midheaven = 0;
  for (const Event* e : EventTableRows(o)) {
    if (e->p1 != kMidheaven) continue;
    ++midheaven;
    // An aspect at Delhi's time is far from exact at New York's.
    const LibraryPosition newYork = LibraryAngleAt(e->jd, kMidheaven, ShippedPlace());
    const LibraryPosition partner = LibraryBodyAt(e->p2, e->jd);
    EXPECT_GT(std::fabs(AspectError(newYork.longitude, partner.longitude, AspectAngle(q.chkAspectsCaption, e->slot))), 1.0);
  }
  EXPECT_GE(midheaven, 8u);
  ExpectRowsAreRoots(q, o, 1.0, delhi);
}

TEST(LongitudeScan, AnAngleBeyondSinglePrecisionFindsNothing) {
  // A custom angle of 1e40 is infinite in single precision: every separation
  // is infinite and no step holds a root (the solver's own answer to such
  // values is checked with the separation). The command refuses the angle
  // before it searches; the scan, given it, finds nothing.
  Quenfar q = StartedProgram();
  q.txtUserDefinedAngle = "1" + std::string(40, '0');
  TickOnly(q.chkP1Planets, {0});
  TickOnly(q.chkP2Planets, {4});
  TickAspects(q, {kCustomSlot});
  EXPECT_TRUE(std::isinf(AspectAngle(RequestOf(q).slotCaptions, kCustomSlot)));
  const Result o = LongitudeScanResult(q, CalcMode::kAspects, 1);
  ASSERT_TRUE(o.ok);
  EXPECT_FALSE(o.cancelled);
  EXPECT_EQ(EventCount(o), 0u);
  const Result refused = Click(q, cmdAspectarian_Click);
  EXPECT_FALSE(refused.ok);
  EXPECT_NE(refused.error.find("The aspect slot 15 (the custom angle) has no angle"), std::string::npos) << refused.error;
}

// A walk the library stopped part-way keeps what it found before the step
// where it failed; its notes become failures from that step, the earliest of
// the walks with the same body and reason; and the note names the moment.
TEST(WalkFailures, WhatWasFoundBeforeTheFailureIsKept) {
  auto at = [](double jd) {
    Event e;
    e.jd = jd;
    return e;
  };
  SearchRun run;
  const BodyNotes damaged = {{1, "the ephemeris library failed: Ephemeris file semo_18.se1 is damaged"}};
  KeepWalk(std::vector<Event>{at(10), at(20), at(30.5)}, damaged, true, 30.0, run);
  KeepWalk(std::vector<Event>{at(5), at(28)}, damaged, true, 29.0, run);
  KeepWalk(std::vector<Event>{at(40)}, BodyNotes{{7, "no heliocentric position"}}, false, 0.0, run);
  std::vector<double> kept;
  for (const Event& e : run.pass.events) kept.push_back(e.jd);
  EXPECT_EQ(kept, (std::vector<double>{10, 20, 5, 28, 40}));
  ASSERT_EQ(run.failedFrom.size(), 1u);
  EXPECT_EQ(run.failedFrom.begin()->second, 29.0);
  EXPECT_EQ(run.notes, (BodyNotes{{7, "no heliocentric position"}}));

  Quenfar q = StartedProgram();
  q.txtTZ = "0";
  std::set<std::pair<int16_t, std::string>> unavailable;
  unavailable.insert({1, PartWayReason(q.dateStyle(), ZoneOfText(q.txtTZ), damaged.begin()->second, 2453430.5)});  // 03/01/2005 0 h UT
  EXPECT_TRUE(LibraryFailedInRange(unavailable));
  EXPECT_NE(UnavailableBodiesMessage(unavailable, q.chkP1PlanetsCaption).find("is damaged (from 03/01/2005 00:00:00 on; what was found before it is listed)."),
            std::string::npos)
      << UnavailableBodiesMessage(unavailable, q.chkP1PlanetsCaption);
  unavailable = {{20, "SwissEph file 'se09499s.se1' not found in the ephemeris folders"}};
  EXPECT_FALSE(LibraryFailedInRange(unavailable));  // a file that is not installed is a note
}

// The span of the ephemeris files, as the library gives a body: the range
// check finds where the files end, inside the range, where the library still
// gives the body, and the library does not give it at the range's end.
TEST(WalkFailures, CoverageEndsWhereTheLibraryStopsGiving) {
  Quenfar q = StartedProgram();
  Ephemeris e(ReadEphemerisSettings(q));
  const double from = GetJulianDay(12, 1, 5399), to = GetJulianDay(2, 28, 5400);
  const Coverage c = CoverageOf(e, 1, false, from, to);
  ASSERT_FALSE(c.whole);
  EXPECT_TRUE(std::isnan(c.givenAgainFrom));
  EXPECT_GT(c.givenUntil, from);
  EXPECT_LT(c.givenUntil, to);
  EXPECT_TRUE(e.At(c.givenUntil, 1, false, Coordinate::kLongitude).ok);
  EXPECT_FALSE(e.At(to, 1, false, Coordinate::kLongitude).ok);
  EXPECT_NE(c.reason.find("_54.se1' not found"), std::string::npos) << c.reason;
  EXPECT_TRUE(CoverageOf(e, 1, false, GetJulianDay(1, 1, 2005), GetJulianDay(12, 31, 2005)).whole);
}
