// Declination zero crossings and extremes of the P1 bodies: each event is the
// last whole second before the declination (or its speed) changes sign.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <variant>

#include "base/number_text.h"
#include "astro/positions.h"
#include "declination_checks.h"
#include "commands/declination_commands.h"
#include "commands/scan_runs.h"
#include "output/data_output.h"
#include "output/event_views.h"
#include "search/declination/zero_cross_and_extremes.h"
#include "support/test_program.h"

using namespace quenfar;
using quenfar::testing::kSecond;
using quenfar::testing::LibraryDeclination;

namespace {

struct Found {
  int body = 0;
  std::string label;
  std::string when;
  DataRow data;
  double jd = 0;
};

class DeclinationExtremes : public ::testing::Test {
 protected:
  Quenfar q = quenfar::testing::StartedProgram();

  void SetUp() override {
    q.pairMode = 1;
    q.chkP1Planets.fill(0);
  }

  void Tick(std::initializer_list<int16_t> bodies) {
    for (int16_t b : bodies) q.chkP1Planets[static_cast<size_t>(b)] = 1;
  }

  std::vector<Found> Run(ScanFunction scan) {
    ResetDataOutput(q);
    CommandOutcome o;
    EXPECT_TRUE(RunScan(q, scan, false, true, o));
    EXPECT_EQ(EventTableRows(q).size(), DataOutputEvents(q).size());
    std::vector<Found> found;
    for (const Event* row : EventTableRows(q)) {
      const auto cells = EventTableCells(q, LastPass(q), *row);
      Found f;
      f.body = row->p1;
      f.label = cells[2];
      f.when = cells[3];
      f.data = DataOutputRow(q, *row);
      f.jd = row->jd;
      EXPECT_EQ(std::get<double>(f.data[0]), f.jd);
      found.push_back(f);
    }
    return found;
  }

  // The watched value (declination or its speed) of a body in the P1 frame,
  // from the library.
  double Watched(int body, double jd, bool speed) {
    const quenfar::testing::LibraryPosition p =
        quenfar::testing::LibraryBodyAt(static_cast<int16_t>(body), jd, {.helio = q.chkP1Planets_G_or_H != 0});
    const bool latitudes = q.chkUseLatitudes != 0 && body < kAscendant;
    return speed ? p.DeclinationSpeed(latitudes) : p.Declination(latitudes);
  }

  // The found second still has the old sign; one second later the new one.
  void CheckLastSecondBefore(const std::vector<Found>& found, bool speed) {
    for (const auto& f : found) {
      SCOPED_TRACE(f.when + " body " + std::to_string(f.body));
      const double at = Watched(f.body, f.jd, speed);
      const double after = Watched(f.body, f.jd + kSecond, speed);
      EXPECT_NE(at >= 0, after >= 0);
      const double value = Watched(f.body, f.jd, false);
      if (speed) {
        EXPECT_EQ(f.label, value >= 0 ? "max N" : "max S");
      } else {
        EXPECT_EQ(f.label, at >= 0 ? "N to S" : "S to N");
      }
    }
  }
};

}  // namespace

TEST_F(DeclinationExtremes, TheSunCrossesTheEquatorAtTheEquinoxes) {
  q.txtStartdate = "01/01/2005";
  Tick({0});
  const auto found = Run(Start_Calcs_Decl_Zero_Cross);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_NEAR(found[0].jd, 2453450.023, 0.05);  // 20 March 2005, 12:33 UT
  EXPECT_EQ(found[0].label, "S to N");
  EXPECT_NEAR(found[1].jd, 2453636.433, 0.05);  // 22 September 2005, 22:23 UT
  EXPECT_EQ(found[1].label, "N to S");
  CheckLastSecondBefore(found, false);
  for (const auto& f : found) {
    const auto lib = LibraryDeclination(f.jd, SE_SUN, false);
    EXPECT_LT(std::fabs(lib.value), std::fabs(lib.speed) * kSecond + 1e-9);
  }
}

TEST_F(DeclinationExtremes, TheSunTurnsAtTheSolstices) {
  q.txtStartdate = "01/01/2005";
  Tick({0});
  const auto found = Run(Start_Calcs_Max_Decl);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_NEAR(found[0].jd, 2453542.782, 0.05);  // 21 June 2005, 06:46 UT
  EXPECT_EQ(found[0].label, "max N");
  EXPECT_NEAR(found[1].jd, 2453726.274, 0.05);  // 21 December 2005, 18:35 UT
  EXPECT_EQ(found[1].label, "max S");
  CheckLastSecondBefore(found, true);
  EXPECT_NEAR(LibraryDeclination(found[0].jd, SE_SUN, false).value, 23.44, 0.01);
}

TEST_F(DeclinationExtremes, EveryMoonAndPlanetEventOfAMonthIsTheLastSecondBeforeTheChange) {
  Tick({1, 2, 3, 4});
  auto found = Run(Start_Calcs_Decl_Zero_Cross);
  EXPECT_GE(found.size(), 2u);  // the Moon crosses twice a month
  CheckLastSecondBefore(found, false);
  for (size_t i = 1; i < found.size(); ++i) EXPECT_LE(found[i - 1].jd, found[i].jd) << "sorted by time";
  found = Run(Start_Calcs_Max_Decl);
  EXPECT_GE(found.size(), 2u);
  CheckLastSecondBefore(found, true);
}

TEST_F(DeclinationExtremes, DataRowsCarryTheirCodesAndGeocentricPositions) {
  Tick({1});
  for (bool extremes : {false, true}) {
    const auto found = Run(extremes ? Start_Calcs_Max_Decl : Start_Calcs_Decl_Zero_Cross);
    ASSERT_FALSE(found.empty());
    for (const auto& f : found) {
      const DataRow& d = f.data;
      EXPECT_EQ(std::get<int16_t>(d[2]), 1);
      EXPECT_EQ(std::get<int16_t>(d[8]), extremes ? 14 : 13);
      const double hourLater = f.jd + 1.0 / 24.0;
      const auto later = LibraryDeclination(hourLater, SE_MOON, false);
      EXPECT_EQ(std::get<std::string>(d[7]), later.value >= 0 ? "N" : "S");
      const double lonLater = quenfar::testing::LibraryPositionAt(hourLater, SE_MOON).longitude;
      EXPECT_EQ(std::get<double>(d[3]), std::floor(lonLater / 30.0) + 1.0);  // the sign an hour later
      EXPECT_NEAR(std::get<double>(d[10]), LibraryDeclination(f.jd, SE_MOON, false).value, 1e-9);
      EXPECT_NEAR(std::get<double>(d[9]), quenfar::testing::LibraryPositionAt(f.jd, SE_MOON).longitude, 1e-9);
      for (int c : {4, 5, 6}) EXPECT_EQ(std::get<std::string>(d[static_cast<size_t>(c)]), "");
    }
  }
}

TEST_F(DeclinationExtremes, TheTrueNodeIsWrittenAsTenOnlyInExtremeRows) {
  q.txtStartdate = "06/01/2006";
  q.txtEndDate = "06/30/2006";
  Tick({11});
  auto found = Run(Start_Calcs_Max_Decl);
  ASSERT_FALSE(found.empty());
  for (const auto& f : found) {
    EXPECT_EQ(f.body, 11);
    EXPECT_EQ(std::get<int16_t>(f.data[2]), 10);
  }
  EXPECT_NE(q.txtResults[1].find(q.chkP1PlanetsCaption[11]), std::string::npos);
  found = Run(Start_Calcs_Decl_Zero_Cross);  // the true node crosses the equator in June 2006
  ASSERT_FALSE(found.empty());
  for (const auto& f : found) EXPECT_EQ(std::get<int16_t>(f.data[2]), 11);
  CheckLastSecondBefore(found, false);
}

TEST_F(DeclinationExtremes, TheAnglesAreSteppedByTwentyMinutes) {
  q.txtEndDate = "12/03/2005";  // two days and twenty minutes
  Tick({kAscendant});
  const auto found = Run(Start_Calcs_Decl_Zero_Cross);
  EXPECT_GE(found.size(), 4u);  // twice a day, where a whole-day step would see the two cancel
  CheckLastSecondBefore(found, false);
}

TEST_F(DeclinationExtremes, HeliocentricSetSearchesEarthAndSkipsTheSun) {
  q.txtStartdate = "01/01/2005";
  Tick({0, 14});
  q.chkP1Planets_G_or_H = 1;
  const auto found = Run(Start_Calcs_Decl_Zero_Cross);
  ASSERT_EQ(found.size(), 2u);
  for (const auto& f : found) {
    EXPECT_EQ(f.body, 14);
    const auto lib = LibraryDeclination(f.jd, SE_EARTH, true);
    EXPECT_LT(std::fabs(lib.value), std::fabs(lib.speed) * kSecond + 1e-9);
  }
  CheckLastSecondBefore(found, false);
  q.chkP1Planets_G_or_H = 0;  // geocentric: the Sun, not Earth
  for (const auto& f : Run(Start_Calcs_Decl_Zero_Cross)) EXPECT_EQ(f.body, 0);
}

TEST_F(DeclinationExtremes, UseLatitudesKeepsTheLabelsForTheLatitude) {
  q.chkUseLatitudes = 1;
  Tick({1});
  const auto found = Run(Start_Calcs_Decl_Zero_Cross);
  ASSERT_GE(found.size(), 2u);  // the Moon crosses the ecliptic twice a month
  CheckLastSecondBefore(found, false);
  for (const auto& f : found) {
    const auto lib = LibraryDeclination(f.jd, SE_MOON, false, true);
    EXPECT_LT(std::fabs(lib.value), std::fabs(lib.speed) * kSecond + 1e-9);
    EXPECT_NEAR(std::get<double>(f.data[10]), lib.value, 1e-9);  // column 10 holds the latitude then
  }
}

TEST_F(DeclinationExtremes, ShortListingLinesUpCaptionTimeAndLabel) {
  Tick({0, 1});
  const auto found = Run(Start_Calcs_Max_Decl);
  ASSERT_FALSE(found.empty());
  std::string expected;
  for (const auto& f : found)
    expected += q.lineEnd + q.chkP1PlanetsCaption[static_cast<size_t>(f.body)] + " " + f.when + " = " + f.label;
  expected += q.lineEnd;
  EXPECT_EQ(q.txtResults[1], expected);
}

TEST_F(DeclinationExtremes, NothingTickedOrAnUnreadableDate) {
  Run(Start_Calcs_Decl_Zero_Cross);
  EXPECT_TRUE(DataOutputEvents(q).empty());
  EXPECT_EQ(q.txtResults[1], q.lineEnd);
  q.txtResults[1] = "kept";
  q.txtStartdate = "13/45/2005";
  q.txtUserDefinedAngle = "72";
  Tick({0});
  q.passes.resize(1);
  q.passes[0].events.resize(1);
  EXPECT_FALSE(cmdMaxDecl_Click(q).ok);
  EXPECT_EQ(q.txtResults[1], "kept");
  ASSERT_EQ(q.passes.size(), 1u);
  EXPECT_EQ(q.passes[0].events.size(), 1u);
  EXPECT_EQ(q.chkAspectsCaption[kCustomSlot], "51.43");  // the command stops before it changes anything
}
