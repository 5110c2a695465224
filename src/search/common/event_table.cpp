/*
 * Holds the event table in the Quenfar state, with row 0 unused and events in rows
 * 1..eventRowCount: ResetEventTable starts it, each event fills CurrentEventRow and AppendEventRow
 * keeps it, and FinishEventTable drops the empty last row from the count and sorts. The sort turns
 * column 3 into a numeric key once per row and swaps each key together with its whole row.
 */
#include "search/common/event_table.h"

#include <cmath>
#include <utility>
#include <vector>

#include "astro/time_conversions.h"

namespace quenfar {
namespace {

double RowKey(const Quenfar& q, const EventRow& row) {
  auto dt = ParseDateTimeText(q, row[3]);
  // A cell that does not parse gets the key 0.0.
  return dt ? DateTimeKey(*dt) : 0.0;
}

void SortRange(Quenfar& q, std::vector<double>& keys, int32_t low, int32_t high) {
  int32_t lo = low;
  int32_t hi = high;
  // The middle index is rounded by nearbyint: under the default rounding mode rows 1..4 give 2 and
  // rows 2..5 give 4.
  const int32_t mid = static_cast<int32_t>(std::nearbyint((static_cast<double>(low) + high) / 2.0));
  const double pivot = keys[static_cast<size_t>(mid)];
  while (lo <= hi) {
    while (keys[static_cast<size_t>(lo)] < pivot && lo < high) ++lo;
    while (pivot < keys[static_cast<size_t>(hi)] && hi > low) --hi;
    if (hi < lo) break;
    std::swap(q.eventTable[static_cast<size_t>(lo)], q.eventTable[static_cast<size_t>(hi)]);
    std::swap(keys[static_cast<size_t>(lo)], keys[static_cast<size_t>(hi)]);
    ++lo;
    --hi;
  }
  if (low < hi) SortRange(q, keys, low, hi);
  if (lo < high) SortRange(q, keys, lo, high);
}

}  // namespace

void ResetEventTable(Quenfar& q) {
  q.eventTable.assign(2, EventRow{});
  q.eventRowCount = 1;
}

EventRow& CurrentEventRow(Quenfar& q) {
  // Grows the table when the row to fill lies past its end, so the returned reference is in range.
  if (q.eventTable.size() <= static_cast<size_t>(q.eventRowCount))
    q.eventTable.resize(static_cast<size_t>(q.eventRowCount) + 1);
  return q.eventTable[static_cast<size_t>(q.eventRowCount)];
}

void AppendEventRow(Quenfar& q) {
  ++q.eventRowCount;
  q.eventTable.resize(static_cast<size_t>(q.eventRowCount) + 1);
  q.eventTable[static_cast<size_t>(q.eventRowCount)] = EventRow{};
}

void FinishEventTable(Quenfar& q) {
  --q.eventRowCount;
  if (q.eventRowCount >= 2) QuickSortStringsAscending(q, 1, q.eventRowCount);
}

void QuickSortStringsAscending(Quenfar& q, int32_t low, int32_t high) {
  if (low >= high || high >= static_cast<int32_t>(q.eventTable.size())) return;
  // The keys are read once per row; they move with their rows.
  std::vector<double> keys(q.eventTable.size(), 0.0);
  for (int32_t r = low; r <= high; ++r) keys[static_cast<size_t>(r)] = RowKey(q, q.eventTable[static_cast<size_t>(r)]);
  SortRange(q, keys, low, high);
}

const char* RelativePositionMark(double p1Lon, double p2Lon) {
  double d = p1Lon - p2Lon;
  // Example: p1 350, p2 10 gives d 340, more than 180, so "-1"; p1 10, p2 350 gives -340 + 360 =
  // 20, so "1".
  if (d < 0) d += 360.0;
  return d > 180.0 ? "-1" : "1";
}

int SignNumber(double longitude) { return static_cast<int>(std::trunc(longitude / 30.0)) + 1; }

}  // namespace quenfar
