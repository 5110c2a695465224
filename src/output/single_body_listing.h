// The short listing of the single-body scans (declination zero crossings,
// declination extremes and stations): one line per event-table row with the
// P1 body's caption, the event time and the label of column 2.
#pragma once

#include "base/quenfar_state.h"

namespace quenfar {

// Into txtResults(pairMode): for each row 1..eventRowCount a line end, the
// caption of chkP1Planets at the index in column 0 (nearest whole number;
// nothing outside the catalogue), " ", column 3, " = " and column 2; then one
// more line end.
void ListSingleBodyEvents(Quenfar& q);

}  // namespace quenfar
