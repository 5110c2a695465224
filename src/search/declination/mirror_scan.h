// The 30-degree mirror scan: moments at which a moving P1 body and a moving
// P2 body stand on opposite sides of the celestial equator with declinations
// whose sizes add up to 30 degrees (|P2 - P1| = 30, opposite hemispheres).
#pragma once

#include "base/run_control.h"
#include "search/common/search_inputs.h"
#include "search/common/search_run.h"

namespace quenfar {

// The declination pair scan with whole-day steps, split only at the bodies'
// declination extremes, slot 17 whatever its box says, a step solved when
// |P2 - P1| passes 30 degrees between its ends, and the mirror solver; the
// events show "c30" and data-output aspect code 7.
SearchRun Start_Calcs_Declination_30(const SearchInputs& in, const RunControl& control);

}  // namespace quenfar
