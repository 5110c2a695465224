// The time finders of the declination searches: the sign-change members
// (zero crossings and extremes of a body's declination, to the second) and
// the secant solvers of parallels, contra-parallels and the 30-degree
// mirror. Declinations are in the body's set frame; with "Use latitudes"
// everything here works on ecliptic latitudes.
#pragma once

#include <cstdint>

#include "astro/ephemeris.h"

namespace quenfar {

// Hemisphere of a declination (degrees): north when >= 0, so 0 counts as north.
bool NorthOfEquator(double declination);

// Start (jd) of the second in which the body's declination changes sign,
// searched from t up to a day ahead; 0 when none.
double Get_exact_time_of_zero_crossing(Ephemeris& ephemeris, double t, int16_t body, bool helio);
// Start (jd) of the second in which the body's declination speed changes
// sign (a declination extreme), searched from t; 0 when none.
double Get_exact_time_of_max_decl_2(Ephemeris& ephemeris, double t, int16_t body, bool helio);

// What a declination solve looks for.
enum class DeclinationTarget : uint8_t {
  kParallel,        // equal declinations in the same hemisphere (slot 16)
  kContraParallel,  // equal sizes in opposite hemispheres (slot 17)
  kMirror,          // |P2 - P1| = 30 degrees, opposite hemispheres
};

// The two bodies of a declination solve: P1 moving in its frame; P2 moving
// in its frame, or fixed at its natal declination.
struct DeclinationPair {
  int16_t p1 = 0, p2 = 0;
  bool p1Helio = false, p2Helio = false;
  bool p2Natal = false;
  double p2NatalDeclination = 0;
  // Positions already known at two moments (the ends of a scan step), so
  // that a solve starting there asks the library only for new moments.
  double knownAt[2] = {0, 0};
  Position knownP1[2], knownP2[2];
};

// The root of a solve: its Julian day (UT; 0 when the solve failed or the
// hemisphere test rejected it) and both bodies' declinations and speeds there.
struct DeclinationRoot {
  double jd = 0;
  Position p1, p2;
};

// The exact time of the target by the secant method from jd1 and jd2,
// tolerance in days (SecantMethod_Declination): the last correction is
// applied before the hemisphere test (0 counts as north), so the time is
// exact to the second.
DeclinationRoot SecantMethod_Declination(Ephemeris& ephemeris, const DeclinationPair& pair, DeclinationTarget target,
                                         double jd1, double jd2, double tolerance, int maxIterations,
                                         BodyNotes* notes);

}  // namespace quenfar
