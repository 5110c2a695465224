// The root finder that cannot leave its bracket: Brent's method (inverse
// quadratic interpolation and secant steps, falling back to bisection
// whenever they stall or would step outside), over a watched quantity of
// time whose sign differs at the two ends of an interval.
#pragma once

#include <cmath>
#include <limits>
#include <utility>

namespace quenfar {

// The root of f, a function of the Julian day, between a and b (days, in
// either order), where f(a) = fa and f(b) = fb are already known and differ
// in sign (or one is 0). Given:
//   - tolerance: the size (days) of the interval that is left around the root;
//   - maxIterations: the most evaluations of f made.
// Returned: a Julian day between a and b at which f is 0 or beside which f
// changes sign within the tolerance; NaN when the two ends do not bracket a
// root (same strict signs, or a value that is not a number).
// Notes:
//   1. Each iteration evaluates f once; the bracket shrinks at least by half
//      every few iterations, so 100 iterations always reach any tolerance
//      above 1e-12 day for an interval of a year.
//   2. A quantity that jumps inside the interval (from + to - without
//      passing 0) gives the moment of the jump: the caller decides whether
//      a root is real.
template <typename F>
double BrentRoot(F&& f, double a, double b, double fa, double fb, double tolerance, int maxIterations = 100) {
  if (!std::isfinite(fa) || !std::isfinite(fb)) return NAN;
  if (fa == 0.0) return a;
  if (fb == 0.0) return b;
  if ((fa > 0) == (fb > 0)) return NAN;
  // b holds the best estimate, a the previous one, c the other end of the bracket.
  if (std::fabs(fa) < std::fabs(fb)) {
    std::swap(a, b);
    std::swap(fa, fb);
  }
  double c = a, fc = fa, d = b - a, e = d;
  for (int i = 0; i < maxIterations; ++i) {
    if ((fb > 0) == (fc > 0)) {
      c = a;
      fc = fa;
      d = e = b - a;
    }
    if (std::fabs(fc) < std::fabs(fb)) {
      a = b;
      b = c;
      c = a;
      fa = fb;
      fb = fc;
      fc = fa;
    }
    // Half the tolerance, and never less than the spacing of doubles near b.
    const double tol = 2.0 * std::numeric_limits<double>::epsilon() * std::fabs(b) + 0.5 * tolerance;
    const double m = 0.5 * (c - b);
    if (std::fabs(m) <= tol || fb == 0.0) return b;
    if (std::fabs(e) >= tol && std::fabs(fa) > std::fabs(fb)) {
      // Interpolate: secant from two points, inverse quadratic from three.
      double p, q;
      const double s = fb / fa;
      if (a == c) {
        p = 2.0 * m * s;
        q = 1.0 - s;
      } else {
        const double qa = fa / fc, r = fb / fc;
        p = s * (2.0 * m * qa * (qa - r) - (b - a) * (r - 1.0));
        q = (qa - 1.0) * (r - 1.0) * (s - 1.0);
      }
      if (p > 0) q = -q;
      else p = -p;
      if (2.0 * p < std::fmin(3.0 * m * q - std::fabs(tol * q), std::fabs(e * q))) {
        e = d;
        d = p / q;
      } else {
        d = m;
        e = m;
      }
    } else {
      d = m;
      e = m;
    }
    a = b;
    fa = fb;
    b += std::fabs(d) > tol ? d : (m > 0 ? tol : -tol);
    fb = f(b);
    if (!std::isfinite(fb)) return NAN;
  }
  return b;
}

}  // namespace quenfar
