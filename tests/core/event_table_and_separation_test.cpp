// The pieces the longitude scan is built from: the event table's order and
// marks, the signed separation with its crossing ratio, where the P2 side's
// longitude comes from, and the secant solver's own stopping rules.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "commands/search_request.h"
#include "form/form_readers.h"
#include "form/settings_files.h"
#include "astro/ephemeris.h"
#include "astro/time_conversions.h"
#include "output/event_views.h"
#include "search/common/event_order.h"
#include "search/common/search_inputs.h"
#include "search/common/secant_solver.h"
#include "search/common/separation.h"
#include "search/longitude/longitude_scan.h"
#include "support/ephemeris_check.h"
#include "support/test_program.h"

using namespace quenfar;
using namespace quenfar::testing;

TEST(EventTable, MarksAndSignNumbers) {
  struct Case {
    double p1, p2;
    const char* mark;
  } cases[] = {{10, 200, "1"}, {200, 10, "-1"}, {10, 350, "1"}, {190, 10, "1"}, {0, 0, "1"}};
  for (const auto& c : cases) EXPECT_STREQ(RelativePositionMark(c.p1, c.p2), c.mark) << c.p1 << " " << c.p2;
  EXPECT_EQ(SignNumber(0.0), 1);
  EXPECT_EQ(SignNumber(29.9), 1);
  EXPECT_EQ(SignNumber(30.0), 2);
  EXPECT_EQ(SignNumber(359.9), 12);
}

// The order of the table is by local time to the second: times out of
// order, two of them in the same second, and a moment whose year a date
// text cannot hold (it sorts as the earliest).
TEST(EventTable, OrderByLocalTimeToTheSecond) {
  const double dec1 = GetJulianDay(12, 1, 2005);
  const double hour = 1.0 / 24.0;
  std::vector<Event> events(7);
  const double times[] = {dec1 + 4 * 24 * hour + 14 * hour,  // 5 Dec 14:00 UT
                          dec1 + kSecond,                    // 1 Dec 00:00:01
                          dec1 - kSecond,                    // 30 Nov 23:59:59
                          dec1 + 4 * 24 * hour + 14 * hour + 0.2 * kSecond,  // the same second as the first
                          dec1 + 32,                         // 2 Jan 2006
                          dec1,                              // 1 Dec 00:00:00
                          -1e7};                             // thousands of years before 1 AD
  for (size_t i = 0; i < events.size(); ++i) {
    events[i].jd = times[i];
    events[i].p1 = static_cast<int16_t>(i);
  }
  const std::vector<int32_t> order = OrderByLocalTime(events, 0.0);
  ASSERT_EQ(order.size(), events.size());
  EXPECT_EQ(order.front(), 6);
  const std::vector<int32_t> middle(order.begin() + 1, order.begin() + 4);
  EXPECT_EQ(middle, (std::vector<int32_t>{2, 5, 1}));
  // Events of the same second come next in either order, then the latest.
  EXPECT_TRUE((order[4] == 0 && order[5] == 3) || (order[4] == 3 && order[5] == 0));
  EXPECT_EQ(order[6], 4);
  // The time zone moves the local times, not their order here; an empty run
  // has an empty table.
  EXPECT_EQ(OrderByLocalTime(events, -5.5).front(), 6);
  EXPECT_TRUE(OrderByLocalTime({}, 0.0).empty());
}

TEST(Separation, SignedSeparationCases) {
  struct Case {
    double a, b;
    float angle;
    double expected;
  } cases[] = {
      {10, 12, 0, -2},  {14, 12, 0, 2},   {0, 95, 90, -5},   {0, 85, 90, 5},
      {0, 265, 90, 5},  {355, 5, 0, -10}, {0, 180, 180, 0},  {10, 190, 0, 180},  // D = 180 is not negated
      {190, 10, 0, -180},                                                          // D = -180 is
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(SignedSeparation(c.a, c.b, c.angle), c.expected) << c.a << " " << c.b << " " << c.angle;
}

TEST(Separation, CrossingRatioAndWhenItAsksForASolve) {
  struct Case {
    double start, end, ratio;
    bool brackets;
  } cases[] = {
      {-2, -2, 1000, false},  // equal separations
      {0, 0, 1000, false},    // both 0
      {-1, 1, 0.5, true},     {3, -1, 0.25, true},  {2, 1, -1, true},
      {1, 2, 2, false},       {-1000, 1, 1.0 / 1001.0, true},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(CrossingRatio(c.start, c.end), c.ratio) << c.start << " " << c.end;
    EXPECT_EQ(Brackets(CrossingRatio(c.start, c.end)), c.brackets) << c.start << " " << c.end;
  }
  EXPECT_TRUE(Brackets(1.0009));
  EXPECT_FALSE(Brackets(1.001));
  EXPECT_FALSE(Brackets(-1.001));
  EXPECT_FALSE(Brackets(std::numeric_limits<double>::quiet_NaN()));
}

// Where the P2 side's longitude comes from in each kind of run: the degree
// box against the zodiac degree, the natal position (and its speed) against
// natal positions, the library's moving body otherwise.
TEST(Separation, TheP2SideOfEachKindOfRun) {
  Quenfar q = StartedProgram();
  q.txtStartdate = "01/01/2005";
  q.txtEndDate = "03/31/2005";
  TickOnly(q.chkP1Planets, {0});
  TickOnly(q.chkP2Planets, {4});
  TickAspects(q, {0, 3, 7, 14});
  using quenfar::testing::SearchInputsOfForm;

  q.txtZodiacDegree = "300.25";
  SearchRun run = Start_Calcs(SearchInputsOfForm(q, CalcMode::kAspects, 0), {}, q.run);
  ASSERT_FALSE(run.pass.events.empty());
  for (const Event& e : run.pass.events) {
    EXPECT_EQ(e.kind, EventKind::kDegreeTransit);
    EXPECT_EQ(e.lon2, 300.25);
  }
  q.txtZodiacDegree = "";  // no number reads as 0
  EXPECT_EQ(SearchInputsOfForm(q, CalcMode::kAspects, 0).zodiacDegree, 0.0);

  SelectTransitOption(q, 0);
  const SearchInputs natal = SearchInputsOfForm(q, CalcMode::kAspects, 1);
  const LibraryPosition marsAtBirth = LibraryPositionAt(natal.natalJd, 4);
  EXPECT_NEAR(natal.natalLongitudes[4], marsAtBirth.longitude, 1e-9);
  EXPECT_NEAR(natal.natalSpeeds[4], marsAtBirth.speed, 1e-9);
  EXPECT_NEAR(natal.natalDeclinations[4], marsAtBirth.declination, 1e-9);
  run = Start_Calcs(natal, {}, q.run);
  ASSERT_FALSE(run.pass.events.empty());
  EXPECT_TRUE(run.pass.natal);
  for (const Event& e : run.pass.events) {
    EXPECT_EQ(e.lon2, natal.natalLongitudes[4]);
    EXPECT_EQ(e.speed2, natal.natalSpeeds[4]);
  }

  SelectTransitOption(q, 1);
  run = Start_Calcs(SearchInputsOfForm(q, CalcMode::kAspects, 1), {}, q.run);
  ASSERT_FALSE(run.pass.events.empty());
  for (const Event& e : run.pass.events) {
    const LibraryPosition mars = LibraryPositionAt(e.jd, 4);
    EXPECT_NEAR(e.lon2, mars.longitude, 1e-9);
    EXPECT_NEAR(e.speed2, mars.speed, 1e-9);
  }
}

// The solver on the separation of the Sun from a fixed degree, as the scan
// builds it, and the ways a solve ends without a root.
TEST(SecantMethod, ConjunctionWithAFixedDegreeAndItsFailures) {
  Quenfar q = StartedProgram();
  Ephemeris ephemeris(ReadEphemerisSettings(q));
  const double t = 2453705.5;
  const double sunThen = LibraryPositionAt(t + 0.4, 0).longitude;
  int calls = 0;
  auto separation = [&](double degree, float angle) {
    return [&, degree, angle](double x) {
      ++calls;
      EXPECT_TRUE(std::isfinite(x));
      return SignedSeparation(ephemeris.At(x, 0, false, Coordinate::kLongitude).value, degree, angle);
    };
  };
  const std::optional<double> root = SecantMethod(separation(sunThen, 0), t, t + 1, 7e-05, 100);
  ASSERT_TRUE(root);
  const LibraryPosition at = LibraryPositionAt(*root, 0);
  EXPECT_LE(std::fabs(at.longitude - sunThen), OneSecondOf(at.speed));

  // A degree the Sun reaches only about three weeks later: the first
  // correction is far beyond 1.001 days and the solve fails.
  EXPECT_FALSE(SecantMethod(separation(sunThen + 20, 0), t, t + 1, 7e-05, 100));

  // A square whose step holds the moment the Sun passes the degree: the
  // separation jumps from about +90 to about -90 there and is no root.
  EXPECT_FALSE(SecantMethod(separation(sunThen, 90), t, t + 1, 7e-05, 100));

  // Too few iterations for the tolerance: no root.
  EXPECT_FALSE(SecantMethod(separation(sunThen, 0), t, t + 1, 1e-12, 2));

  // An angle beyond single precision makes every separation infinite: the
  // solve gives up after its first two values instead of iterating on
  // times that are not numbers.
  calls = 0;
  EXPECT_FALSE(SecantMethod(separation(sunThen, std::numeric_limits<float>::infinity()), t, t + 1, 7e-05, 100));
  EXPECT_EQ(calls, 2);
}

// Equal values at the two points: their midpoint is the answer.
TEST(SecantMethod, EqualValuesGiveTheMidpoint) {
  EXPECT_DOUBLE_EQ(SecantMethod([](double) { return 0.0; }, 10.0, 11.0, 1e-3, 5).value_or(0), 10.5);
  // A straight line is solved in one correction.
  EXPECT_NEAR(SecantMethod([](double x) { return x - 10.25; }, 10.0, 11.0, 1e-6, 5).value_or(0), 10.25, 1e-12);
}
