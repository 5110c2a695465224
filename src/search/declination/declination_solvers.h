// The time finders of the declination searches: the sign-change members
// (zero crossings and extremes of a body's declination, to the second) and
// the secant solvers of parallels, contra-parallels and the 30-degree
// mirror. Declinations are in the body's set frame; with "Use latitudes"
// everything here works on ecliptic latitudes.
#pragma once

#include <cstdint>
#include <optional>

#include "astro/ephemeris.h"

namespace quenfar {

// Hemisphere of a declination (degrees): north when >= 0, so 0 counts as north.
bool NorthOfEquator(double declination);

// Start (jd) of the second in which the body's declination changes sign,
// searched from t up to a day ahead; nothing when none.
std::optional<double> FindDeclinationZeroSecond(Ephemeris& ephemeris, double t, int16_t body, bool helio);
// Start (jd) of the second in which the body's declination speed changes
// sign (a declination extreme), searched from t; nothing when none.
std::optional<double> FindDeclinationExtremeSecond(Ephemeris& ephemeris, double t, int16_t body, bool helio);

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

// The root of a solve: its Julian day (UT) and both bodies' declinations and
// speeds there.
struct DeclinationRoot {
  double jd = 0;
  Position p1, p2;
};

// The exact time of the target by the secant method from jd1 and jd2,
// tolerance in days: the last correction is applied before the hemisphere
// test (0 counts as north), so the time is exact to the second. Nothing when the solve fails or the hemisphere test
// rejects the time it found.
std::optional<DeclinationRoot> SolveDeclinationSecant(Ephemeris& ephemeris, const DeclinationPair& pair, DeclinationTarget target,
                                         double jd1, double jd2, double tolerance, int maxIterations,
                                         BodyNotes* notes);

// The function a target watches (zero at the event) of the two bodies'
// declinations, degrees: P2 - P1 for the parallel, |P2| - |P1| for the
// contra-parallel, |P2 - P1| - 30 for the mirror.
double DeclinationTargetValue(DeclinationTarget target, double p1, double p2);
// Its rate of change, degrees per day, from both bodies' declinations and
// speeds at one moment (a declination of 0 counts as north, as everywhere;
// the chart angles' change over a second is taken per day).
double DeclinationTargetRate(const DeclinationPair& pair, DeclinationTarget target, const Position& p1,
                             const Position& p2);

// Both bodies' declinations and speeds at a moment, as a solve reads them
// (the natal P2 fixed, with speed 0; the known moments of the pair unasked).
void DeclinationPairAt(Ephemeris& ephemeris, const DeclinationPair& pair, DeclinationTarget target, double jd,
                       Position& p1, Position& p2, BodyNotes* notes);

// The exact time of the target inside [jd1, jd2] (days, jd1 < jd2), an
// interval over which the caller knows the watched function to be monotone
// and whose ends it has seen on opposite sides of 0 (or one end on 0).
// The secant method from the two ends first, as SolveDeclinationSecant
// runs it; when that fails or leaves the interval, Brent's method inside
// it, which cannot. The hemisphere test is made at the time found; nothing
// when it fails.
std::optional<DeclinationRoot> SolveDeclinationPiece(Ephemeris& ephemeris, const DeclinationPair& pair, DeclinationTarget target,
                                      double jd1, double jd2, double tolerance, int maxIterations, BodyNotes* notes);

// The moment inside [jd1, jd2] at which the watched function turns (its
// rate changes sign), when the rates at the two ends, rate1 and rate2, have
// opposite signs; nothing when they do not. Found to well under a second by
// Brent's method on the rate.
std::optional<double> DeclinationTargetTurn(Ephemeris& ephemeris, const DeclinationPair& pair, DeclinationTarget target, double jd1,
                             double jd2, double rate1, double rate2, BodyNotes* notes);

}  // namespace quenfar
