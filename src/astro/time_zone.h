// The run's time zone: either a fixed number of hours west of Greenwich (the
// program's habit, the same offset all year), or a zone of the system's time
// zone database (Europe/Berlin, America/New_York, UTC) with its history:
// summer time and the changes of rules over the decades, read from tzdata.
//
// Times are Julian days in UT; a "local Julian day" is the same scale moved
// by the offset in force (local = UT + offset east), so that the program's
// calendar (Julian before 15 Oct 1582) labels local days as it labels UT days.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quenfar {

struct ZoneData;  // one zone of the database (time_zone.cpp)

// How a local time reads in a zone: once, twice (the hour repeated when the
// clocks go back) or never (the hour skipped when they go forward).
enum class LocalTimeKind { kUnique, kRepeated, kSkipped };

// The UT moments of one local time.
struct LocalMoment {
  LocalTimeKind kind = LocalTimeKind::kUnique;
  // The first and the last moment (UT) that read this local time; equal
  // when it reads once. For a skipped time both are the moment the clocks
  // went forward (the first moment whose local time is later).
  double earliestJd = 0, latestJd = 0;
  // The offsets in force at the earliest and the latest moment, hours west.
  // For a skipped time: the offset before the change, then the one after.
  double earliestHoursWest = 0, latestHoursWest = 0;
};

class TimeZone {
 public:
  // UT.
  TimeZone() = default;
  // A fixed offset, hours west of Greenwich (5 is New York's winter, -1 Berlin's).
  // Implicit: a number of hours is a time zone, as it always was.
  TimeZone(double hoursWest) : hoursWest_(hoursWest) {}  // NOLINT(google-explicit-constructor)

  // The database's zone of that name (exact spelling, as `--list-zones`
  // prints it), or nothing when the database has no such zone.
  static std::optional<TimeZone> Named(std::string_view name);

  bool IsNamed() const { return zone_ != nullptr; }
  // The fixed offset 0: UT itself (a named zone, even "UTC", is not).
  bool IsUt() const { return zone_ == nullptr && hoursWest_ == 0; }
  // The zone's name; empty for a fixed offset.
  std::string Name() const;

  // The offset in force at a moment (UT), hours west: the fixed hours, or
  // the zone's offset at that moment from its history.
  double HoursWestAt(double jdUt) const;

  // The moments (UT) of a local time given as a local Julian day.
  LocalMoment FromLocal(double localJd) const;

  // Whether the local time of this moment is read twice in the zone (it
  // lies in an hour the clocks repeat): then only the offset tells which.
  bool RepeatedAt(double jdUt) const;

  // Same zone: the same name, or the same fixed hours.
  bool operator==(const TimeZone& other) const {
    return zone_ == other.zone_ && (zone_ != nullptr || hoursWest_ == other.hoursWest_);
  }

 private:
  double hoursWest_ = 0;
  const ZoneData* zone_ = nullptr;
};

// The zone a time zone text names. A text that begins with a letter is a
// zone name ("Europe/Berlin", "UTC"); any other text is hours west read as a
// number, exactly as before (an empty text is 0, UT).
struct TimeZoneReading {
  std::optional<TimeZone> zone;  // nothing: the text names no zone
  bool named = false;            // the text is a name (found or not)
};
TimeZoneReading ReadTimeZone(std::string_view text);

// The zone a time zone text names; UT when it names none (the commands
// refuse such a text before they run).
TimeZone ZoneOfText(std::string_view text);

// Whether a time zone text is a name rather than hours.
bool IsZoneName(std::string_view text);

// The names of the database's zones, sorted.
const std::vector<std::string>& ZoneNames();

// Up to `count` zone names nearest to a mistyped one (fewest letters to
// change, ignoring case), nearest first.
std::vector<std::string> NearestZoneNames(std::string_view name, size_t count);

// An offset as ISO 8601 writes it, east positive: 5 hours west is "-05:00",
// -5.5 is "+05:30"; seconds when the offset has them (the local mean time of
// old dates: "+00:53:28").
std::string OffsetText(double hoursWest);

}  // namespace quenfar
