// The root finder of the longitude and declination searches: the secant
// method over a watched quantity of time.
#pragma once

#include <cmath>
#include <optional>

namespace quenfar {

// Secant iteration (SecantMethod) from x0 and x1 (Julian days) on f, a
// function of the Julian day. Each iteration evaluates f once, at x1, and
// corrects x1 by c = f(x1)(x1 - x0)/(f(x1) - f(x0)); equal values take the
// midpoint of x0 and x1 as the answer. It ends:
//   - with the root x1 - c, the last correction applied, when |c| < tolerance (days);
//   - with no root when f jumps by more than 20 between the two points
//     from the second iteration on (the step straddles a discontinuity, not
//     a root), when c reaches 1.001 days in size or is not a number, or when
//     maxIterations run out.
// f is never asked for a time that is not a number.
template <typename F>
std::optional<double> SecantMethod(F&& f, double x0, double x1, double tolerance, int maxIterations) {
  double h = f(x0);
  for (int i = 1; i <= maxIterations; ++i) {
    const double g = f(x1);
    double c = 0;
    if (g - h != 0.0) {
      c = g * (x1 - x0) / (g - h);
    } else {
      x1 = (x0 + x1) / 2.0;  // equal values: their midpoint is the answer
    }
    if (std::fabs(g - h) > 20.0 && i >= 2) return std::nullopt;
    if (!std::isfinite(c)) return std::nullopt;
    if (std::fabs(c) < tolerance) return x1 - c;
    x0 = x1;
    h = g;
    if (std::fabs(c) >= 1.001) return std::nullopt;
    x1 = x1 - c;
  }
  return std::nullopt;
}

}  // namespace quenfar
