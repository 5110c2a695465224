// Exact time of a longitude aspect: the moment the signed separation of the
// current pair from aspectAngle is zero.
#pragma once

#include <cstdint>

#include "base/quenfar_state.h"

namespace quenfar {

// Signed separation (degrees) of the current pair from q.aspectAngle at jd:
// P1 in its set's frame against the P2 side (moving body, natal position or
// the degree of txtZodiacDegree). Leaves P1's longitude speed in *p1Speed.
double LongitudeSeparationAt(Quenfar& q, double jd, double* p1Speed);

// Secant iteration from x0 and x1 (Julian days) until a correction is below
// tolerance (days). Sets q.exactJd to the root with its last correction
// applied, or 0 when the iterates straddle a jump of the separation (more
// than 20 degrees between them from the second iteration on), a correction
// reaches 1.001 days or is not a number, or maxIterations run out. q.p1ExactSpeed receives P1's
// longitude speed at the newer point of the last iteration (degrees/day).
// aspectIndex plays no part: the angle is q.aspectAngle.
void SecantMethod(Quenfar& q, double x0, double x1, double tolerance, int16_t maxIterations, int16_t aspectIndex);

}  // namespace quenfar
