#include "search/declination/declination_solvers.h"

#include <cmath>

#include "search/common/secant_solver.h"
#include "search/common/sign_change_search.h"

namespace quenfar {

bool NorthOfEquator(double declination) { return declination >= 0.0; }

double Get_exact_time_of_zero_crossing(Ephemeris& ephemeris, double t, int16_t body, bool helio) {
  return FindSignChangeSecond(t, [&](double jd) { return ephemeris.At(jd, body, helio, Coordinate::kDeclination).value; });
}

double Get_exact_time_of_max_decl_2(Ephemeris& ephemeris, double t, int16_t body, bool helio) {
  return FindSignChangeSecond(t, [&](double jd) { return ephemeris.At(jd, body, helio, Coordinate::kDeclination).speed; });
}

namespace {

// The function of the two declinations that is zero at the event, and the
// hemisphere test at the found time.
double TargetValue(DeclinationTarget target, double p1, double p2) {
  switch (target) {
    case DeclinationTarget::kParallel: return p2 - p1;
    case DeclinationTarget::kContraParallel: return std::fabs(p2) - std::fabs(p1);
    case DeclinationTarget::kMirror: return std::fabs(p2 - p1) - 30.0;
  }
  return 0;
}

bool Accepted(DeclinationTarget target, double p1, double p2) {
  const bool same = NorthOfEquator(p1) == NorthOfEquator(p2);
  return target == DeclinationTarget::kParallel ? same : !same;
}

}  // namespace

DeclinationRoot SecantMethod_Declination(Ephemeris& ephemeris, const DeclinationPair& pair, DeclinationTarget target,
                                         double jd1, double jd2, double tolerance, int maxIterations,
                                         BodyNotes* notes) {
  // The mirror is always sought between two moving bodies.
  const bool natal = pair.p2Natal && target != DeclinationTarget::kMirror;
  auto p2At = [&](double x) {
    if (natal) {
      Position fixed;
      fixed.value = pair.p2NatalDeclination;
      return fixed;
    }
    for (int k = 0; k < 2; ++k)
      if (x == pair.knownAt[k]) return pair.knownP2[k];
    return ephemeris.At(x, pair.p2, pair.p2Helio, Coordinate::kDeclination, notes);
  };
  auto p1At = [&](double x) {
    for (int k = 0; k < 2; ++k)
      if (x == pair.knownAt[k]) return pair.knownP1[k];
    return ephemeris.At(x, pair.p1, pair.p1Helio, Coordinate::kDeclination, notes);
  };
  DeclinationRoot root;
  const double x = SecantMethod([&](double t) { return TargetValue(target, p1At(t).value, p2At(t).value); }, jd1,
                                jd2, tolerance, maxIterations);
  if (x == 0) return root;
  root.p1 = p1At(x);
  root.p2 = p2At(x);
  if (Accepted(target, root.p1.value, root.p2.value)) root.jd = x;
  return root;
}

}  // namespace quenfar
