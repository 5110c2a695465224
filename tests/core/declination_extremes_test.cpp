// Declination zero crossings and extremes of the P1 bodies: each event is the
// last whole second before the declination (or its speed) changes sign.
#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <variant>

#include "base/number_text.h"
#include "astro/positions.h"
#include "commands/declination_commands.h"
#include "commands/scan_runs.h"
#include "output/data_output.h"
#include "output/event_views.h"
#include "search/declination/zero_cross_and_extremes.h"
#include "support/ephemeris_check.h"
#include "support/test_program.h"

using namespace quenfar;
using namespace quenfar::testing;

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

  // What the last Run found.
  Result last;

  void SetUp() override { q.chkP1Planets.fill(0); }

  void Tick(std::initializer_list<int16_t> bodies) {
    for (int16_t b : bodies) q.chkP1Planets[static_cast<size_t>(b)] = 1;
  }

  // Runs a scan in a mode against the P2 set, with its short listing.
  std::vector<Found> Run(ScanFunction scan, CalcMode mode) {
    last = quenfar::testing::ScanResult(q, scan, {mode, 1, false}, true);
    EXPECT_FALSE(last.cancelled);
    EXPECT_EQ(last.resultsBox, 1);
    EXPECT_EQ(EventTableRows(last).size(), DataOutputEvents(last).size());
    std::vector<Found> found;
    for (const Event* row : EventTableRows(last)) {
      const auto cells = EventTableCells(last, LastPass(last), *row);
      Found f;
      f.body = row->p1;
      f.label = cells[2];
      f.when = cells[3];
      f.data = DataOutputRow(last, *row);
      f.jd = row->jd;
      EXPECT_EQ(std::get<double>(f.data[0]), f.jd);
      found.push_back(f);
    }
    return found;
  }

  // The watched value (declination or its speed) of a body in the P1 frame,
  // from the library.
  double Watched(int body, double jd, bool speed) {
    const LibraryPosition p =
        LibraryBodyAt(static_cast<int16_t>(body), jd, {.helio = q.chkP1Planets_G_or_H != 0});
    const bool latitudes = q.chkUseLatitudes != 0 && body < kAscendant;
    return speed ? p.DeclinationSpeed(latitudes) : p.Declination(latitudes);
  }

  // The moment found is the change itself: the declination has its old sign
  // a hundredth of a second before and its new one a hundredth after. The
  // library's declination speed wavers by about 1e-8 degrees a day from one
  // moment to the next, which puts the turn of a slow body within a few
  // tenths of a second: its speed is judged a second on either side. The
  // label says which way the value changed.
  void CheckExactMoment(const std::vector<Found>& found, bool speed) {
    const double side = speed ? kSecond : kSecond / 100;
    for (const auto& f : found) {
      SCOPED_TRACE(f.when + " body " + std::to_string(f.body));
      const double before = Watched(f.body, f.jd - side, speed);
      const double after = Watched(f.body, f.jd + side, speed);
      EXPECT_NE(before >= 0, after >= 0);
      const double value = Watched(f.body, f.jd, false);
      if (speed) {
        EXPECT_EQ(f.label, value >= 0 ? "max N" : "max S");
      } else {
        EXPECT_EQ(f.label, before >= 0 ? "N to S" : "S to N");
      }
    }
  }
};

}  // namespace

// The Sun's year: it crosses the equator at the equinoxes (the watched
// declination is then within a second's motion of 0) and turns at the
// solstices (its declination then the obliquity, 23.44 degrees).
TEST_F(DeclinationExtremes, TheSunsEquinoxesAndSolstices) {
  struct Case {
    ScanFunction scan;
    bool extremes;
    double jd[2];
    const char* label[2];
  } cases[] = {
      {Start_Calcs_Decl_Zero_Cross, false, {2453450.023, 2453636.433}, {"S to N", "N to S"}},  // 20 Mar 12:33, 22 Sep 22:23 UT
      {Start_Calcs_Max_Decl, true, {2453542.782, 2453726.274}, {"max N", "max S"}},          // 21 Jun 06:46, 21 Dec 18:35 UT
  };
  q.txtStartdate = "01/01/2005";
  Tick({0});
  for (const Case& c : cases) {
    const auto found = Run(c.scan, c.extremes ? CalcMode::kExtremes : CalcMode::kZeroCross);
    ASSERT_EQ(found.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
      EXPECT_NEAR(found[i].jd, c.jd[i], 0.05);
      EXPECT_EQ(found[i].label, c.label[i]);
      const LibraryPosition sun = LibraryPositionAt(found[i].jd, SE_SUN);
      if (c.extremes) {
        EXPECT_NEAR(std::fabs(sun.declination), 23.44, 0.01);
      } else {
        EXPECT_LT(std::fabs(sun.declination), std::fabs(sun.declinationSpeed) * kSecond / 100);
      }
    }
    CheckExactMoment(found, c.extremes);
  }
}

TEST_F(DeclinationExtremes, EveryMoonAndPlanetEventOfAMonthIsTheChangeItself) {
  Tick({1, 2, 3, 4});
  auto found = Run(Start_Calcs_Decl_Zero_Cross, CalcMode::kZeroCross);
  EXPECT_GE(found.size(), 2u);  // the Moon crosses twice a month
  CheckExactMoment(found, false);
  for (size_t i = 1; i < found.size(); ++i) EXPECT_LE(found[i - 1].jd, found[i].jd) << "sorted by time";
  found = Run(Start_Calcs_Max_Decl, CalcMode::kExtremes);
  EXPECT_GE(found.size(), 2u);
  CheckExactMoment(found, true);
}

TEST_F(DeclinationExtremes, DataRowsCarryTheirCodesAndGeocentricPositions) {
  Tick({1});
  for (bool extremes : {false, true}) {
    const auto found = extremes ? Run(Start_Calcs_Max_Decl, CalcMode::kExtremes)
                                : Run(Start_Calcs_Decl_Zero_Cross, CalcMode::kZeroCross);
    ASSERT_FALSE(found.empty());
    for (const auto& f : found) {
      const DataRow& d = f.data;
      EXPECT_EQ(std::get<int16_t>(d[2]), 1);
      EXPECT_EQ(std::get<int16_t>(d[8]), extremes ? 14 : 13);
      const double hourLater = f.jd + 1.0 / 24.0;
      EXPECT_EQ(std::get<std::string>(d[7]), LibraryPositionAt(hourLater, SE_MOON).declination >= 0 ? "N" : "S");
      const double lonLater = LibraryPositionAt(hourLater, SE_MOON).longitude;
      EXPECT_EQ(std::get<double>(d[3]), std::floor(lonLater / 30.0) + 1.0);  // the sign an hour later
      EXPECT_NEAR(std::get<double>(d[10]), LibraryPositionAt(f.jd, SE_MOON).declination, 1e-9);
      EXPECT_NEAR(std::get<double>(d[9]), LibraryPositionAt(f.jd, SE_MOON).longitude, 1e-9);
      for (int c : {4, 5, 6}) EXPECT_EQ(std::get<std::string>(d[static_cast<size_t>(c)]), "");
    }
  }
}

TEST_F(DeclinationExtremes, TheTrueNodeIsWrittenAsTenOnlyInExtremeRows) {
  q.txtStartdate = "06/01/2006";
  q.txtEndDate = "06/30/2006";
  Tick({11});
  auto found = Run(Start_Calcs_Max_Decl, CalcMode::kExtremes);
  ASSERT_FALSE(found.empty());
  for (const auto& f : found) {
    EXPECT_EQ(f.body, 11);
    EXPECT_EQ(std::get<int16_t>(f.data[2]), 10);
  }
  EXPECT_NE(last.text.find(q.chkP1PlanetsCaption[11]), std::string::npos);
  found = Run(Start_Calcs_Decl_Zero_Cross, CalcMode::kZeroCross);  // the true node crosses the equator in June 2006
  ASSERT_FALSE(found.empty());
  for (const auto& f : found) EXPECT_EQ(std::get<int16_t>(f.data[2]), 11);
  CheckExactMoment(found, false);
}

TEST_F(DeclinationExtremes, TheAnglesAreSteppedByTwentyMinutes) {
  q.txtEndDate = "12/03/2005";  // two days and twenty minutes
  Tick({kAscendant});
  const auto found = Run(Start_Calcs_Decl_Zero_Cross, CalcMode::kZeroCross);
  EXPECT_GE(found.size(), 4u);  // twice a day, where a whole-day step would see the two cancel
  CheckExactMoment(found, false);
}

TEST_F(DeclinationExtremes, HeliocentricSetSearchesEarthAndSkipsTheSun) {
  q.txtStartdate = "01/01/2005";
  Tick({0, 14});
  q.chkP1Planets_G_or_H = 1;
  const auto found = Run(Start_Calcs_Decl_Zero_Cross, CalcMode::kZeroCross);
  ASSERT_EQ(found.size(), 2u);
  for (const auto& f : found) {
    EXPECT_EQ(f.body, 14);
    const LibraryPosition lib = LibraryPositionAt(f.jd, SE_EARTH, {.helio = true});
    EXPECT_LT(std::fabs(lib.declination), std::fabs(lib.declinationSpeed) * kSecond + 1e-9);
  }
  CheckExactMoment(found, false);
  q.chkP1Planets_G_or_H = 0;  // geocentric: the Sun, not Earth
  for (const auto& f : Run(Start_Calcs_Decl_Zero_Cross, CalcMode::kZeroCross)) EXPECT_EQ(f.body, 0);
}

TEST_F(DeclinationExtremes, UseLatitudesKeepsTheLabelsForTheLatitude) {
  q.chkUseLatitudes = 1;
  Tick({1});
  const auto found = Run(Start_Calcs_Decl_Zero_Cross, CalcMode::kZeroCross);
  ASSERT_GE(found.size(), 2u);  // the Moon crosses the ecliptic twice a month
  CheckExactMoment(found, false);
  for (const auto& f : found) {
    const LibraryPosition lib = LibraryPositionAt(f.jd, SE_MOON);
    EXPECT_LT(std::fabs(lib.latitude), std::fabs(lib.latitudeSpeed) * kSecond + 1e-9);
    EXPECT_NEAR(std::get<double>(f.data[10]), lib.latitude, 1e-9);  // column 10 holds the latitude then
  }
}

TEST_F(DeclinationExtremes, ShortListingLinesUpCaptionTimeAndLabel) {
  Tick({0, 1});
  const auto found = Run(Start_Calcs_Max_Decl, CalcMode::kExtremes);
  ASSERT_FALSE(found.empty());
  std::string expected;
  for (const auto& f : found)
    expected += q.chkP1PlanetsCaption[static_cast<size_t>(f.body)] + " " + f.when + " = " + f.label + q.lineEnd;
  EXPECT_EQ(last.text, expected);
}

TEST_F(DeclinationExtremes, NothingTickedFindsNothing) {
  Run(Start_Calcs_Decl_Zero_Cross, CalcMode::kZeroCross);
  EXPECT_TRUE(DataOutputEvents(last).empty());
  EXPECT_EQ(last.text, "");
}
