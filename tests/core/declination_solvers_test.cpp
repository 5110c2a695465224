// The declination time finders: the hour/minute/second sign-change search,
// the period checks, the split-point sort and the secant solvers, checked
// against positions asked of the library at the found times.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "astro/positions.h"
#include "declination_checks.h"
#include "search/declination/declination_solvers.h"
#include "search/common/sign_change_search.h"
#include "support/test_program.h"

using namespace quenfar;
using quenfar::testing::kSecond;
using quenfar::testing::LibraryDeclination;
using quenfar::testing::OneSecondOf;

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
    const double found = FindSignChangeSecond(kStart, [&](double t) { return t - (kStart + root); });
    ASSERT_NE(found, 0.0) << root;
    EXPECT_LE(found, kStart + root + 1e-9) << root;
    EXPECT_GT(found + kSecond, kStart + root - 1e-9) << root;
    EXPECT_LT(OffWholeSecond(kStart, found), 1e-3) << root;
  }
}

TEST(FindSignChangeSecond, GivesZeroWithoutAChangeInTheNextDayAndHour) {
  EXPECT_EQ(FindSignChangeSecond(kStart, [](double) { return 1.0; }), 0.0);
  EXPECT_EQ(FindSignChangeSecond(kStart, [](double t) { return t - (kStart + 1.2); }), 0.0);
  EXPECT_EQ(FindSignChangeSecond(kStart, [](double) { return 0.0; }), 0.0);
}

TEST(FindSignChangeSecond, AValueOfExactlyZeroHasASignOfItsOwn) {
  // + to 0 at 6 h: the second before the value reaches 0.
  const double reach = kStart + 0.25;
  const double found = FindSignChangeSecond(kStart, [&](double t) { return t < reach ? 1.0 : 0.0; });
  ASSERT_NE(found, 0.0);
  EXPECT_LT(found, reach);
  EXPECT_GE(found + kSecond, reach - 1e-9);
  // 0 to + at 6 h: the second at which it leaves 0.
  const double leave = FindSignChangeSecond(kStart, [&](double t) { return t < reach ? 0.0 : 2.0; });
  ASSERT_NE(leave, 0.0);
  EXPECT_LT(leave, reach);
  EXPECT_GE(leave + kSecond, reach - 1e-9);
}

TEST(FindSignChangeSecond, TwoChangesInsideOneHourAreNotSeen) {
  // Negative from 10:10 to 10:20 only: the hour's ends agree, and the first
  // change met is the one at 15:30.
  const double dip1 = kStart + (10 * 60 + 10) / 1440.0, dip2 = kStart + (10 * 60 + 20) / 1440.0;
  const double later = kStart + 15.5 / 24.0;
  const auto q = [&](double t) { return (t > dip1 && t < dip2) || t > later ? -1.0 : 1.0; };
  const double found = FindSignChangeSecond(kStart, q);
  EXPECT_NEAR(found, later, 1.5 * kSecond);
}

TEST(Sort_the_JDs, SortsTheSplitPointsAndKeepsEqualOnes) {
  struct Case {
    std::vector<double> in;
  } cases[] = {{{1.0, 2.0}}, {{1.0, 2.0, 1.5}}, {{1.0, 2.0, 1.7, 1.2, 1.2, 1.9}}, {{5.0, 4.0, 3.0, 2.0, 1.0, 0.5}}};
  for (const auto& c : cases) {
    Quenfar q;
    q.stepBreakCount = static_cast<int16_t>(c.in.size());
    for (size_t i = 0; i < c.in.size(); ++i) q.stepBreaks[i + 1] = c.in[i];
    Sort_the_JDs(q);
    std::vector<double> expected = c.in;
    std::sort(expected.begin(), expected.end());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(q.stepBreaks[i + 1], expected[i]);
  }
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
};

TEST_F(DeclinationSolvers, ZeroCrossingIsTheLastWholeSecondBeforeTheChange) {
  // The Sun crosses the equator going north on 20 March 2005.
  const double t1 = 2453449.5;
  const double found = Find_if_zero_cross_during_time_period(q, t1, t1 + 1, 0, 0);
  ASSERT_GT(found, t1);
  ASSERT_LT(found, t1 + 1);
  EXPECT_LT(OffWholeSecond(t1, found), 1e-3);
  EXPECT_LT(DeclinationInFrame(q, found, 0, 0), 0.0);
  EXPECT_GE(DeclinationInFrame(q, found + kSecond, 0, 0), 0.0);
  const auto lib = LibraryDeclination(found, SE_SUN, false);
  EXPECT_LT(std::fabs(lib.value), OneSecondOf(lib.speed));
}

TEST_F(DeclinationSolvers, ExtremeIsTheLastWholeSecondBeforeTheSpeedChanges) {
  // The Moon turns south of the equator early on 3 December 2005 (UT).
  const double t1 = 2453707.5;
  const double found = Find_if_max_declination_during_time_period(q, t1, t1 + 1, 1, 0);
  ASSERT_GT(found, t1);
  ASSERT_LT(found, t1 + 1);
  DeclinationInFrame(q, found, 1, 0);
  const double before = q.bodySpeed;
  DeclinationInFrame(q, found + kSecond, 1, 0);
  EXPECT_LT(before, 0.0);  // still going south
  EXPECT_GE(q.bodySpeed, 0.0);
  EXPECT_LT(LibraryDeclination(found, SE_MOON, false).value, -20.0);
}

TEST_F(DeclinationSolvers, TwoCrossingsInsideOneStepAreNotSeenButTwentyMinuteStepsFindEach) {
  // The Ascendant crosses the equator twice on 1 December 2005 (UT).
  const double day = kStart;
  EXPECT_EQ(Find_if_zero_cross_during_time_period(q, day, day + 1, kAscendant, 0), 0.0);
  std::vector<double> found;
  for (double t = day; t <= day + 1; t += 1.0 / 72.0) {
    const double jd = Find_if_zero_cross_during_time_period(q, t, t + 1.0 / 72.0, kAscendant, 0);
    if (jd == 0) continue;
    EXPECT_GE(jd, t);  // found inside the first hour after the step start
    EXPECT_LE(jd, t + 1.0 / 72.0);
    const double a = Get_1_Planet_decl(q, jd, kAscendant);
    const double b = Get_1_Planet_decl(q, jd + kSecond, kAscendant);
    EXPECT_NE(a >= 0, b >= 0);
    found.push_back(jd);
  }
  EXPECT_EQ(found.size(), 2u);
}

TEST_F(DeclinationSolvers, AFrameOtherThanGeocentricOrHeliocentricNeverChanges) {
  EXPECT_EQ(Find_if_zero_cross_during_time_period(q, 2453449.5, 2453450.5, 0, 2), 0.0);
}

TEST_F(DeclinationSolvers, TheP1PeriodChecksFollowTheHelioBox) {
  // Earth's heliocentric declination (its orbit seen from the Sun) changes
  // sign near the equinoxes too.
  q.p1Body = 14;
  q.chkP1Planets_G_or_H = 1;
  double jd = 0;
  for (double t = 2453443.5; t < 2453457.5 && jd == 0; t += 1) {
    Get_decl_today_and_tomorrow_zero_cross(q, t, t + 1);
    jd = q.exactJd;
  }
  ASSERT_NE(jd, 0.0);
  EXPECT_NE(Get_1_Planet_latitude(q, jd, 14) >= 0, Get_1_Planet_latitude(q, jd + kSecond, 14) >= 0);
  const auto lib = LibraryDeclination(jd, SE_EARTH, true);
  EXPECT_LT(std::fabs(lib.value), OneSecondOf(lib.speed));
}

TEST_F(DeclinationSolvers, ParallelIsExactToTheSecondAndContraParallelRejectsEqualDeclinations) {
  // Sun and Venus share a southern declination on 8 December 2005.
  q.p1Body = 0;
  q.p2Body = 3;
  SecantMethod_Declination(q, 2453713.5, 2453714.5, 0.00007, 100, kParallelSlot);
  const double jd = q.exactJd;
  ASSERT_GT(jd, 2453713.5);
  ASSERT_LT(jd, 2453714.5);
  const auto sun = LibraryDeclination(jd, SE_SUN, false);
  const auto venus = LibraryDeclination(jd, SE_VENUS, false);
  EXPECT_LT(std::fabs(sun.value - venus.value), OneSecondOf(sun.speed - venus.speed));
  EXPECT_LT(sun.value, 0.0);
  EXPECT_NEAR(q.p1ExactSpeed, sun.speed, 1e-6);
  // |Venus| - |Sun| is zero at the same moment, but both lie south.
  SecantMethod_Declination(q, 2453713.5, 2453714.5, 0.00007, 100, kContraParallelSlot);
  EXPECT_EQ(q.exactJd, 0.0);
}

TEST_F(DeclinationSolvers, TransitToNatalSolvesAgainstTheNatalDeclination) {
  q.optNatal_Transit_Progressed = {true, false};
  q.p1Body = 0;
  q.p2Body = 3;
  const double when = 2453700.3;  // the Sun's declination there is Venus's natal one
  q.natalDeclinations[3] = LibraryDeclination(when, SE_SUN, false).value;
  SecantMethod_Declination(q, 2453699.5, 2453700.5, 0.00007, 100, kParallelSlot);
  ASSERT_NE(q.exactJd, 0.0);
  EXPECT_NEAR(q.exactJd, when, kSecond);
  const auto sun = LibraryDeclination(q.exactJd, SE_SUN, false);
  EXPECT_LT(std::fabs(sun.value - q.natalDeclinations[3]), OneSecondOf(sun.speed));
}

TEST_F(DeclinationSolvers, MirrorSolverFindsThirtyDegreesOnOppositeSides) {
  // Moon north and Venus south 30 degrees apart on 10 December 2005 (UT).
  q.p1Body = 1;
  q.p2Body = 3;
  SecantMethod_Declination_30(q, 2453715.0, 2453715.5, 0.00007, 100, 0);
  const double jd = q.exactJd;
  ASSERT_NE(jd, 0.0);
  const auto moon = LibraryDeclination(jd, SE_MOON, false);
  const auto venus = LibraryDeclination(jd, SE_VENUS, false);
  EXPECT_NE(moon.value >= 0, venus.value >= 0);
  EXPECT_LT(std::fabs(std::fabs(moon.value) + std::fabs(venus.value) - 30.0), OneSecondOf(moon.speed - venus.speed));
}

TEST_F(DeclinationSolvers, ASolveThatCannotConvergeGivesZero) {
  // Sun and Jupiter never share a declination in this week.
  q.p1Body = 0;
  q.p2Body = 5;
  SecantMethod_Declination(q, 2453705.5, 2453706.5, 0.00007, 100, kParallelSlot);
  EXPECT_EQ(q.exactJd, 0.0);
}
