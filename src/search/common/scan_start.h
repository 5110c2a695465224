// What every scan does first with the window's dates.
#pragma once

#include "base/quenfar_state.h"

namespace quenfar {

// Copies the start and end date boxes (and the natal date box when the scan
// reads it) into startDateText, endDateText and natalDateText. When they all
// read as dates: shows the hourglass, empties txtResults(pairMode), sets
// startJd and endJd to 0 h UT of the two dates (natalJd and natalHours too,
// the natal time taken as UT) and resets the event table, then returns true.
// Otherwise returns false with nothing changed but the copies.
bool BeginScan(Quenfar& q, bool withNatal);

}  // namespace quenfar
