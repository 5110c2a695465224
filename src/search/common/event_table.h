// The event table: one row of 14 text cells per event, rows 1..eventRowCount,
// filled by every scan and sorted by the event time of column 3.
#pragma once

#include <cstdint>

#include "base/quenfar_state.h"

namespace quenfar {

// Columns 0..13, rows 0..1, all empty; eventRowCount = 1 (the row to fill).
void ResetEventTable(Quenfar& q);

// The row being filled (row eventRowCount).
EventRow& CurrentEventRow(Quenfar& q);

// Keeps the row being filled: eventRowCount + 1, one more empty row.
void AppendEventRow(Quenfar& q);

// eventRowCount - 1 (now the number of filled rows), then the sort by time
// when there are two rows or more.
void FinishEventTable(Quenfar& q);

// Sorts rows low..high ascending by the date-time of column 3 (read in the
// date format mode): recursive partition sort with the middle row as pivot
// (halves to even), strict comparisons, whole rows moved.
void QuickSortStringsAscending(Quenfar& q, int32_t low, int32_t high);

// Relative position mark of column 7: "-1" when p1 - p2 (mod 360) is more
// than 180 degrees, else "1".
const char* RelativePositionMark(double p1Lon, double p2Lon);

// Sign number 1..12 of a longitude: integer part of lon / 30, plus 1.
int SignNumber(double longitude);

}  // namespace quenfar
