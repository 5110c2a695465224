// No longitude aspect is missed or listed twice: the longitude scan held
// against the library's own longitudes, sampled finely over long spans. For
// every ticked slot, each moment at which the sampled angle from the P2 body
// to P1 passes the aspect angle (either side) is listed exactly once inside
// its sample, and every listed event is a real one. Moon pairs are sampled
// every hour over two years (the Moon against the true Lilith, which moves
// fastest of all its partners, the mean node and Mars), slow pairs every six
// hours over twenty years (through their stations and triple conjunctions).
#include <gtest/gtest.h>
#include <swephexp.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "astro/aspect_catalogue.h"
#include "commands/commands.h"
#include "commands/longitude_commands.h"
#include "form/run_command.h"
#include "output/event_views.h"
#include "cli/cli_options.h"
#include "support/ephemeris_check.h"
#include "support/test_program.h"

using namespace quenfar;
using namespace quenfar::testing;

namespace {

constexpr double kSecond = 1.0 / 86400.0;
constexpr double kExact = kSecond / 10;  // days: how close a listed moment is to the library's
constexpr int kTrueLilith = 13;

struct Value {
  double longitude = 0, speed = 0;
};
// Geocentric tropical longitude and its speed, straight from the library.
Value LibraryLongitude(double jd, int body) {
  double xx[6] = {0, 0, 0, 0, 0, 0};
  char err[256] = "";
  swe_calc_ut(jd, body, SEFLG_SWIEPH | SEFLG_SPEED, xx, err);
  return {xx[0], xx[3]};
}

// An angle brought into (-180, 180].
double Wrapped(double degrees) {
  double d = std::fmod(degrees, 360.0);
  if (d <= -180.0) d += 360.0;
  if (d > 180.0) d -= 360.0;
  return d;
}

struct Span {
  const char* start;
  const char* end;
  double fromJd, toJd;  // 0 h UT of the start date and of the day after the end date
  double sample;        // days
};

struct PairCase {
  int p1, p2;
};

// Runs the aspectarian over the span for each pair (P1 against P2) with
// the fixed-angle slots 0..14 ticked, and holds the pair's events against
// the sampled library.
void ExpectEveryAspectOnce(const Span& span, const std::vector<PairCase>& pairs, int expectedAtLeast) {
  for (const PairCase& p : pairs) {
    SCOPED_TRACE("pair " + std::to_string(p.p1) + "/" + std::to_string(p.p2));
    Quenfar q = StartedProgram();
    q.txtStartdate = span.start;
    q.txtEndDate = span.end;
    q.txtTZ = "0";
    TickOnly(q.chkP1Planets, {p.p1});
    TickOnly(q.chkP2Planets, {p.p2});
    std::vector<int16_t> slots;
    for (int16_t k = 0; k < kCustomSlot; ++k) {
      q.chkAspects[static_cast<size_t>(k)] = 1;
      slots.push_back(k);
    }
    q.chkAspects[kCustomSlot] = 0;
    const Result o = Click(q, cmdAspectarian_Click);
    ASSERT_TRUE(o.ok);
    std::vector<std::vector<double>> found(kCustomSlot);
    for (const Event& e : LastPass(o).events) {
      if (e.p1 != p.p1 || e.p2 != p.p2) continue;
      ASSERT_LT(e.slot, kCustomSlot);
      found[static_cast<size_t>(e.slot)].push_back(e.jd);
    }
    // Every listed event is real: the angle from P2 to P1 is the aspect
    // angle, on one side or the other, to what the pair's motion allows
    // over a tenth of a second (the library's true Lilith, computed from
    // three positions of the Moon, wavers by some 5e-5 degrees from one
    // moment to the next, which is allowed for on top).
    for (int16_t k : slots) {
      const double angle = static_cast<double>(AspectAngle(q.chkAspectsCaption, k));
      for (double jd : found[static_cast<size_t>(k)]) {
        const Value a = LibraryLongitude(jd, p.p1), b = LibraryLongitude(jd, p.p2);
        const double waver = p.p1 == kTrueLilith || p.p2 == kTrueLilith ? 1e-4 : 0.0;
        const double room = (std::fabs(a.speed) + std::fabs(b.speed)) * kExact + 1e-9 + waver;
        const double x = Wrapped(a.longitude - b.longitude);
        EXPECT_LT(std::fmin(std::fabs(Wrapped(x - angle)), std::fabs(Wrapped(x + angle))), room)
            << "slot " << k << " at " << jd;
      }
    }
    // Every passage the sampling shows is listed exactly once in its sample.
    int changes = 0;
    double before = Wrapped(LibraryLongitude(span.fromJd, p.p1).longitude -
                            LibraryLongitude(span.fromJd, p.p2).longitude);
    for (double t = span.fromJd; t + span.sample <= span.toJd; t += span.sample) {
      const double now = Wrapped(LibraryLongitude(t + span.sample, p.p1).longitude -
                                 LibraryLongitude(t + span.sample, p.p2).longitude);
      for (int16_t k : slots) {
        const double angle = static_cast<double>(AspectAngle(q.chkAspectsCaption, k));
        for (int n = 0; n < 2; ++n) {
          if (n == 1 && (angle == 0.0 || angle == 180.0)) continue;  // one point only
          const double side = n == 0 ? angle : -angle;
          const double g0 = Wrapped(before - side), g1 = Wrapped(now - side);
          // A change of sign across the far side (a jump of about 360) is no passage.
          if ((g0 < 0) == (g1 < 0) || std::fabs(g0) > 90.0 || std::fabs(g1) > 90.0) continue;
          ++changes;
          int listed = 0;
          for (double jd : found[static_cast<size_t>(k)])
            listed += jd >= t - kSecond && jd <= t + span.sample + kSecond ? 1 : 0;
          EXPECT_EQ(listed, 1) << "slot " << k << " (" << side << "), passage in the sample from " << t;
        }
      }
      before = now;
    }
    EXPECT_GT(changes, expectedAtLeast);
    // None twice: two events of one slot never lie within a second.
    for (const auto& times : found)
      for (size_t a = 0; a < times.size(); ++a)
        for (size_t b = a + 1; b < times.size(); ++b) EXPECT_GE(std::fabs(times[a] - times[b]), kSecond);
  }
}

TEST(LongitudeCompleteness, TwoYearsOfMoonPairsSampledHourly) {
  // The true Lilith moves up to about 9 degrees a day and turns often; the
  // Moon's partner is read with the room its motion allows.
  ExpectEveryAspectOnce({"01/01/2005", "12/31/2006", 2453371.5, 2454101.5, 1.0 / 24.0},
                        {{1, 13}, {1, 10}, {4, 1}}, 600);
}

TEST(LongitudeCompleteness, TwentyYearsOfSlowPairsSampledEverySixHours) {
  ExpectEveryAspectOnce({"01/01/2000", "12/31/2019", 2451544.5, 2458849.5, 0.25},
                        {{2, 3}, {4, 5}, {0, 2}, {6, 7}}, 20);
}

// Two crossings of one step near a turn of the pair's separation, which the
// step's ends do not show: Mercury entered Aquarius on 01/04/1970 at
// 04:20:17.9 UT and left it at 11:59:21.6 UT, stationing at 300.0024
// degrees between; Mercury reached 150 degrees from Pluto at 00:21:47 and
// again at 14:30:09 UT on 02/08/1956. Each is listed, in every time zone
// (the zone places the steps), at the library's moment.
TEST(LongitudeCompleteness, BothCrossingsBesideATurnInsideOneStep) {
  struct Case {
    const char* command;
    const char* start;
    const char* end;
    int p1, p2;  // p2 -1: the ingress into Aquarius
    double angle;
    double from, to;  // the two moments, UT, within a minute
  };
  const Case cases[] = {
      {"ingresses", "12/01/1969", "02/28/1970", 2, -1, 300.0, 2440590.6808, 2440590.9996},
      {"aspectarian", "01/20/1956", "02/28/1956", 2, 9, 150.0, 2435511.5151, 2435512.1043},
  };
  for (const Case& c : cases)
    for (const char* zone : {"0", "America/New_York", "Australia/Lord_Howe"}) {
      SCOPED_TRACE(std::string(c.command) + " in " + zone);
      Quenfar q = StartedProgram();
      q.txtStartdate = c.start;
      q.txtEndDate = c.end;
      q.txtTZ = zone;
      TickOnly(q.chkP1Planets, {static_cast<int16_t>(c.p1)});
      if (c.p2 >= 0) TickOnly(q.chkP2Planets, {static_cast<int16_t>(c.p2)});
      if (c.p2 >= 0) TickAspects(q, {12});  // 150
      const Result o = RunCommand(q, *FindCommand(c.command));
      ASSERT_TRUE(o.ok) << o.error;
      std::vector<double> near;
      for (const Event& e : LastPass(o).events) {
        if (e.p1 != c.p1 || e.jd < c.from - 0.01 || e.jd > c.to + 0.01) continue;
        near.push_back(e.jd);
        const Value a = LibraryLongitude(e.jd, c.p1);
        const Value b = c.p2 >= 0 ? LibraryLongitude(e.jd, c.p2) : Value{};
        const double x = Wrapped(a.longitude - b.longitude);
        const double off = std::fmin(std::fabs(Wrapped(x - c.angle)), std::fabs(Wrapped(x + c.angle)));
        EXPECT_LT(off, (std::fabs(a.speed) + std::fabs(b.speed)) * kExact + 1e-9) << e.jd;
      }
      ASSERT_EQ(near.size(), 2u) << o.text;
      std::sort(near.begin(), near.end());
      EXPECT_NEAR(near[0], c.from, 1.0 / 1440);
      EXPECT_NEAR(near[1], c.to, 1.0 / 1440);
    }
}

// The separations of two bodies seen from the Earth in the tropical zodiac
// are scanned and solved without the nutation, which moves both by one
// angle; everywhere else it does not cancel and the true longitudes are
// solved. Each kind of pair's events are the true longitudes' own, to a
// tenth of a second of the pair's motion: against a natal point or a degree
// (where the nutation of the moment would move the moment by minutes), in
// the sidereal zodiac, from the Sun, across frames, with the influence
// windows.
TEST(LongitudeCompleteness, EveryKindOfPairIsExactOnTheTrueLongitudes) {
  struct Case {
    const char* name;
    std::vector<std::string> words;
    Frame p1Frame, p2Frame;
  };
  const std::vector<Case> cases = {
      {"transit", {"aspectarian", "--p1", "Sun,Mercury", "--p2", "Venus,Mars"}, {}, {}},
      {"natal", {"aspectarian", "--natal-too", "--p1", "Sun,Mercury", "--p2", "Venus,Mars"}, {}, {}},
      {"degree", {"zodiac-degree", "--p1", "Sun,Mercury", "--degree", "123.4567"}, {}, {}},
      {"ingresses", {"ingresses", "--p1", "Sun,Mercury"}, {}, {}},
      {"sidereal", {"aspectarian", "--sidereal", "--p1", "Sun,Mercury", "--p2", "Venus,Mars"}, {false, true}, {false, true}},
      {"helio", {"aspectarian", "--helio1", "--helio2", "--p1", "Mercury,Earth", "--p2", "Venus,Mars"}, {true, false}, {true, false}},
      {"mixed", {"aspectarian", "--helio2", "--p1", "Sun,Mercury", "--p2", "Venus,Mars"}, {}, {true, false}},
      {"influence", {"influence", "--p1", "Sun,Mercury", "--p2", "Venus,Mars"}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Quenfar q = StartedProgram();
    q.txtStartdate = "01/01/2005";
    q.txtEndDate = "06/30/2005";
    q.txtTZ = "0";
    std::vector<std::string> words = {"quenfar-cli"};
    words.insert(words.end(), c.words.begin(), c.words.end());
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    cli::Invocation inv;
    ASSERT_EQ(cli::ParseArguments(static_cast<int>(argv.size()), argv.data(), inv), "");
    ASSERT_EQ(cli::ApplyOptions(q, inv), "");
    const Result o = RunCommand(q, *FindCommand(inv.command));
    ASSERT_TRUE(o.ok) << o.error;
    int checked = 0;
    for (const EventPass& pass : o.runs)
      for (const Event& e : pass.events) {
        const LibraryPosition a = LibraryBodyAt(e.p1, e.jd, c.p1Frame);
        double b = 0, bSpeed = 0;
        if (pass.pairMode == 0) {
          b = pass.zodiacDegree;
        } else if (pass.natal) {
          b = e.lon2;
        } else {
          const LibraryPosition p = LibraryBodyAt(e.p2, e.jd, c.p2Frame);
          b = p.longitude;
          bSpeed = p.speed;
        }
        const double angle = static_cast<double>(AspectAngle(q.chkAspectsCaption, e.slot));
        const double x = Wrapped(a.longitude - b);
        const double off = std::fmin(std::fabs(Wrapped(x - angle)), std::fabs(Wrapped(x + angle)));
        // Ingresses and degree transits reach the degree plus a multiple of 30.
        const double toGrid = pass.pairMode == 0 ? std::fabs(Wrapped(x - angle)) : off;
        EXPECT_LT(std::fmin(off, toGrid), (std::fabs(a.speed) + std::fabs(bSpeed)) * kExact + 1e-9)
            << "body " << e.p1 << " slot " << e.slot << " at " << e.jd;
        ++checked;
      }
    EXPECT_GT(checked, 5);
  }
}

}  // namespace
