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
// separator. A value that is empty, "null", "NA" or "NaN" marks a bar
// without a value (a holiday row of some exports): the line is skipped and
// counted. Anything else that is no number, a date that does not read, a
// date earlier than the line before or the same date twice is refused with
// the line and the cause, and nothing is read.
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

// The bar each moment falls on: the first bar at or after the moment in
// the local time of the time zone. A bar without a
// time of day stands for its whole day, so a moment maps to the bar of its
// local date, or the next bar when that day has none (a weekend, a
// holiday). -1 for a moment before the first bar's day (time) or after the
// last bar. Moments are Julian days (UT).
std::vector<int32_t> BarsOfMoments(const Series& series, const std::vector<double>& jd, const TimeZone& zone);

// The moment (Julian day, UT) each bar begins in the local time of the time
// zone: its date and time, or 0:00 of its date for a
// bar without a time of day. BarsOfMoments puts each such moment on its own
// bar.
std::vector<double> BarMoments(const Series& series, const TimeZone& zone);

}  // namespace quenfar
