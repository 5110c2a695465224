/*
 * Turns a pair's declinations into the function each target watches, and finds where that function
 * is zero. DeclinationPairAt supplies both bodies at a moment, and the solvers build their watched
 * value and rate on it. RootAt makes the hemisphere test at the time found. DeclinationTargetTurn
 * locates where the rate changes sign, so callers can first cut a piece into monotone parts.
 */
#include "search/declination/declination_solvers.h"

#include <cmath>

#include "astro/body_catalogue.h"
#include "search/common/bracketing_solver.h"
#include "search/common/secant_solver.h"
#include "search/common/sign_change_search.h"

namespace quenfar {

bool NorthOfEquator(double declination) { return declination >= 0.0; }

std::optional<double> FindDeclinationZeroSecond(Ephemeris& ephemeris, double t, int16_t body, bool helio) {
  // The same sign-change search serves both finders; here it runs on the declination value, so it
  // finds the equator crossing.
  return FindSignChangeSecond(t, [&](double jd) { return ephemeris.At(jd, body, helio, Coordinate::kDeclination).value; });
}

std::optional<double> FindDeclinationExtremeSecond(Ephemeris& ephemeris, double t, int16_t body, bool helio) {
  // Here it runs on the declination speed instead, so the sign change it finds is a turning point
  // of the declination.
  return FindSignChangeSecond(t, [&](double jd) { return ephemeris.At(jd, body, helio, Coordinate::kDeclination).speed; });
}

double DeclinationTargetValue(DeclinationTarget target, double p1, double p2) {
  switch (target) {
    case DeclinationTarget::kParallel: return p2 - p1;
    case DeclinationTarget::kContraParallel: return std::fabs(p2) - std::fabs(p1);
    // For example, p1 = 10 and p2 = -20 give 30 - 30 = 0. p1 = 10 and p2 = 40 also give 0, and
    // Accepted rejects that as the same hemisphere.
    case DeclinationTarget::kMirror: return std::fabs(p2 - p1) - 30.0;
  }
  return 0;
}

double DeclinationTargetRate(const DeclinationPair& pair, DeclinationTarget target, const Position& p1,
                             const Position& p2) {
  auto side = [](double x) { return NorthOfEquator(x) ? 1.0 : -1.0; };
  // The chart angles' declination speed is their change over one second.
  auto perDay = [](int16_t body, double speed) { return body >= kAscendant ? speed * 86400.0 : speed; };
  // Only bodies numbered from kAscendant up are scaled by 86400, the seconds in a day. Other
  // speeds are used as they come.
  const double v1 = perDay(pair.p1, p1.speed), v2 = perDay(pair.p2, p2.speed);
  switch (target) {
    case DeclinationTarget::kParallel: return v2 - v1;
    // The rate of |x| is its sign times x's speed, with 0 counted as +1. For example, p1 = -3
    // moving +0.2 and p2 = 4 moving -0.1 give 1*(-0.1) - (-1)*0.2 = 0.1.
    case DeclinationTarget::kContraParallel: return side(p2.value) * v2 - side(p1.value) * v1;
    case DeclinationTarget::kMirror: return side(p2.value - p1.value) * (v2 - v1);
  }
  return 0;
}

void DeclinationPairAt(Ephemeris& ephemeris, const DeclinationPair& pair, DeclinationTarget target, double jd,
                       Position& p1, Position& p2, BodyNotes* notes) {
  // The mirror is always sought between two moving bodies.
  const bool natal = pair.p2Natal && target != DeclinationTarget::kMirror;
  bool known = false;
  for (int k = 0; k < 2 && !known; ++k) {
    // A stored moment is reused only on an exact match; any other jd asks the ephemeris.
    if (jd != pair.knownAt[k]) continue;
    p1 = pair.knownP1[k];
    p2 = pair.knownP2[k];
    known = true;
  }
  if (!known) {
    p1 = ephemeris.At(jd, pair.p1, pair.p1Helio, Coordinate::kDeclination, notes);
    if (!natal) p2 = ephemeris.At(jd, pair.p2, pair.p2Helio, Coordinate::kDeclination, notes);
  }
  // A natal P2 replaces whatever was read or stored with a fresh Position holding only the natal
  // declination.
  if (natal) {
    p2 = Position{};
    p2.value = pair.p2NatalDeclination;
  }
}

namespace {

bool Accepted(DeclinationTarget target, double p1, double p2) {
  const bool same = NorthOfEquator(p1) == NorthOfEquator(p2);
  return target == DeclinationTarget::kParallel ? same : !same;
}

// The root at x with both bodies there, or no root when the hemisphere test fails.
std::optional<DeclinationRoot> RootAt(Ephemeris& ephemeris, const DeclinationPair& pair, DeclinationTarget target,
                                      double x, BodyNotes* notes) {
  DeclinationRoot root;
  DeclinationPairAt(ephemeris, pair, target, x, root.p1, root.p2, notes);
  if (!Accepted(target, root.p1.value, root.p2.value)) return std::nullopt;
  root.jd = x;
  return root;
}

// The function a target watches, as a function of the moment (jd), with
// the bodies read as DeclinationPairAt reads them.
auto WatchedValue(Ephemeris& ephemeris, const DeclinationPair& pair, DeclinationTarget target, BodyNotes* notes) {
  return [&ephemeris, &pair, target, notes](double t) {
    Position p1, p2;
    DeclinationPairAt(ephemeris, pair, target, t, p1, p2, notes);
    return DeclinationTargetValue(target, p1.value, p2.value);
  };
}

// A time (days) well under the second the events are shown to.
constexpr double kBracketTolerance = 1e-8;

}  // namespace

std::optional<DeclinationRoot> SolveDeclinationSecant(Ephemeris& ephemeris, const DeclinationPair& pair,
                                                        DeclinationTarget target, double jd1, double jd2,
                                                        double tolerance, int maxIterations, BodyNotes* notes) {
  const auto value = WatchedValue(ephemeris, pair, target, notes);
  const std::optional<double> x = SecantMethod(value, jd1, jd2, tolerance, maxIterations);
  if (!x) return std::nullopt;
  return RootAt(ephemeris, pair, target, *x, notes);
}

std::optional<DeclinationRoot> SolveDeclinationPiece(Ephemeris& ephemeris, const DeclinationPair& pair,
                                                     DeclinationTarget target, double jd1, double jd2,
                                                     double tolerance, int maxIterations, BodyNotes* notes) {
  const auto value = WatchedValue(ephemeris, pair, target, notes);
  std::optional<double> x = SecantMethod(value, jd1, jd2, tolerance, maxIterations);
  // A secant result outside [jd1, jd2] is not used. Brent's method then starts from both ends'
  // values, which bracket the root under the caller's monotone-piece precondition.
  if (!x || !(jd1 <= *x && *x <= jd2)) {
    const double bracketed = BrentRoot(value, jd1, jd2, value(jd1), value(jd2), kBracketTolerance, maxIterations);
    if (!(jd1 <= bracketed && bracketed <= jd2)) return std::nullopt;
    x = bracketed;
  }
  return RootAt(ephemeris, pair, target, *x, notes);
}

std::optional<double> DeclinationTargetTurn(Ephemeris& ephemeris, const DeclinationPair& pair,
                                            DeclinationTarget target, double jd1, double jd2, double rate1,
                                            double rate2, BodyNotes* notes) {
  // The rates must have strictly opposite signs; a rate of exactly 0 at either end gives no turn.
  if (!((rate1 > 0 && rate2 < 0) || (rate1 < 0 && rate2 > 0))) return std::nullopt;
  auto rate = [&](double t) {
    Position p1, p2;
    DeclinationPairAt(ephemeris, pair, target, t, p1, p2, notes);
    return DeclinationTargetRate(pair, target, p1, p2);
  };
  const double x = BrentRoot(rate, jd1, jd2, rate1, rate2, kBracketTolerance * 100.0);
  // A turn on an end itself is dropped, so a cut never makes a part of zero length.
  if (!(jd1 < x && x < jd2)) return std::nullopt;
  return x;
}

}  // namespace quenfar
