// Aspects to midpoints: a P1 body against the nearer midpoint of two bodies.
#pragma once

#include <cstdint>
#include <vector>

#include "base/run_control.h"
#include "search/common/search_inputs.h"
#include "search/common/search_run.h"

namespace quenfar {

// Two bodies whose midpoint is a target.
struct MidpointPair {
  int16_t a = 0, b = 0;
};

// The nearer midpoint of two longitudes (degrees, 0 <= result < 360): half
// way along the shorter arc; when the two stand exactly opposite, half way
// forward from a.
double NearerMidpoint(double a, double b);

// Every moment in the range (as the longitude scan's: from the start date's
// 00:00 to the end date's 24:00, local time) at which a ticked P1 body (P1 frame) makes a
// ticked longitude aspect (slots 0..15) exactly to the nearer midpoint of a
// pair (both in the P2 frame). Per body and pair, steps of a day (just under
// two hours with the Moon among the three, 20 minutes with the Ascendant or
// the Midheaven); a slot whose separation changes sign in a step is solved
// with SecantMethod to a tenth of a second, and a root is kept when the
// separation there is zero (the nearer midpoint jumps by 180 degrees where
// the two bodies pass opposition: no root there, not even the square that a
// body of the pair touches at that moment). Bodies the library cannot
// compute at the start are left out and noted.
SearchRun SearchMidpoints(const SearchInputs& in, const std::vector<MidpointPair>& pairs,
                                const RunControl& control);

}  // namespace quenfar
