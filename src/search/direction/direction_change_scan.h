// Stations of the P1 bodies: the moments at which a body's geocentric motion
// in ecliptic longitude turns between direct and retrograde, found to the
// second by hour, minute and second steps over each day whose longitude speed
// (degrees per day) has different signs at its two ends, then settled inside
// that second. For a body that never turns twice within some weeks
// (StationGapBound) only every so many days are looked at; a station between
// two of them is solved there, and the hours, minutes and seconds of its day
// walked as above, asking the library only near it.
#pragma once

#include "base/run_control.h"
#include "search/common/search_inputs.h"
#include "search/common/search_run.h"

namespace quenfar {

// Scans every ticked P1 body from Mercury on (never the Sun or the Moon;
// Earth only with the P1 "Helio" box ticked) over the days from startJd to
// the range's end, [startJd, endJd + 1) (00:00 of the start date to 24:00
// of the end date, local time).
// Each station is the moment the speed changes sign; its direction ("going
// Rx", "going Dir") is the motion after it, read from the speed at the
// day's end, never from the speed at the station, which is 0 to a hair, so
// that the stations of a body alternate. Events come in body order, then time.
// Bodies the library cannot compute over the range are left out and noted.
SearchRun Start_Calcs_Direction_Change(const SearchInputs& in, const RunControl& control);

}  // namespace quenfar
