// The events of a search as columns for a data frame: the objects of the
// JSON Lines export (output/event_export.h), one an event in the same order,
// turned column by column into arrays, so that each value is the very value
// the export writes. Keys that only some events have (the kinds' own fields)
// are empty where an event lacks them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "astro/time_zone.h"

namespace quenfar::python {

struct EventColumn {
  enum class Type {
    kNumber,   // numbers (null or missing: NaN)
    kInteger,  // whole numbers on every event
    kBool,     // true or false on every event
    kObject,   // texts, lists, or a mix (null or missing: None)
    kMoment,   // a moment in seconds since 1970-01-01 UTC (proleptic Gregorian), to the second
    kOffset,   // the offset east of UTC in force at the event, in seconds
  };
  std::string name;
  Type type = Type::kObject;
  std::vector<double> numbers;          // kNumber
  std::vector<int64_t> integers;        // kInteger, kMoment, kOffset
  std::vector<char> present;            // kMoment, kOffset: whether the event has one (kBool: the values)
  std::vector<nlohmann::ordered_json> values;  // kObject
};

// The columns, in the order of the export's keys ("jd", "utc", "local",
// "kind", "bodies", ...), keys found on only some events after the key
// they follow. "utc" is a kMoment column, "local" a kOffset column (the
// local time is "utc" plus it), and "start_jd" and "end_jd" are followed by
// the kMoment columns "start" and "end".
std::vector<EventColumn> EventColumns(const std::vector<nlohmann::ordered_json>& events,
                                      const std::vector<double>& jd, const TimeZone& zone);

// A moment (Julian day UT) in seconds since 1970-01-01 UTC, to the nearest
// second as the export writes "utc"; false for a year outside 1..9999.
bool SecondsOfMoment(double jd, int64_t& seconds);

}  // namespace quenfar::python
