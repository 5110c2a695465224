// The Moon's phases and the lunations that the void-of-course search and
// the eclipse listing build on.
#pragma once

#include <initializer_list>

#include "base/run_control.h"
#include "search/common/search_inputs.h"
#include "search/common/search_run.h"

namespace quenfar {

// Every new moon, first quarter, full moon and last quarter (the Moon's
// geocentric longitude minus the Sun's: 0, 90, 180, 270 degrees) from the
// start date's 00:00 to the end date's 24:00 local time: the longitude scan of the
// Moon against the Sun for the angles 0, 90 and 180, each root named by the
// elongation there. The sets, "Helio" and "Use latitudes" play no part; a
// sidereal zodiac moves the longitudes shown, not the moments.
SearchRun SearchLunations(const SearchInputs& in, const RunControl& control);

// The inputs of a longitude scan of the Moon alone against the given
// angles (at most 16, slots 0.. in order), every other input as in `in`:
// the pieces the lunar searches are made of.
SearchInputs MoonScanInputs(const SearchInputs& in, std::initializer_list<float> angles);

}  // namespace quenfar
