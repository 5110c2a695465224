#include "search/common/secant_solver.h"

#include <cmath>

#include "base/number_text.h"
#include "search/common/position_snapshot.h"

namespace quenfar {

double LongitudeSeparationAt(Quenfar& q, double jd, double* p1Speed) {
  const double p1 = SetLongitude(q, jd, q.p1Body, q.chkP1Planets_G_or_H);
  if (p1Speed) *p1Speed = q.bodySpeed;
  double p2 = 0;
  switch (CurrentP2Source(q)) {
    case P2Source::Moving: p2 = SetLongitude(q, jd, q.p2Body, q.chkP2Planets_G_or_H); break;
    case P2Source::Natal: p2 = q.natalLongitudes[static_cast<size_t>(q.p2Body)]; break;
    case P2Source::FixedDegree: p2 = Val(q.txtZodiacDegree); break;
  }
  return SignedSeparation(p1, p2, q.aspectAngle);
}

void SecantMethod(Quenfar& q, double x0, double x1, double tolerance, int16_t maxIterations,
                  int16_t /*aspectIndex*/) {
  q.exactJd = 0;
  // f(x0) of an iteration is f(x1) of the one before (x0 takes x1's place),
  // so each iteration evaluates the separation once.
  double h = LongitudeSeparationAt(q, x0, nullptr);
  for (int i = 1; i <= maxIterations; ++i) {
    const double g = LongitudeSeparationAt(q, x1, &q.p1ExactSpeed);
    double c = 0;
    if (g - h != 0.0) {
      c = g * (x1 - x0) / (g - h);
    } else {
      x1 = (x0 + x1) / 2.0;  // equal separations: their midpoint is the answer
    }
    if (std::fabs(g - h) > 20.0 && i >= 2) return;  // straddles a jump, not a root
    // An angle beyond single precision makes the separations infinite: no
    // root, and no time that is not a number is ever asked of the library.
    if (!std::isfinite(c)) return;
    if (std::fabs(c) < tolerance) {
      q.exactJd = x1 - c;  // the last correction is applied
      return;
    }
    x0 = x1;
    h = g;
    if (std::fabs(c) >= 1.001) return;
    x1 = x1 - c;
  }
}

}  // namespace quenfar
