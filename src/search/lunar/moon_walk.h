// The longitude scan of the Moon alone against its partners, walked from
// crossing to crossing: the Moon's elongation from a body that moves much
// slower than it (or from a fixed point) only ever grows, so the next
// crossing of an aspect is predicted from the elongation still to go and
// settled on the library by Newton's method, a handful of positions a
// crossing instead of a step every two hours.
#pragma once

#include <optional>

#include "base/run_control.h"
#include "search/common/search_inputs.h"
#include "search/common/search_run.h"

namespace quenfar {

// The run Start_Calcs gives for inputs with the Moon alone in the P1 set
// (MoonScanInputs): the same pairs, slots, roots (to well under a
// millisecond) and events, in the same order. Nothing when a pair cannot be
// walked so (the Moon in another frame than the Earth's, a partner that may
// keep up with the Moon, a chart angle): the caller scans then.
// The range is cut into pieces of 400 days, each partner's piece a unit of
// work from a fresh library (ScanDriver::Unit), so the run is the same on
// any number of threads.
std::optional<SearchRun> WalkMoon(const SearchInputs& in, const RunControl& control);

}  // namespace quenfar
