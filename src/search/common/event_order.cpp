#include "search/common/event_order.h"

#include <cmath>
#include <utility>

#include "astro/time_conversions.h"

namespace quenfar {
namespace {

void SortRange(std::vector<int32_t>& rows, std::vector<double>& keys, int32_t low, int32_t high) {
  int32_t lo = low;
  int32_t hi = high;
  const int32_t mid = static_cast<int32_t>(std::nearbyint((static_cast<double>(low) + high) / 2.0));
  const double pivot = keys[static_cast<size_t>(mid)];
  while (lo <= hi) {
    while (keys[static_cast<size_t>(lo)] < pivot && lo < high) ++lo;
    while (pivot < keys[static_cast<size_t>(hi)] && hi > low) --hi;
    if (hi < lo) break;
    std::swap(rows[static_cast<size_t>(lo)], rows[static_cast<size_t>(hi)]);
    std::swap(keys[static_cast<size_t>(lo)], keys[static_cast<size_t>(hi)]);
    ++lo;
    --hi;
  }
  if (low < hi) SortRange(rows, keys, low, hi);
  if (lo < high) SortRange(rows, keys, lo, high);
}

}  // namespace

std::vector<int32_t> OrderByLocalTime(const EventList& events, const TimeZone& zone) {
  const int32_t n = static_cast<int32_t>(events.size());
  // Rows 1..n, as the table counts them.
  std::vector<int32_t> rows(static_cast<size_t>(n) + 1, 0);
  std::vector<double> keys(static_cast<size_t>(n) + 1, 0.0);
  for (int32_t r = 1; r <= n; ++r) {
    rows[static_cast<size_t>(r)] = r - 1;
    const double jd = events[static_cast<size_t>(r - 1)].jd;
    keys[static_cast<size_t>(r)] = EventLocalTime(jd, zone).SortKey();
    // A named zone's clocks go back once a year: its local times are put
    // back on one scale by their offsets, so that the hour read twice is
    // listed in the order it happened.
    if (zone.IsNamed()) keys[static_cast<size_t>(r)] += zone.HoursWestAt(jd) * 3600.0;
  }
  if (n >= 2) SortRange(rows, keys, 1, n);
  return std::vector<int32_t>(rows.begin() + 1, rows.end());
}

}  // namespace quenfar
