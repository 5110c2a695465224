// Out of bounds: a body whose declination exceeds the Sun's greatest, the
// true obliquity of the ecliptic of date.
#pragma once

#include "base/run_control.h"
#include "search/common/search_inputs.h"
#include "search/common/search_run.h"

namespace quenfar {

// Every moment at which a ticked P1 body's |declination| (in the P1 frame;
// always the declination, also with "Use latitudes") rises above or falls
// back below the true obliquity of date, in the range searched (00:00 of
// the start date to 24:00 of the end date, local time; steps of a day, of
// 1/72 day for the Ascendant and the Midheaven). Each step is cut at the body's declination extreme
// inside it, so that on each piece |declination| - obliquity changes sign
// at most once; the moment is solved with SecantMethod to a tenth of a
// second. Each event carries its hemisphere, the spell it begins or ends
// (start and end; 0 for an end outside the range) and the greatest
// declination of the whole spell, with its moment: for a spell that began
// before the range or goes on after it, found beyond the range's edge. Points on
// the ecliptic by definition (the Sun, whose greatest declination is the
// bound, the heliocentric Earth, the lunar nodes, the Ascendant and the
// Midheaven) are never out of bounds and are left out.
SearchRun SearchOutOfBounds(const SearchInputs& in, const RunControl& control);

}  // namespace quenfar
