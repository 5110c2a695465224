// The speed bounds the influence walk and the longitude scan rely on to pass
// over days without asking the library: checked against the library's own
// longitudes. No body moves farther in a day than its bound allows, and a
// body said to move one way never moves back.
#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>
#include <string>

#include "form/form_readers.h"
#include "astro/ephemeris.h"
#include "astro/motion_bounds.h"
#include "support/test_program.h"

using namespace quenfar;
using namespace quenfar::testing;

namespace {

double LibraryLongitude(double jd, int body, bool helio) {
  double xx[6] = {0, 0, 0, 0, 0, 0};
  char err[256] = "";
  swe_calc_ut(jd, body, SEFLG_SWIEPH | (helio ? SEFLG_HELCTR : 0), xx, err);
  return xx[0];
}

// Signed change of a longitude, -180..180.
double Change(double from, double to) {
  double d = std::fmod(to - from, 360.0);
  if (d > 180.0) d -= 360.0;
  if (d < -180.0) d += 360.0;
  return d;
}

// Every step of `days` from `from` to `to`: the longitude moves no more than
// the bound allows, and one way for a body that goes one way.
void ExpectWithinBound(const EphemerisSettings& settings, int body, bool helio, double from, double to, double days) {
  const double bound = LongitudeSpeedBound(settings, static_cast<int16_t>(body), helio);
  const int way = OneWayMotion(settings, static_cast<int16_t>(body), helio);
  if (bound == 0.0) return;
  double before = LibraryLongitude(from, body, helio);
  for (double t = from + days; t <= to; t += days) {
    const double now = LibraryLongitude(t, body, helio);
    const double moved = Change(before, now);
    ASSERT_LE(std::fabs(moved), bound * days) << "body " << body << (helio ? " helio" : "") << " at " << t;
    if (way != 0 && bound * days < 180.0) {  // a step short enough for the change to show the way
      ASSERT_GT(moved * way, 0.0) << "body " << body << (helio ? " helio" : "") << " at " << t;
    }
    before = now;
  }
}

TEST(MotionBounds, EveryBodyStaysWithinItsBoundDayByDayAndOverTwoMillennia) {
  Quenfar q = StartedProgram();
  const EphemerisSettings settings = ReadEphemerisSettings(q);
  for (int body = 0; body <= 20; ++body) {
    for (bool helio : {false, true}) {
      SCOPED_TRACE("body " + std::to_string(body) + (helio ? " helio" : " geo"));
      ExpectWithinBound(settings, body, helio, 2449718.5, 2457023.5, 1.0);    // 1995..2015, every day
      ExpectWithinBound(settings, body, helio, 2086307.5, 2816787.5, 97.0);   // 1000..3000, every 97 days
    }
  }
}

// Bodies without a known bound: the chart angles, bodies of the asteroid
// file, and bodies without a position in a frame.
TEST(MotionBounds, NoBoundWhereNoneIsKnown) {
  Quenfar q = StartedProgram();
  q.asteroidTable[1] = {"Nofile", "21", "109999", "Nofile"};
  const EphemerisSettings settings = ReadEphemerisSettings(q);
  for (int16_t body : {kAscendant, kMidheaven, int16_t{21}}) EXPECT_EQ(LongitudeSpeedBound(settings, body, false), 0.0);
  EXPECT_EQ(LongitudeSpeedBound(settings, 14, false), 0.0);  // Earth has no geocentric motion to bound
  EXPECT_EQ(LongitudeSpeedBound(settings, 1, true), 0.0);    // nor the Moon a heliocentric one
  EXPECT_EQ(OneWayMotion(settings, 2, false), 0);            // Mercury turns
  EXPECT_EQ(OneWayMotion(settings, 2, true), 1);             // but not around the Sun
}

}  // namespace
