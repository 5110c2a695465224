// The single-body declination scans of the P1 set: zero crossings (the
// declination changes sign: "N to S", "S to N") and extremes (the
// declination speed changes sign: "max N", "max S").
#pragma once

#include "base/run_control.h"
#include "search/common/search_inputs.h"
#include "search/common/search_run.h"

namespace quenfar {

// Every zero crossing (extreme) of the ticked P1 bodies' declinations, in
// the P1 frame, in the range searched (00:00 of the start date to 24:00 of
// the end date, local time; steps of a day, of 1/72 day for the Ascendant
// and the Midheaven), each at the moment of the change (found to the
// second by the hour, minute and second walk, then settled inside that
// second); a zero crossing's way ("N to S", "S to N") is read from the
// declination at the step's two ends. A change met again from the next step
// is the same event. A body the library stops computing inside the range gives
// no events and is named in the notes.
SearchRun Start_Calcs_Decl_Zero_Cross(const SearchInputs& in, const RunControl& control);
SearchRun Start_Calcs_Max_Decl(const SearchInputs& in, const RunControl& control);

}  // namespace quenfar
