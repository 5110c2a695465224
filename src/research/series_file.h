// A series to test events against: a price or measurement series read from
// a comma-separated file, one bar a line, dates rising. The first column is
// the date (or date and time); the others are numbers. A heading row is
// optional; the usual daily price export (Date, Open, High, Low, Close,
// Volume, Adj Close) and a plain date,value file both read.
//
// Dates: ISO 8601 ("2005-01-03", "2005-01-03 14:30", "2005-01-03T14:30:00",
// "20050103") or in the program's date order with "/", "-", "." or the
// locale's separator ("01/03/2005" month/day/year). A first group of four
// digits is always the year (year/month/day). Numbers take "." as the decimal
// separator. A value that is empty, "null", "NA", "N/A" or "NaN" marks a bar
// without a value (a holiday row of some exports): the line is skipped and
// counted. Anything else that is no number ("inf", "1e999", a quote opened
// and not closed), a date that does not read or does not exist (5 to 14
// October 1582), a date earlier than the line before or the same date twice,
// and a row with more fields than the heading (or the first row) has (a
// decimal comma) are refused with the line and the cause, and nothing is
// read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "astro/time_conversions.h"

namespace quenfar {

// The most a series file may hold: bytes read, and bars.
constexpr size_t kMaxSeriesFileBytes = 256u * 1024u * 1024u;
constexpr size_t kMaxSeriesBars = 5'000'000;
// The longest line read (a longer one is refused with its number).
constexpr size_t kMaxSeriesLineBytes = 64 * 1024;

// How to read a series file.
struct SeriesFormat {
  // The order of dates that are not ISO: 0 month/day/year, 1 day/month/year,
  // 2 year/month/day (the program's date format mode) and the locale's
  // date separator (besides "/", "-" and ".").
  int16_t dateFormatMode = 0;
  char dateSeparator = '/';
  // The value column: a heading's name (any case), or its number counting
  // the date column as 1 ("5"). Empty: "Close" where the heading has it,
  // else the first column after the date.
  std::string column;
};

struct Series {
  std::string column;               // the value column's name ("Close", or "column 2" without a heading)
  std::vector<DateTime> when;       // local date and time of each bar (0:00 where the file gives no time)
  std::vector<double> value;        // the bar's value
  std::vector<int32_t> line;        // the line of the file each bar comes from (1 = first line)
  bool withTimes = false;           // some date in the file has a time of day
  int32_t skippedLines = 0;         // lines whose value was empty, "null", "NA" or "NaN"
  size_t size() const { return value.size(); }
};

// A series, or why there is none: problem names the file, the line and the
// cause ("The series file F is not read: line 7: "abc" in the column Close
// is not a number. Nothing was changed.").
struct SeriesRead {
  std::optional<Series> series;
  std::string problem;
};

// Reads the text of a series file; name is the file's name for the messages.
SeriesRead ReadSeriesText(std::string_view text, const SeriesFormat& format, const std::string& name);

// Reads a series file: a regular file of at most kMaxSeriesFileBytes bytes
// of plain text (UTF-16, UTF-32 and binary files are refused; a UTF-8 mark
// is skipped; lines end in CR LF, LF or CR alone).
SeriesRead ReadSeriesFile(const std::string& path, const SeriesFormat& format);

// A date (and time) text of a series file, or nothing; *why (when given)
// says why a text in the shape of a date names no day ("February 2005 has
// 28 days").
std::optional<DateTime> ReadSeriesDate(std::string_view text, int16_t dateFormatMode, char dateSeparator,
                                       std::string* why = nullptr);

// Where an event stands on the series. Each bar has a period: a bar with a
// time of day is a value at that moment (its period ends there); a bar
// without one runs from 0:00 of its date to the next bar's date, but no
// longer than the series' step, the longest gap between neighbours at most
// a quarter longer than the median gap (a day for daily closes, so that a
// weekend lies between Friday's bar and Monday's; 31 days for monthly
// values dated on the 1st; a year for yearly ones). The base bar of an event
// is the last bar whose period had ended at the event's local moment: the
// last value known before it. The bar after the base is the event's bar, in
// which the event happens (or the first after it, for an event in a gap).
// For a Saturday event on daily closes the base is Friday and the event's
// bar Monday; for an event of 11 March on monthly values dated the 1st the
// base is February and the event's bar March.

// The local moment (seconds, as DateTimeKey) each bar's period ends.
std::vector<double> BarEnds(const Series& series);

// The base bar of a local moment (seconds, as DateTimeKey): the last bar
// whose period ends at or before it; -1 when there is none or it is the
// last bar (the moment lies before the first bar's end or after the last
// bar's: off the series).
int32_t BaseBarAt(const std::vector<double>& ends, double key);

// The local moment (seconds, as DateTimeKey) of each Julian day (UT) in the
// time zone; NaN for a year outside 1..9999.
std::vector<double> LocalKeysOfMoments(const std::vector<double>& jd, const TimeZone& zone);

// The base bar of each moment (Julian days, UT) in the local time of the
// time zone; -1 for a moment off the series.
std::vector<int32_t> BaseBarsOfMoments(const Series& series, const std::vector<double>& jd, const TimeZone& zone);

// The moment (Julian day, UT) each bar begins in the local time of the time
// zone: its date and time, or 0:00 of its date for a bar without a time of
// day (where the window draws it).
std::vector<double> BarMoments(const Series& series, const TimeZone& zone);

// A bar as messages name it: "line 62 (1754-02-01)" (the date with its time
// in a series with times); "bar N" for a series without lines and dates.
std::string BarText(const Series& series, size_t bar);

// The date (and time) of a bar as the files write it: "1754-02-01".
std::string BarDateText(const Series& series, size_t bar);

}  // namespace quenfar
