// The crossings of an aspect inside one step of a pair's walk: where the
// separation (signed, degrees, see SignedSeparation) of a body from the other
// side of the pair (a body, a natal point, a degree, a midpoint) is 0.
#pragma once

#include <cmath>
#include <optional>
#include <vector>

#include "search/common/bracketing_solver.h"
#include "search/common/secant_solver.h"
#include "search/common/separation.h"

namespace quenfar {

// One end of a step: its moment (jd, UT), the separation there (degrees)
// and the separation's rate (degrees per day: the relative speed of the two
// sides, which turns where they move alike, or where a body stations against
// a fixed point).
struct SeparationEnd {
  double jd = 0;
  double separation = 0;
  double rate = 0;
};

// The roots (jd, UT) of separation(jd) in the step from `from` to `to`.
// Given: separation and rate, functions of the Julian day; the values at the
// step's ends; tolerance, days, to which the secant solves.
// Returned: the roots inside the step, in time order.
// Notes:
//   1. Where the rate has the same sign at both ends, the separation runs
//      one way through the step: it is solved, by the secant from the ends,
//      when the crossing ratio of the ends brackets it (Brackets), and the
//      root kept when it lies in the step.
//   2. Where the rate changes sign, the separation turns inside the step
//      and can reach the aspect and come back before the step ends: two
//      crossings whose ends show none (a body stationing on a sign's edge).
//      The step is cut at the turn (Brent's method on the rate, to 1e-8
//      day) and each side, on which the separation runs one way, is solved
//      when its ends lie on opposite sides of 0: the secant, or Brent's
//      method where the secant strays from the side.
//   3. A root where the separation is not within kRootSeparation of 0 is a
//      jump of the separation (the other side passing the far point of the
//      circle), not a crossing, and is left out on a cut step.
inline constexpr double kRootSeparation = 1e-3;  // degrees

template <typename Separation, typename Rate>
std::vector<double> SeparationRoots(Separation&& separation, Rate&& rate, const SeparationEnd& from,
                                    const SeparationEnd& to, double tolerance, int maxIterations) {
  std::vector<double> roots;
  const bool turns = (from.rate > 0 && to.rate < 0) || (from.rate < 0 && to.rate > 0);
  double turn = NAN;
  if (turns) turn = BrentRoot(rate, from.jd, to.jd, from.rate, to.rate, 1e-8, maxIterations);
  if (!(from.jd < turn && turn < to.jd)) {
    if (!Brackets(CrossingRatio(from.separation, to.separation))) return roots;
    const std::optional<double> solved = SecantMethod(separation, from.jd, to.jd, tolerance, maxIterations);
    if (solved && from.jd <= *solved && *solved <= to.jd) roots.push_back(*solved);
    return roots;
  }
  const double atTurn = separation(turn);
  const auto side = [&](double a, double sa, double b, double sb) {
    if (!((sa <= 0 && sb >= 0) || (sa >= 0 && sb <= 0))) return;
    std::optional<double> root = SecantMethod(separation, a, b, tolerance, maxIterations);
    if (!root || !(a <= *root && *root <= b)) {
      const double bracketed = BrentRoot(separation, a, b, sa, sb, tolerance * 1e-2, maxIterations);
      if (!(a <= bracketed && bracketed <= b)) return;
      root = bracketed;
    }
    if (std::fabs(separation(*root)) < kRootSeparation) roots.push_back(*root);
  };
  side(from.jd, from.separation, turn, atTurn);
  side(turn, atTurn, to.jd, to.separation);
  return roots;
}

}  // namespace quenfar
