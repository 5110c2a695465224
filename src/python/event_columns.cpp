/*
 * Turns the exported event objects into typed columns: KeysInOrder fixes the column order, and
 * ValueColumn picks each key's type from its values across all events. EventColumns builds "utc"
 * and "local" from the events' Julian days and the zone rather than from the exported values, and
 * adds a moment column after a numeric "start_jd" or "end_jd". jd is read by the same index as the
 * events, so both hold one entry per event in the same order.
 */
#include "python/event_columns.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "astro/time_conversions.h"

namespace quenfar::python {
namespace {

using Json = nlohmann::ordered_json;
using Type = EventColumn::Type;

// The keys of every event, each after the key it follows where it first
// appears.
std::vector<std::string> KeysInOrder(const std::vector<Json>& events) {
  std::vector<std::string> keys;
  for (const Json& object : events) {
    // Each object's new keys go right after that object's previous key, so {a,b} then {a,c,b}
    // gives a, c, b; a key seen before only moves the insertion point.
    auto after = keys.begin();
    for (const auto& item : object.items()) {
      auto found = std::find(keys.begin(), keys.end(), item.key());
      if (found == keys.end()) found = keys.insert(after, item.key());
      after = found + 1;
    }
  }
  return keys;
}

EventColumn MomentColumn(const std::string& name, const std::vector<double>& jd) {
  EventColumn c;
  c.name = name;
  c.type = Type::kMoment;
  c.integers.assign(jd.size(), 0);
  c.present.assign(jd.size(), 0);
  for (size_t e = 0; e < jd.size(); ++e)
    c.present[e] = std::isfinite(jd[e]) && SecondsOfMoment(jd[e], c.integers[e]);
  return c;
}

// The column of one key: numbers where every event that has it has a
// number, whole numbers and truth values where every event has one, else
// the values themselves.
EventColumn ValueColumn(const std::string& key, const std::vector<Json>& events) {
  EventColumn c;
  c.name = key;
  bool numbers = true, integers = true, bools = true;
  for (const Json& object : events) {
    const auto found = object.find(key);
    const bool has = found != object.end() && !found->is_null();
    // A missing or null value rules out kInteger and kBool, which need a value on every event, but
    // not kNumber, which fills the gap with NaN.
    if (!has) {
      integers = bools = false;
      continue;
    }
    numbers = numbers && found->is_number();
    integers = integers && found->is_number_integer();
    bools = bools && found->is_boolean();
  }
  // Integers are tried first, so an all-integer key stays kInteger; a mix of integers and
  // fractions becomes kNumber, and JSON booleans are not numbers, so they never become kNumber.
  if (integers) {
    c.type = Type::kInteger;
    for (const Json& object : events) c.integers.push_back(object.at(key).get<int64_t>());
  } else if (bools) {
    c.type = Type::kBool;
    for (const Json& object : events) c.present.push_back(object.at(key).get<bool>() ? 1 : 0);
  } else if (numbers) {
    c.type = Type::kNumber;
    for (const Json& object : events) {
      const auto found = object.find(key);
      c.numbers.push_back(found != object.end() && found->is_number() ? found->get<double>()
                                                                       : std::numeric_limits<double>::quiet_NaN());
    }
  } else {
    c.type = Type::kObject;
    for (const Json& object : events) {
      const auto found = object.find(key);
      // A missing key becomes JSON null, the same as an explicit null.
      c.values.push_back(found != object.end() ? *found : Json(nullptr));
    }
  }
  return c;
}

}  // namespace

bool SecondsOfMoment(double jd, int64_t& seconds) {
  const LocalTime t = EventLocalTime(jd, TimeZone(), DateCalendar::kProlepticGregorian);
  const DateTime& w = t.when;
  if (w.date.year < 1 || w.date.year > 9999) return false;
  using namespace std::chrono;
  const sys_days day{year{w.date.year} / month{static_cast<unsigned>(w.date.month)} / static_cast<unsigned>(w.date.day)};
  // sys_days counts days from 1970-01-01, so 1970-01-02 12:00:00 gives 1 * 86400 + 43200 = 129600;
  // earlier days count negative.
  seconds = static_cast<int64_t>(day.time_since_epoch().count()) * 86400 + w.hour * 3600 + w.minute * 60 + w.second;
  return true;
}

std::vector<EventColumn> EventColumns(const std::vector<Json>& events, const std::vector<double>& jd,
                                      const TimeZone& zone) {
  std::vector<EventColumn> columns;
  for (const std::string& key : KeysInOrder(events)) {
    if (key == "utc") {
      columns.push_back(MomentColumn(key, jd));
      continue;
    }
    if (key == "local") {
      EventColumn c;
      c.name = key;
      c.type = Type::kOffset;
      for (size_t e = 0; e < events.size(); ++e) {
        // Hours west become seconds east: a zone 5 hours west at the event gives -18000.
        c.integers.push_back(std::lround(-zone.HoursWestAt(jd[e]) * 3600.0));
        c.present.push_back(!events[e].at("local").is_null());
      }
      columns.push_back(std::move(c));
      continue;
    }
    columns.push_back(ValueColumn(key, events));
    // Only a kNumber column gets a moment column, and each NaN day gives an absent moment.
    if ((key == "start_jd" || key == "end_jd") && columns.back().type == Type::kNumber)
      columns.push_back(MomentColumn(key == "start_jd" ? "start" : "end", columns.back().numbers));
  }
  return columns;
}

}  // namespace quenfar::python
