// The order of the event table: by local time to the second.
#pragma once

#include <cstdint>
#include <vector>

#include "astro/time_zone.h"
#include "base/event_record.h"

namespace quenfar {

// Indices of the events in ascending order of their local times (in a named
// zone put back on one scale by the offset in force, so that an hour the
// clocks repeat keeps the order of its events) to the nearest second (QuickSortStringsAscending):
// a partition sort of rows 1..n with the middle row as pivot (halves to
// even) and strict comparisons, so that events of the same second keep the
// arrangement this sort gives them. A time whose year lies outside 1..9999
// sorts as the earliest.
std::vector<int32_t> OrderByLocalTime(const EventList& events, const TimeZone& zone);

}  // namespace quenfar
