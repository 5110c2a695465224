#include "support/ephemeris_check.h"

#include <swephexp.h>

#include <cmath>

namespace quenfar::testing {

LibraryPosition LibraryPositionAt(double jdUt, int32_t body, bool helio) {
  double xx[6] = {0};
  char err[AS_MAXCH] = {0};
  int32_t flags = SEFLG_SWIEPH | SEFLG_SPEED | (helio ? SEFLG_HELCTR : 0);
  swe_calc_ut(jdUt, body, flags, xx, err);
  LibraryPosition p;
  p.longitude = xx[0];
  p.latitude = xx[1];
  p.speed = xx[3];
  swe_calc_ut(jdUt, body, flags | SEFLG_EQUATORIAL, xx, err);
  p.declination = xx[1];
  p.declinationSpeed = xx[4];
  return p;
}

double AngularDistance(double a, double b) {
  double d = std::fmod(std::fabs(a - b), 360.0);
  return d > 180.0 ? 360.0 - d : d;
}

double AspectError(double lon1, double lon2, double angle) { return AngularDistance(lon1, lon2) - angle; }

}  // namespace quenfar::testing
