// Solar and lunar eclipses, from the library's eclipse functions.
#pragma once

#include "base/run_control.h"
#include "search/common/search_inputs.h"
#include "search/common/search_run.h"

namespace quenfar {

// Every solar eclipse (global: total, annular, hybrid, partial) and lunar
// eclipse (total, partial, penumbral) whose maximum falls from the start
// date's 00:00 to the end date's 24:00 local time, at that maximum, with its type, its
// magnitude and the longitude of the Sun (solar) or the Moon (lunar) in the
// zodiac in use. Solar eclipses have P1 the Sun and P2 the Moon, lunar ones
// the other way round. A failure of the library is noted for the Sun or
// the Moon and ends that half of the search.
SearchRun SearchEclipses(const SearchInputs& in, const RunControl& control);

}  // namespace quenfar
