// The longitude scan and its commands on real ranges, checked against the
// library's own positions at the found times.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <tuple>

#include "base/number_text.h"
#include "app/settings_files.h"
#include "astro/aspect_catalogue.h"
#include "astro/swe_gateway.h"
#include "astro/time_conversions.h"
#include "output/data_output.h"
#include "commands/longitude_commands.h"
#include "search/longitude/longitude_scan.h"
#include "commands/commands.h"
#include "search/common/secant_solver.h"
#include "support/ephemeris_check.h"
#include "support/test_program.h"

using namespace quenfar;
using namespace quenfar::testing;

namespace {

// Every row of the event table is a root: the library's separation from the
// aspect at the row's exact time is within what one second of relative
// motion allows, the time text is that time in the time zone, and no event
// is listed twice.
void ExpectRowsAreRoots(Quenfar& q, double p2FixedLon = NAN, const double* natal = nullptr) {
  std::map<std::tuple<std::string, std::string, std::string>, std::vector<double>> seen;
  for (int32_t r = 1; r <= q.eventRowCount; ++r) {
    const EventRow& row = q.eventTable[static_cast<size_t>(r)];
    const double jd = Val(row[13]);
    const int p1 = static_cast<int>(Val(row[0]));
    const int p2 = static_cast<int>(Val(row[2]));
    const double angle = AspectAngle(q, static_cast<int16_t>(Val(row[1])));
    const LibraryPosition a = LibraryPositionAt(jd, p1);
    double lon2 = p2FixedLon, speed2 = 0;
    if (std::isnan(p2FixedLon)) {
      if (natal) {
        lon2 = natal[p2];
      } else {
        const LibraryPosition b = LibraryPositionAt(jd, p2);
        lon2 = b.longitude;
        speed2 = b.speed;
      }
    }
    const double error = std::fabs(AspectError(a.longitude, lon2, angle));
    const double perSecond = std::fabs(a.speed - speed2) / 86400.0;
    EXPECT_LE(error, perSecond * 1.0 + 1e-7) << "row " << r << ": " << row[3] << " p1 " << p1 << " p2 " << p2;
    Quenfar formatted = q;
    FormatEventTime(formatted, jd);
    EXPECT_EQ(row[3], formatted.eventDateText + " " + formatted.eventTimeText);
    auto& times = seen[{row[0], row[1], row[2]}];
    for (double other : times) EXPECT_GT(std::fabs(other - jd), 1.0 / 1440.0) << "listed twice: " << row[3];
    times.push_back(jd);
  }
}

}  // namespace

TEST(LongitudeScan, MoonToVenusInDecember2005) {
  Quenfar q = StartedProgram();
  TickOnly(q.chkP1Planets, {1});
  TickOnly(q.chkP2Planets, {3});
  const CommandOutcome o = cmdAspectarian_Click(q);
  ASSERT_TRUE(o.ok) << o.error;
  // Per turn of the Moon against Venus: conjunction and opposition once, the
  // other four default aspects on both sides; December holds about one turn.
  EXPECT_GE(q.eventRowCount, 9);
  EXPECT_LE(q.eventRowCount, 13);
  ExpectRowsAreRoots(q);
  // Sorted by time.
  for (int32_t r = 2; r <= q.eventRowCount; ++r)
    EXPECT_LE(Val(q.eventTable[static_cast<size_t>(r - 1)][13]), Val(q.eventTable[static_cast<size_t>(r)][13]));
  EXPECT_EQ(q.caption, "v5.54 - Longitude Aspectarian");
  EXPECT_EQ(q.txtResults[1].rfind("Transit to Transit Aspects\r\n", 0), 0u);
  // The data files of the command: the generic one has a line per event.
  const auto lines = Lines(FileText(q.outputFolder + "/data_output/longitude_aspects_20051201_20051231.txt"));
  EXPECT_EQ(static_cast<int32_t>(lines.size()), q.eventRowCount);
  for (const auto& name : {"QK_aspects_", "QK_aspects_2_", "QK_aspects_3_"})
    EXPECT_EQ(Lines(FileText(q.outputFolder + "/data_output/" + name + "20051201_20051231.txt")).size(), lines.size());
}

TEST(LongitudeScan, SeveralPlanetsOverAYearAreRootsListedOnce) {
  Quenfar q = StartedProgram();
  q.txtStartdate = "01/01/2005";
  q.txtEndDate = "12/31/2005";
  TickOnly(q.chkP1Planets, {0, 2, 4, 9});
  TickOnly(q.chkP2Planets, {0, 2, 4, 5, 9});
  q.txtTZ = "-5.5";
  ASSERT_TRUE(cmdAspectarian_Click(q).ok);
  EXPECT_GT(q.eventRowCount, 40);
  ExpectRowsAreRoots(q);
}

TEST(LongitudeScan, SunToPlutoTimesLieWithinHalfASecond) {
  Quenfar q = StartedProgram();
  q.txtStartdate = "01/01/2005";
  q.txtEndDate = "12/31/2005";
  TickOnly(q.chkP1Planets, {0});
  TickOnly(q.chkP2Planets, {9});
  ASSERT_TRUE(cmdAspectarian_Click(q).ok);
  ASSERT_GT(q.eventRowCount, 5);
  for (int32_t r = 1; r <= q.eventRowCount; ++r) {
    const EventRow& row = q.eventTable[static_cast<size_t>(r)];
    const double jd = Val(row[13]);
    const LibraryPosition sun = LibraryPositionAt(jd, 0), pluto = LibraryPositionAt(jd, 9);
    const double error = std::fabs(AspectError(sun.longitude, pluto.longitude, AspectAngle(q, static_cast<int16_t>(Val(row[1])))));
    const double seconds = error / (std::fabs(sun.speed - pluto.speed) / 86400.0);
    EXPECT_LT(seconds, 0.5) << row[3];
  }
  ExpectRowsAreRoots(q);
}

TEST(LongitudeScan, IngressesOfTheSunInAYear) {
  Quenfar q = StartedProgram();
  q.txtStartdate = "01/01/2005";
  q.txtEndDate = "12/31/2005";
  TickOnly(q.chkP1Planets, {0});
  q.chkAspects[4] = 1;  // 045: the user's tick comes back afterwards
  const auto before = q.chkAspects;
  ASSERT_TRUE(cmdLongitudeIngresses_Click(q).ok);
  EXPECT_EQ(q.eventRowCount, 12);
  std::set<int> signs;
  for (int32_t r = 1; r <= q.eventRowCount; ++r) {
    const double jd = Val(q.eventTable[static_cast<size_t>(r)][13]);
    const LibraryPosition sun = LibraryPositionAt(jd, 0);
    const double toBoundary = std::fabs(std::remainder(sun.longitude, 30.0));
    EXPECT_LT(toBoundary, sun.speed / 86400.0 + 1e-7);
    signs.insert(static_cast<int>(CellNumber(q.dataOutput[static_cast<size_t>(r)][3])));
  }
  EXPECT_EQ(signs.size(), 12u);  // kind-3 rows name the sign entered, each once
  EXPECT_EQ(q.chkAspects, before);
  EXPECT_EQ(q.txtZodiacDegree, "0");
  EXPECT_EQ(q.pairMode, 0);
  EXPECT_FALSE(q.txtResults[0].empty());
  EXPECT_EQ(Lines(FileText(q.outputFolder + "/data_output/planet_ingress_20050101_20051231.txt")).size(), 12u);
}

TEST(LongitudeScan, IngressCommandTicksOnlyMultiplesOf30) {
  Quenfar q = StartedProgram();
  q.txtUserDefinedAngle = "210";
  TickOnly(q.chkP1Planets, {2});
  ASSERT_TRUE(cmdLongitudeIngresses_Click(q).ok);
  std::set<int> slots;
  for (int32_t r = 1; r <= q.eventRowCount; ++r) slots.insert(static_cast<int>(Val(q.eventTable[static_cast<size_t>(r)][1])));
  for (int k : slots) EXPECT_TRUE(k == 0 || k == 1 || k == 5 || k == 7 || k == 9 || k == 12 || k == 14 || k == 15) << k;
}

TEST(LongitudeScan, SunPassesTheDefaultZodiacDegreeInSeptember) {
  for (const char* year : {"2005", "2006"}) {
    Quenfar q = StartedProgram();
    q.txtStartdate = std::string("01/01/") + year;
    q.txtEndDate = std::string("12/31/") + year;
    TickOnly(q.chkP1Planets, {0});
    TickAspects(q, {0});
    ASSERT_TRUE(cmdCalculate_T_to_Point_Click(q).ok);
    ASSERT_EQ(q.eventRowCount, 1);
    const int y = std::stoi(year);
    EXPECT_NEAR(Val(q.eventTable[1][13]), GetJulianDay(9, 22, static_cast<int16_t>(y)) + 0.5, 1.0);
    ExpectRowsAreRoots(q, 179.331227);
    EXPECT_NE(q.txtResults[0].find("179.331"), std::string::npos);
  }
}

TEST(LongitudeScan, TransitToNatalPositions) {
  Quenfar q = StartedProgram();
  TickOnly(q.chkP1Planets, {1});
  TickOnly(q.chkP2Planets, {0, 3});
  q.calcMode = 1;
  ResetDataOutput(q);
  q.pairMode = 1;
  SelectTransitOption(q, 0);
  ASSERT_TRUE(Start_Calcs(q));
  ASSERT_GT(q.eventRowCount, 10);
  double natal[kBodyCount] = {};
  for (int b : {0, 3}) natal[b] = LibraryPositionAt(q.natalJd, b).longitude;
  ExpectRowsAreRoots(q, NAN, natal);
  // The data rows hold the P2 body's moving position, not its natal one.
  const DataRow& d = q.dataOutput[1];
  const int p2 = static_cast<int>(CellNumber(d[5]));
  EXPECT_NEAR(CellNumber(d[11]), LibraryPositionAt(CellNumber(d[0]), p2).longitude, 1e-6);
}

TEST(LongitudeScan, TransitToNatalTooPutsBothRunsInOneDataFile) {
  Quenfar q = StartedProgram();
  TickOnly(q.chkP1Planets, {1});
  TickOnly(q.chkP2Planets, {3});
  ASSERT_TRUE(cmdAspectarian_Click(q).ok);
  const int32_t transitRows = q.dataOutputRowCount;
  q.chkDoTransitTONatalToo = 1;
  ASSERT_TRUE(cmdAspectarian_Click(q).ok);
  const int32_t natalRows = q.eventRowCount;  // the table holds the last run
  EXPECT_EQ(q.dataOutputRowCount, transitRows + natalRows);
  const auto lines = Lines(FileText(q.outputFolder + "/data_output/longitude_aspects_20051201_20051231.txt"));
  EXPECT_EQ(static_cast<int32_t>(lines.size()), transitRows + natalRows);
  const std::string& box = q.txtResults[1];
  const size_t natalHeading = box.find("Transit to Natal Aspects");
  ASSERT_NE(natalHeading, std::string::npos);
  EXPECT_EQ(box.rfind("Transit to Transit Aspects", 0), 0u);
  EXPECT_TRUE(q.optNatal_Transit_Progressed[1]);
  EXPECT_EQ(q.chkIgnoreDups, 1);
}

TEST(LongitudeScan, UnreadableDateWritesNothingAndKeepsResults) {
  Quenfar q = StartedProgram();
  q.txtResults[1] = "previous listing";
  q.txtEndDate = "13/45/2005";
  const CommandOutcome o = cmdAspectarian_Click(q);
  EXPECT_FALSE(o.ok);
  EXPECT_NE(o.error.find("13/45/2005"), std::string::npos);
  EXPECT_EQ(q.txtResults[1], "previous listing");
  EXPECT_EQ(FileText(q.outputFolder + "/data_output/longitude_aspects__.txt"), "");
}

TEST(LongitudeScanPairs, FiltersOfTheTwoSets) {
  Quenfar q = StartedProgram();
  q.startJd = q.natalJd = GetJulianDay(12, 1, 2005);
  q.pairMode = 1;
  auto pairs = [&] { return LongitudeScanPairs(q); };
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

  q.pairMode = 0;  // fixed degree: one pass per P1 body, no P2 tests
  TickOnly(q.chkP2Planets, {});
  EXPECT_EQ(pairs(), (std::vector<P>{{3, 0}, {4, 0}}));
}

TEST(LongitudeScanSteps, StepSizesAndRanges) {
  EXPECT_DOUBLE_EQ(PairScanStep(0, 2), 1.0);
  EXPECT_DOUBLE_EQ(PairScanStep(1, 2), 0.3333333 / 4.0);
  EXPECT_DOUBLE_EQ(PairScanStep(1, 37), 1.0 / 72.0);
  EXPECT_DOUBLE_EQ(PairScanStep(38, 5), 1.0 / 72.0);

  const double start = GetJulianDay(12, 1, 2005);
  double end = GetJulianDay(12, 1, 2005) + 1;  // start date = end date
  EXPECT_EQ(StepStarts(start, end, 0, 2).size(), 2u);
  end = start;  // start one day after the end date
  EXPECT_EQ(StepStarts(start, end, 0, 2).size(), 1u);
  EXPECT_EQ(StepStarts(start, end, 1, 2).size(), 12u);
  EXPECT_DOUBLE_EQ(end, start + 0.99);  // the moved end stays
  EXPECT_EQ(StepStarts(start, end, 0, 2).size(), 1u);
  end = start - 1;  // start two days after the end date
  EXPECT_TRUE(StepStarts(start, end, 0, 2).empty());
  EXPECT_TRUE(StepStarts(start, end, 1, 2).empty());
}

TEST(LongitudeScan, TheAscendantIsScannedInTwentyMinuteSteps) {
  Quenfar q = StartedProgram();
  q.txtStartdate = q.txtEndDate = "12/01/2005";
  TickOnly(q.chkP1Planets, {37});
  TickOnly(q.chkP2Planets, {0});
  TickAspects(q, {0, 14});
  ASSERT_TRUE(cmdAspectarian_Click(q).ok);
  EXPECT_DOUBLE_EQ(q.scanStep, 1.0 / 72.0);
  // The Ascendant meets the Sun and its opposite point once a day each.
  EXPECT_GE(q.eventRowCount, 2);
  EXPECT_LE(q.eventRowCount, 5);
}

TEST(LongitudeScan, AnAngleBeyondSinglePrecisionAsksTheLibraryNothingAbsurd) {
  // A custom angle of 1e40 is infinite in single precision: every separation
  // is infinite, no step holds a root, and the solver gives up at once
  // instead of iterating on times that are not numbers.
  Quenfar q = StartedProgram();
  q.txtUserDefinedAngle = "1" + std::string(40, '0');
  TickOnly(q.chkP1Planets, {0});
  TickOnly(q.chkP2Planets, {4});
  TickAspects(q, {kCustomSlot});
  ASSERT_TRUE(cmdAspectarian_Click(q).ok);
  EXPECT_EQ(q.eventRowCount, 0);

  q.aspectAngle = AspectAngle(q, kCustomSlot);
  ASSERT_TRUE(std::isinf(q.aspectAngle));
  const auto questions = [] { return swe::CallCount() + swe::CacheHits(); };
  const uint64_t before = questions();
  q.exactJd = 1;
  SecantMethod(q, q.startJd, q.startJd + 1, 7e-05, 100, kCustomSlot);
  EXPECT_EQ(q.exactJd, 0.0);
  // Two points of two bodies, each a delta T and a position: no further iteration.
  EXPECT_LE(questions() - before, 8u);
}

TEST(LongitudeScan, ABodyWhoseEphemerisEndsInsideTheRangeIsLeftOut) {
  // Chiron's ephemeris ends early in 4650: from there its positions read as 0.
  Quenfar q = StartedProgram();
  q.txtStartdate = "07/01/4649";
  q.txtEndDate = "06/30/4650";
  TickOnly(q.chkP1Planets, {0, 15});
  TickOnly(q.chkP2Planets, {0, 15});
  const CommandOutcome o = RunCommand(q, *FindCommand("aspectarian"));
  ASSERT_TRUE(o.ok) << o.error;
  for (int32_t r = 1; r <= q.eventRowCount; ++r) {
    EXPECT_NE(q.eventTable[static_cast<size_t>(r)][0], "15") << q.eventTable[static_cast<size_t>(r)][3];
    EXPECT_NE(q.eventTable[static_cast<size_t>(r)][2], "15") << q.eventTable[static_cast<size_t>(r)][3];
  }
  EXPECT_NE(o.warnings.find("Chiron"), std::string::npos);
}
