// Checks shared by the declination tests: positions asked of the library
// directly (not through the program's procedures).
#pragma once

#include <swephexp.h>

#include <cmath>

#include "base/quenfar_state.h"
#include "support/ephemeris_check.h"

namespace quenfar::testing {

struct LibraryValue {
  double value = 0;  // declination (or ecliptic latitude), degrees
  double speed = 0;  // degrees per day
};

// Declination of a library body at jd (UT), geocentric or heliocentric; the
// ecliptic latitude when latitudes is true.
inline LibraryValue LibraryDeclination(double jd, int body, bool helio, bool latitudes = false) {
  int32 flags = SEFLG_SWIEPH | SEFLG_SPEED;
  if (!latitudes) flags |= SEFLG_EQUATORIAL;
  if (helio) flags |= SEFLG_HELCTR;
  double xx[6] = {0, 0, 0, 0, 0, 0};
  char err[256] = "";
  swe_calc_ut(jd, body, flags, xx, err);
  return {xx[1], xx[4]};
}

}  // namespace quenfar::testing
