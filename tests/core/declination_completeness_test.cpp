// No declination event is missed: a year of the Moon against Sun..Pluto, in
// declination and in ecliptic latitude, held against the library's own
// values sampled every half hour. Every sign change of |Moon| - |other| the
// sampling shows is listed inside its half hour, as a parallel where the two
// stand in one hemisphere and a contra-parallel where they stand in opposite
// ones; every listed event is a real one, and none is listed twice. The
// 30-degree mirror is held the same way against |other - Moon| - 30.
#include <gtest/gtest.h>
#include <swephexp.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "commands/declination_commands.h"
#include "output/event_views.h"
#include "support/test_program.h"

using namespace quenfar;
using namespace quenfar::testing;

namespace {

constexpr int kMoon = 1;
constexpr double kSecond = 1.0 / 86400.0;
constexpr double kSample = 1.0 / 48.0;  // half an hour

// Geocentric declination (or ecliptic latitude) and its speed, straight from the library.
struct Value {
  double value = 0, speed = 0;
};
Value LibraryValue(double jd, int body, bool latitudes) {
  int32 flags = SEFLG_SWIEPH | SEFLG_SPEED;
  if (!latitudes) flags |= SEFLG_EQUATORIAL;
  double xx[6] = {0, 0, 0, 0, 0, 0};
  char err[256] = "";
  swe_calc_ut(jd, body, flags, xx, err);
  return {xx[1], xx[4]};
}

Quenfar YearOfMoonPairs(bool latitudes) {
  Quenfar q = StartedProgram();
  q.txtStartdate = "01/01/2005";
  q.txtEndDate = "12/31/2005";
  q.txtTZ = "0";
  TickOnly(q.chkP1Planets, {kMoon});
  TickOnly(q.chkP2Planets, {0, 2, 3, 4, 5, 6, 7, 8, 9});
  TickAspects(q, {kParallelSlot, kContraParallelSlot});
  q.chkUseLatitudes = latitudes ? 1 : 0;
  return q;
}

// The events of the last run of a command for one P2 body.
std::vector<Event> EventsWith(const Result& result, int other) {
  std::vector<Event> found;
  for (const Event& e : LastPass(result).events)
    if (e.p1 == kMoon && e.p2 == other) found.push_back(e);
  return found;
}

// Moments where a sampled function of the two bodies' values changes sign:
// each the start of its half hour.
template <typename F>
std::vector<double> SampledSignChanges(const Quenfar& q, int other, bool latitudes, F f) {
  std::vector<double> starts;
  const double from = 2453371.5, to = 2453736.5;  // 1 Jan 2005 .. 1 Jan 2006, 0 h UT
  double before = f(LibraryValue(from, kMoon, latitudes).value, LibraryValue(from, other, latitudes).value);
  for (double t = from; t + kSample <= to; t += kSample) {
    const double now =
        f(LibraryValue(t + kSample, kMoon, latitudes).value, LibraryValue(t + kSample, other, latitudes).value);
    if ((before < 0) != (now < 0)) starts.push_back(t);
    before = now;
  }
  (void)q;
  return starts;
}

void ExpectNoneMissedNoneTwice(bool latitudes) {
  SCOPED_TRACE(latitudes ? "ecliptic latitudes" : "declinations");
  Quenfar q = YearOfMoonPairs(latitudes);
  const Result result = Click(q, cmdAspectarian_Declination_Click);
  ASSERT_TRUE(result.ok);
  int changes = 0, contraParallels = 0;
  for (int other : {0, 2, 3, 4, 5, 6, 7, 8, 9}) {
    SCOPED_TRACE("body " + std::to_string(other));
    const std::vector<Event> events = EventsWith(result, other);
    // Every listed event is real: at its moment the two sizes are equal to
    // what a tenth of a second of their relative motion allows, in the
    // hemispheres its slot names.
    for (const Event& e : events) {
      const Value m = LibraryValue(e.jd, kMoon, latitudes), o = LibraryValue(e.jd, other, latitudes);
      const double room = (std::fabs(m.speed) + std::fabs(o.speed)) * kSecond / 10 + 1e-9;
      EXPECT_LT(std::fabs(std::fabs(m.value) - std::fabs(o.value)), room) << e.jd;
      const bool sameHemisphere = (m.value >= 0) == (o.value >= 0);
      // Within a second of the equator either class may hold.
      if (std::fabs(m.value) > room && std::fabs(o.value) > room) {
        EXPECT_EQ(sameHemisphere, e.slot == kParallelSlot) << e.jd;
      }
    }
    // None twice: two events of one slot never lie within a second.
    for (size_t a = 0; a < events.size(); ++a)
      for (size_t b = a + 1; b < events.size(); ++b) {
        if (events[a].slot == events[b].slot) {
          EXPECT_GE(std::fabs(events[a].jd - events[b].jd), kSecond);
        }
      }
    // None missed: every sign change the sampling sees has an event in its half hour.
    for (double start : SampledSignChanges(q, other, latitudes, [](double m, double o) {
           return std::fabs(m) - std::fabs(o);
         })) {
      ++changes;
      int listed = 0;
      for (const Event& e : events) {
        if (e.jd < start - kSecond || e.jd > start + kSample + kSecond) continue;
        ++listed;
        if (e.slot == kContraParallelSlot) ++contraParallels;
      }
      EXPECT_EQ(listed, 1) << "sign change in the half hour from " << start;
    }
  }
  // A year of nine Moon pairs has hundreds of them, contra-parallels among them.
  EXPECT_GT(changes, 300);
  EXPECT_GT(contraParallels, 100);
}

TEST(DeclinationCompleteness, AYearOfMoonPairsInDeclination) { ExpectNoneMissedNoneTwice(false); }

TEST(DeclinationCompleteness, AYearOfMoonPairsInEclipticLatitude) { ExpectNoneMissedNoneTwice(true); }

// The contra-parallel that a step split at the Moon's equator crossing used to lose.
TEST(DeclinationCompleteness, ContraParallelWhereTheMoonCrossesTheEquatorInTheStep) {
  Quenfar q = StartedProgram();
  q.txtStartdate = "09/17/2005";
  q.txtEndDate = "09/19/2005";
  q.txtTZ = "0";
  TickOnly(q.chkP1Planets, {0, kMoon});
  TickOnly(q.chkP2Planets, {0, kMoon});
  TickAspects(q, {kParallelSlot, kContraParallelSlot});
  const Result result = Click(q, cmdAspectarian_Declination_Click);
  ASSERT_TRUE(result.ok);
  bool found = false;
  for (const Event& e : LastPass(result).events)
    if (e.p1 == kMoon && e.p2 == 0 && e.slot == kContraParallelSlot) {
      found = true;
      EXPECT_EQ(LocalTimeText(result, e.jd), "09/18/2005 07:29:32");
    }
  EXPECT_TRUE(found) << result.text;
}

// The mirror: every sign change of |other - Moon| - 30 in opposite
// hemispheres over the year is listed, each once.
TEST(DeclinationCompleteness, AYearOfMoonMirrors) {
  Quenfar q = YearOfMoonPairs(false);
  const Result result = Click(q, cmdDecl_30_Click);
  ASSERT_TRUE(result.ok);
  int changes = 0;
  for (int other : {0, 2, 3, 4, 5, 6, 7, 8, 9}) {
    SCOPED_TRACE("body " + std::to_string(other));
    const std::vector<Event> events = EventsWith(result, other);
    for (const Event& e : events) {
      const Value m = LibraryValue(e.jd, kMoon, false), o = LibraryValue(e.jd, other, false);
      const double room = (std::fabs(m.speed) + std::fabs(o.speed)) * kSecond / 10 + 1e-9;
      EXPECT_LT(std::fabs(std::fabs(o.value - m.value) - 30.0), room) << e.jd;
      EXPECT_NE(m.value >= 0, o.value >= 0) << e.jd;
    }
    for (size_t a = 0; a + 1 < events.size(); ++a)
      for (size_t b = a + 1; b < events.size(); ++b) EXPECT_GE(std::fabs(events[a].jd - events[b].jd), kSecond);
    for (double start : SampledSignChanges(q, other, false, [](double m, double o) {
           return (m >= 0) != (o >= 0) ? std::fabs(o - m) - 30.0 : -1.0;
         })) {
      // A change that comes only from a body crossing the equator is no mirror.
      const double m0 = LibraryValue(start, kMoon, false).value, o0 = LibraryValue(start, other, false).value;
      const double m1 = LibraryValue(start + kSample, kMoon, false).value;
      const double o1 = LibraryValue(start + kSample, other, false).value;
      if ((m0 >= 0) == (o0 >= 0) || (m1 >= 0) == (o1 >= 0)) continue;
      ++changes;
      int listed = 0;
      for (const Event& e : events) listed += e.jd >= start - kSecond && e.jd <= start + kSample + kSecond ? 1 : 0;
      EXPECT_EQ(listed, 1) << "mirror in the half hour from " << start;
    }
  }
  EXPECT_GT(changes, 20);
}

// Eleven years of the Moon against the Sun, Mercury and Venus, held
// against the library sampled every hour: each sign change of
// |other| - |Moon| the sampling shows is listed exactly once in its hour, as
// a parallel where the two stand in one hemisphere and a contra-parallel
// where they stand in opposite ones. The span holds moments where the Moon
// turns at its greatest declination while the other body stands near the
// Moon's value or its mirror, so that one pair has two roots 8 to 20 hours
// apart inside one whole-day step.
TEST(DeclinationCompleteness, ElevenYearsOfMoonPairsSampledHourly) {
  const std::vector<int> others = {0, 2, 3};
  Quenfar q = StartedProgram();
  q.txtStartdate = "01/01/2005";
  q.txtEndDate = "12/31/2015";
  q.txtTZ = "0";
  TickOnly(q.chkP1Planets, {kMoon});
  TickOnly(q.chkP2Planets, {0, 2, 3});
  TickAspects(q, {kParallelSlot, kContraParallelSlot});
  const Result result = Click(q, cmdAspectarian_Declination_Click);
  ASSERT_TRUE(result.ok);

  constexpr double kHour = 1.0 / 24.0;
  const double from = 2453371.5, to = 2457388.5;  // 1 Jan 2005 .. 1 Jan 2016, 0 h UT
  std::vector<std::vector<Event>> events;
  for (int other : others) events.push_back(EventsWith(result, other));
  std::vector<int> changes(others.size(), 0);
  auto declinations = [&](double t, std::vector<double>& of) {
    of.resize(others.size() + 1);
    of[0] = LibraryValue(t, kMoon, false).value;
    for (size_t n = 0; n < others.size(); ++n) of[n + 1] = LibraryValue(t, others[n], false).value;
  };
  std::vector<double> before, now;
  declinations(from, before);
  for (double t = from; t + kHour <= to; t += kHour) {
    declinations(t + kHour, now);
    for (size_t n = 0; n < others.size(); ++n) {
      const double g0 = std::fabs(before[n + 1]) - std::fabs(before[0]);
      const double g1 = std::fabs(now[n + 1]) - std::fabs(now[0]);
      if ((g0 < 0) == (g1 < 0)) continue;
      ++changes[n];
      int listed = 0;
      int16_t slot = -1;
      for (const Event& e : events[n]) {
        if (e.jd < t - kSecond || e.jd > t + kHour + kSecond) continue;
        ++listed;
        slot = e.slot;
      }
      EXPECT_EQ(listed, 1) << "body " << others[n] << ", sign change in the hour from " << t;
      // Away from the equator the hemispheres name the slot.
      if (listed == 1 && std::fabs(before[0]) > 1.0 && std::fabs(before[n + 1]) > 1.0) {
        const bool same = (before[0] >= 0) == (before[n + 1] >= 0);
        EXPECT_EQ(slot, same ? kParallelSlot : kContraParallelSlot) << "body " << others[n] << " at " << t;
      }
    }
    before.swap(now);
  }
  for (size_t n = 0; n < others.size(); ++n) {
    // About one sign change a week over the eleven years.
    EXPECT_GT(changes[n], 450) << "body " << others[n];
    // Every listed event is real: the sizes of the two declinations meet
    // there, to a tenth of a second of their relative motion.
    for (const Event& e : events[n]) {
      const Value m = LibraryValue(e.jd, kMoon, false), o = LibraryValue(e.jd, others[n], false);
      const double room = (std::fabs(m.speed) + std::fabs(o.speed)) * kSecond / 10 + 1e-9;
      EXPECT_LT(std::fabs(std::fabs(m.value) - std::fabs(o.value)), room) << e.jd;
    }
  }
}

// The two roots of one whole-day step that the scan used to lose, each
// beside its partner a few hours away.
TEST(DeclinationCompleteness, TwoRootsInOneStepAtTheMoonsTurn) {
  struct Case {
    const char* start;
    const char* end;
    int other;
    int slot;
    std::vector<std::string> times;
  };
  const std::vector<Case> cases = {
      {"12/01/2009", "12/04/2009", 2, kContraParallelSlot, {"12/02/2009 12:18:32", "12/03/2009 08:33:32"}},
      {"11/13/2015", "11/15/2015", 0, kParallelSlot, {"11/14/2015 12:38:25", "11/14/2015 23:12:38"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    Quenfar q = StartedProgram();
    q.txtStartdate = c.start;
    q.txtEndDate = c.end;
    q.txtTZ = "0";
    TickOnly(q.chkP1Planets, {kMoon});
    TickOnly(q.chkP2Planets, {c.other});
    TickAspects(q, {c.slot});
    const Result result = Click(q, cmdAspectarian_Declination_Click);
    ASSERT_TRUE(result.ok);
    std::vector<std::string> times;
    for (const Event& e : EventsWith(result, c.other)) times.push_back(LocalTimeText(result, e.jd));
    std::sort(times.begin(), times.end());
    EXPECT_EQ(times, c.times) << result.text;
  }
}

// The two roots of one whole-day step, each beside its partner a few hours
// away, where the watched function turns between them, at a maximum and at
// a minimum (a contra-parallel's turns at a maximum are the Moon crossing
// the equator, which leaves one of the two roots a parallel). Both roots of
// the step are listed, each at the library's moment to a tenth of a second.
TEST(DeclinationCompleteness, TwoRootsInOneStepAtEitherKindOfTurn) {
  struct Case {
    const char* day;   // the step, 0 h to 24 h UT
    double dayJd;
    int other;
    int slot;
  };
  const std::vector<Case> cases = {
      {"11/14/2015", 2457340.5, 0, kParallelSlot},        // Sun - Moon turns at a maximum
      {"02/02/1962", 2437697.5, 6, kParallelSlot},        // Saturn - Moon at a maximum
      {"06/19/1955", 2435277.5, 4, kParallelSlot},        // Mars - Moon at a minimum
      {"08/20/1957", 2436070.5, 6, kContraParallelSlot},  // |Saturn| - |Moon| at a minimum
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.day);
    const auto watched = [&](double jd) {
      const double m = LibraryValue(jd, kMoon, false).value, o = LibraryValue(jd, c.other, false).value;
      return c.slot == kParallelSlot ? o - m : std::fabs(o) - std::fabs(m);
    };
    // The library's own account: the same sign at the step's ends, two sign
    // changes inside it.
    ASSERT_EQ(watched(c.dayJd) < 0, watched(c.dayJd + 1) < 0);
    int changes = 0;
    for (double t = c.dayJd; t < c.dayJd + 1 - 1e-9; t += 1.0 / 288) changes += (watched(t) < 0) != (watched(t + 1.0 / 288) < 0);
    ASSERT_EQ(changes, 2);
    Quenfar q = StartedProgram();
    q.txtStartdate = c.day;
    q.txtEndDate = c.day;
    q.txtTZ = "0";
    TickOnly(q.chkP1Planets, {kMoon});
    TickOnly(q.chkP2Planets, {c.other});
    TickAspects(q, {c.slot});
    const Result result = Click(q, cmdAspectarian_Declination_Click);
    ASSERT_TRUE(result.ok);
    const std::vector<Event> events = EventsWith(result, c.other);
    EXPECT_EQ(events.size(), 2u) << result.text;
    for (const Event& e : events) {
      EXPECT_EQ(e.slot, c.slot);
      EXPECT_NE(watched(e.jd - kSecond / 10) < 0, watched(e.jd + kSecond / 10) < 0) << e.jd;
    }
  }
}

}  // namespace

// Events just after 00:00 UT, where a step begins, are settled like all
// others: within a tenth of a second of the library's moment (the Moon's
// parallel to Venus of 11/28/2003 00:00:15.7 UT was listed half a second off).
TEST(DeclinationCompleteness, EventsJustAfterMidnightAreAsExactAsTheRest) {
  Quenfar q = StartedProgram();
  q.txtStartdate = "11/01/2003";
  q.txtEndDate = "12/31/2003";
  q.txtTZ = "0";
  TickOnly(q.chkP1Planets, {kMoon});
  TickOnly(q.chkP2Planets, {0, 2, 3, 4, 5});
  TickAspects(q, {kParallelSlot, kContraParallelSlot});
  const Result result = Click(q, cmdAspectarian_Declination_Click);
  ASSERT_TRUE(result.ok);
  int nearMidnight = 0;
  for (int other : {0, 2, 3, 4, 5}) {
    for (const Event& e : EventsWith(result, other)) {
      const double intoDay = e.jd + 0.5 - std::floor(e.jd + 0.5);
      if (intoDay < 5.0 / 1440.0) ++nearMidnight;
      const Value m = LibraryValue(e.jd, kMoon, false), o = LibraryValue(e.jd, other, false);
      const double room = (std::fabs(m.speed) + std::fabs(o.speed)) * kSecond / 10 + 1e-9;
      EXPECT_LT(std::fabs(std::fabs(m.value) - std::fabs(o.value)), room) << "body " << other << " at " << e.jd;
    }
  }
  EXPECT_GE(nearMidnight, 1) << "the span holds the event of 11/28/2003 00:00:15.7 UT";
}
