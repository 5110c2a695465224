// The declination time finders: the hour/minute/second sign-change search,
// the sign changes the scan driver looks for in each step, and the secant
// solvers, checked against positions asked of the library at the found times.
#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "form/form_readers.h"
#include "astro/ephemeris.h"
#include "astro/positions.h"
#include "search/common/scan_driver.h"
#include "search/common/sign_change_search.h"
#include "search/declination/declination_solvers.h"
#include "support/ephemeris_check.h"
#include "support/test_program.h"

using namespace quenfar;
using namespace quenfar::testing;

namespace {

constexpr double kStart = 2453705.5;  // 1 December 2005, 0 h UT

// Whole seconds from the start to t, and how far t is from a whole second.
double SecondsFrom(double start, double t) { return (t - start) / kSecond; }
double OffWholeSecond(double start, double t) {
  const double s = SecondsFrom(start, t);
  return std::fabs(s - std::round(s));
}

}  // namespace

TEST(FindSignChangeSecond, ReturnsTheStartOfTheSecondHoldingTheChange) {
  // Roots at various moments of the day after the start (days).
  for (double root : {0.25 + 12.4 * kSecond, 0.5 - 0.3 * kSecond, 0.9999, 0.0417 + 59.9 * kSecond, 0.00001}) {
    const std::optional<double> found = FindSignChangeSecond(kStart, [&](double t) { return t - (kStart + root); });
    ASSERT_TRUE(found) << root;
    EXPECT_LE(*found, kStart + root + 1e-9) << root;
    EXPECT_GT(*found + kSecond, kStart + root - 1e-9) << root;
    EXPECT_LT(OffWholeSecond(kStart, *found), 1e-3) << root;
  }
}

TEST(FindSignChangeSecond, GivesNothingWithoutAChangeInTheNextDayAndHour) {
  EXPECT_FALSE(FindSignChangeSecond(kStart, [](double) { return 1.0; }));
  EXPECT_FALSE(FindSignChangeSecond(kStart, [](double t) { return t - (kStart + 1.2); }));
  EXPECT_FALSE(FindSignChangeSecond(kStart, [](double) { return 0.0; }));
}

TEST(FindSignChangeSecond, AValueOfExactlyZeroHasASignOfItsOwn) {
  // + to 0 at 6 h: the second before the value reaches 0.
  const double reach = kStart + 0.25;
  const std::optional<double> found = FindSignChangeSecond(kStart, [&](double t) { return t < reach ? 1.0 : 0.0; });
  ASSERT_TRUE(found);
  EXPECT_LT(*found, reach);
  EXPECT_GE(*found + kSecond, reach - 1e-9);
  // 0 to + at 6 h: the second at which it leaves 0.
  const std::optional<double> leave = FindSignChangeSecond(kStart, [&](double t) { return t < reach ? 0.0 : 2.0; });
  ASSERT_TRUE(leave);
  EXPECT_LT(*leave, reach);
  EXPECT_GE(*leave + kSecond, reach - 1e-9);
}

TEST(FindSignChangeSecond, TwoChangesInsideOneHourAreNotSeen) {
  // Negative from 10:10 to 10:20 only: the hour's ends agree, and the first
  // change met is the one at 15:30.
  const double dip1 = kStart + (10 * 60 + 10) / 1440.0, dip2 = kStart + (10 * 60 + 20) / 1440.0;
  const double later = kStart + 15.5 / 24.0;
  const auto q = [&](double t) { return (t > dip1 && t < dip2) || t > later ? -1.0 : 1.0; };
  const std::optional<double> found = FindSignChangeSecond(kStart, q);
  ASSERT_TRUE(found);
  EXPECT_NEAR(*found, later, 1.5 * kSecond);
}

TEST(NorthOfEquator, ZeroCountsAsNorth) {
  EXPECT_TRUE(NorthOfEquator(0.0));
  EXPECT_TRUE(NorthOfEquator(-0.0));
  EXPECT_TRUE(NorthOfEquator(1e-300));
  EXPECT_FALSE(NorthOfEquator(-1e-300));
}

class DeclinationSolvers : public ::testing::Test {
 protected:
  Quenfar q = quenfar::testing::StartedProgram();
  Ephemeris e{ReadEphemerisSettings(q)};

  double Declination(double jd, int16_t body, bool helio = false) {
    return e.At(jd, body, helio, Coordinate::kDeclination).value;
  }
  // A solve of two moving geocentric bodies.
  std::optional<DeclinationRoot> Solve(int16_t p1, int16_t p2, DeclinationTarget target, double jd1, double jd2) {
    DeclinationPair pair;
    pair.p1 = p1;
    pair.p2 = p2;
    return SolveDeclinationSecant(e, pair, target, jd1, jd2, 0.00007, 100, nullptr);
  }
};

TEST_F(DeclinationSolvers, ZeroCrossingIsTheLastWholeSecondBeforeTheChange) {
  // The Sun crosses the equator going north on 20 March 2005.
  const double t1 = 2453449.5;
  const std::optional<double> crossing = FindDeclinationZeroSecond(e, t1, 0, false);
  ASSERT_TRUE(crossing);
  const double found = *crossing;
  ASSERT_GT(found, t1);
  ASSERT_LT(found, t1 + 1);
  EXPECT_LT(OffWholeSecond(t1, found), 1e-3);
  EXPECT_LT(Declination(found, 0), 0.0);
  EXPECT_GE(Declination(found + kSecond, 0), 0.0);
  const LibraryPosition lib = LibraryPositionAt(found, SE_SUN);
  EXPECT_LT(std::fabs(lib.declination), OneSecondOf(lib.declinationSpeed));
}

TEST_F(DeclinationSolvers, ExtremeIsTheLastWholeSecondBeforeTheSpeedChanges) {
  // The Moon turns south of the equator early on 3 December 2005 (UT).
  const double t1 = 2453707.5;
  const std::optional<double> extreme = FindDeclinationExtremeSecond(e, t1, 1, false);
  ASSERT_TRUE(extreme);
  const double found = *extreme;
  ASSERT_GT(found, t1);
  ASSERT_LT(found, t1 + 1);
  EXPECT_LT(LibraryPositionAt(found, SE_MOON).declinationSpeed, 0.0);  // still going south
  EXPECT_GE(LibraryPositionAt(found + kSecond, SE_MOON).declinationSpeed, 0.0);
  EXPECT_LT(LibraryPositionAt(found, SE_MOON).declination, -20.0);
}

namespace {

// A walk that keeps what the driver found inside each step for one key.
class ChangeRecorder : public ScanTrack {
 public:
  int key = -1;
  std::vector<double> zeroCrossings;
  void Step(const ScanGrid& g, size_t i, Ephemeris&) override {
    if (const std::optional<double> jd = g.ZeroCrossing(key, i)) zeroCrossings.push_back(*jd);
  }
};

// The zero crossings the driver finds for the Ascendant's declination over
// a day in steps of the given length.
std::vector<double> AscendantCrossings(const Quenfar& q, double day, double step) {
  RunControl control;
  ScanDriver driver(std::make_shared<const EphemerisSettings>(ReadEphemerisSettings(q)), control);
  ChangeRecorder recorder;
  recorder.grid = driver.Grid(day, step);
  recorder.last = day + 1 - step / 2;
  recorder.key = driver.Need(recorder.grid, {kAscendant, false, Coordinate::kDeclination}, SignChanges{true, false});
  EXPECT_TRUE(driver.Run({&recorder}));
  return recorder.zeroCrossings;
}

}  // namespace

TEST_F(DeclinationSolvers, TwoCrossingsInsideOneStepAreNotSeenButTwentyMinuteStepsFindEach) {
  // The Ascendant crosses the equator twice on 1 December 2005 (UT): a step
  // of a day has the same sign at both ends and is not searched.
  const double day = kStart;
  EXPECT_TRUE(AscendantCrossings(q, day, 1.0).empty());
  const std::vector<double> found = AscendantCrossings(q, day, 1.0 / 72.0);
  ASSERT_EQ(found.size(), 2u);
  for (double jd : found) {
    EXPECT_GE(jd, day);
    EXPECT_LE(jd, day + 1);
    EXPECT_NE(Declination(jd, kAscendant) >= 0, Declination(jd + kSecond, kAscendant) >= 0);
  }
}

TEST_F(DeclinationSolvers, TheHeliocentricFrameSearchesTheHeliocentricDeclination) {
  // Earth's heliocentric declination (its orbit seen from the Sun) changes
  // sign near the equinoxes too.
  std::optional<double> crossing;
  for (double t = 2453443.5; t < 2453457.5 && !crossing; t += 1) crossing = FindDeclinationZeroSecond(e, t, 14, true);
  ASSERT_TRUE(crossing);
  const double jd = *crossing;
  EXPECT_NE(Declination(jd, 14, true) >= 0, Declination(jd + kSecond, 14, true) >= 0);
  const LibraryPosition lib = LibraryPositionAt(jd, SE_EARTH, {.helio = true});
  EXPECT_LT(std::fabs(lib.declination), OneSecondOf(lib.declinationSpeed));
}

TEST_F(DeclinationSolvers, ParallelIsExactToTheSecondAndContraParallelRejectsEqualDeclinations) {
  // Sun and Venus share a southern declination on 8 December 2005.
  const std::optional<DeclinationRoot> solved = Solve(0, 3, DeclinationTarget::kParallel, 2453713.5, 2453714.5);
  ASSERT_TRUE(solved);
  const DeclinationRoot& root = *solved;
  const double jd = root.jd;
  ASSERT_GT(jd, 2453713.5);
  ASSERT_LT(jd, 2453714.5);
  const LibraryPosition sun = LibraryPositionAt(jd, SE_SUN);
  const LibraryPosition venus = LibraryPositionAt(jd, SE_VENUS);
  EXPECT_LT(std::fabs(sun.declination - venus.declination), OneSecondOf(sun.declinationSpeed - venus.declinationSpeed));
  EXPECT_LT(sun.declination, 0.0);
  EXPECT_NEAR(root.p1.value, sun.declination, 1e-9);
  EXPECT_NEAR(root.p1.speed, sun.declinationSpeed, 1e-9);
  EXPECT_NEAR(root.p2.value, venus.declination, 1e-9);
  // |Venus| - |Sun| is zero at the same moment, but both lie south.
  EXPECT_FALSE(Solve(0, 3, DeclinationTarget::kContraParallel, 2453713.5, 2453714.5));
}

TEST_F(DeclinationSolvers, TransitToNatalSolvesAgainstTheNatalDeclination) {
  const double when = 2453700.3;  // the Sun's declination there is Venus's natal one
  DeclinationPair pair;
  pair.p1 = 0;
  pair.p2 = 3;
  pair.p2Natal = true;
  pair.p2NatalDeclination = LibraryPositionAt(when, SE_SUN).declination;
  const std::optional<DeclinationRoot> solved =
      SolveDeclinationSecant(e, pair, DeclinationTarget::kParallel, 2453699.5, 2453700.5, 0.00007, 100, nullptr);
  ASSERT_TRUE(solved);
  const DeclinationRoot& root = *solved;
  EXPECT_NEAR(root.jd, when, kSecond);
  EXPECT_EQ(root.p2.value, pair.p2NatalDeclination);
  const LibraryPosition sun = LibraryPositionAt(root.jd, SE_SUN);
  EXPECT_LT(std::fabs(sun.declination - pair.p2NatalDeclination), OneSecondOf(sun.declinationSpeed));
}

TEST_F(DeclinationSolvers, MirrorSolverFindsThirtyDegreesOnOppositeSides) {
  // Moon north and Venus south 30 degrees apart on 10 December 2005 (UT).
  const std::optional<DeclinationRoot> root = Solve(1, 3, DeclinationTarget::kMirror, 2453715.0, 2453715.5);
  ASSERT_TRUE(root);
  const double jd = root->jd;
  const LibraryPosition moon = LibraryPositionAt(jd, SE_MOON);
  const LibraryPosition venus = LibraryPositionAt(jd, SE_VENUS);
  EXPECT_NE(moon.declination >= 0, venus.declination >= 0);
  EXPECT_LT(std::fabs(std::fabs(moon.declination) + std::fabs(venus.declination) - 30.0),
            OneSecondOf(moon.declinationSpeed - venus.declinationSpeed));
}

TEST_F(DeclinationSolvers, ASolveThatCannotConvergeGivesNothing) {
  // Sun and Jupiter never share a declination in this week.
  EXPECT_FALSE(Solve(0, 5, DeclinationTarget::kParallel, 2453705.5, 2453706.5));
}
