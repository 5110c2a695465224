/*
 * Reads a text file of dated values into a Series and relates moments to its bars. ReadSeriesFile
 * checks the file's size and text, then ReadSeriesText walks it line by line: SplitFields cuts
 * lines into fields, the first non-blank line settles the heading and the value column,
 * ReadSeriesDate and ReadValue read each row, and the first bad line rejects the file. BarEnds
 * gives each bar the moment its period ends, and BaseBarAt finds for a moment the last bar already
 * ended. BarMoments turns bars back into UT Julian days, and BarText and BarDateText name bars in
 * messages.
 */
#include "research/series_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "astro/comma_items.h"
#include "base/letter_case.h"

namespace quenfar {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Only spaces and tabs are dropped; the result is a view into the caller's text, so that text must
// outlive it.
std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The fields of one line: separated by commas, blanks around them dropped,
// surrounding double quotes removed ("" inside quotes is one quote). A
// quote opened and never closed, or text after a closing quote, is no field:
// *problem says which field (counting from 1) and why.
std::vector<std::string> SplitFields(std::string_view line, std::string* problem) {
  // Example: ` "a""b" , c` gives the fields a"b and c, and a comma inside quotes stays in its
  // field. An empty line gives one empty field, and a trailing comma gives a last empty field. A
  // quote that does not begin a field is kept as an ordinary character.
  std::vector<std::string> fields;
  size_t i = 0;
  while (true) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    std::string field;
    if (i < line.size() && line[i] == '"') {
      const size_t open = i;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        if (line[i] == '"') {
          // Two quotes in a row inside a quoted field stand for one quote and do not close it.
          if (i + 1 < line.size() && line[i + 1] == '"') {
            field += '"';
            i += 2;
            continue;
          }
          ++i;
          closed = true;
          break;
        }
        field += line[i++];
      }
      // The search starts after the closing quote, so commas inside the quotes never split the
      // field; only blanks may lie between that quote and the next comma.
      const size_t comma = line.find(',', i);
      const std::string_view rest = Trimmed(line.substr(i, comma == std::string_view::npos ? std::string_view::npos : comma - i));
      if (!closed) {
        *problem = "field " + std::to_string(fields.size() + 1) + " opens a quote that is not closed (" +
                   std::string(line.substr(open, std::min<size_t>(line.size() - open, 40))) + ")";
        return {};
      }
      if (!rest.empty()) {
        *problem = "field " + std::to_string(fields.size() + 1) + " has \"" + std::string(rest.substr(0, 40)) +
                   "\" after its closing quote";
        return {};
      }
      // On the last field i becomes npos, which ends the loop below once the field is stored.
      i = comma;
    } else {
      const size_t comma = line.find(',', i);
      field = std::string(Trimmed(line.substr(i, comma == std::string_view::npos ? std::string_view::npos : comma - i)));
      i = comma;
    }
    fields.push_back(std::move(field));
    if (i == std::string_view::npos) break;
    ++i;  // past the comma
  }
  return fields;
}

// A run of digits at text[i...]: its value and length (at most 4 digits).
bool Digits(std::string_view text, size_t& i, int& value, size_t& length) {
  // Scanning stops after 9 digits, so a run of 5 or more digits is refused rather than misread,
  // and an accepted value has at most 4 digits and cannot overflow int. i is left past the digits
  // even on failure; every caller gives up then.
  const size_t start = i;
  while (i < text.size() && IsDigit(text[i]) && i - start < 9) ++i;
  length = i - start;
  if (length == 0 || length > 4) return false;
  value = 0;
  for (size_t k = start; k < i; ++k) value = value * 10 + (text[k] - '0');
  return true;
}

// "hh:mm", "hh:mm:ss" or "hh:mm:ss.fff" (the fraction is dropped), then
// optionally "Z"; the whole of the text.
bool ReadTimeOfDay(std::string_view text, DateTime& dt) {
  // Each part has one or two digits, so "7:05" reads as 07:05 while "12" alone is refused. A
  // fraction is allowed only after seconds, so "12:30.5" is refused. dt is written only when the
  // whole text reads and every part is in range.
  int fields[3] = {0, 0, 0};
  int count = 0;
  size_t i = 0;
  while (count < 3) {
    int v = 0;
    size_t len = 0;
    if (!Digits(text, i, v, len) || len > 2) return false;
    fields[count++] = v;
    if (i < text.size() && text[i] == ':') {
      ++i;
      continue;
    }
    break;
  }
  if (count < 2) return false;
  if (count == 3 && i < text.size() && text[i] == '.') {
    ++i;
    const size_t start = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    if (i == start) return false;
  }
  if (i < text.size() && text[i] == 'Z') ++i;
  if (i != text.size()) return false;
  if (fields[0] > 23 || fields[1] > 59 || fields[2] > 59) return false;
  dt.hour = fields[0];
  dt.minute = fields[1];
  dt.second = fields[2];
  return true;
}

// Why a year, month and day name no calendar day; empty when they name one.
std::string CalendarReason(const CalendarDate& d) {
  static const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};
  if (d.year < 1 || d.year > 9999) return "the program takes the years 1 to 9999";
  // The month is checked before DaysInMonth and before kMonths is indexed, so an out-of-range
  // month reaches neither. Example: 2023-02-29 gives "February 2023 has 28 days".
  if (d.month < 1 || d.month > 12) return "a year has no month " + std::to_string(d.month);
  if (d.day < 1) return "a month has no day 0";
  const int days = DaysInMonth(static_cast<int16_t>(d.year), static_cast<int16_t>(d.month));
  if (d.day > days) return std::string(kMonths[d.month - 1]) + " " + std::to_string(d.year) + " has " + std::to_string(days) + " days";
  if (d.year == 1582 && d.month == 10 && d.day >= 5 && d.day <= 14)
    return "the days 5 to 14 October 1582 do not exist: the Julian calendar ends on 4 October 1582 and the Gregorian "
           "begins on 15 October";
  return std::string();
}

// A value field: the number, or nothing with *missing set when the field
// marks a bar without a value.
std::optional<double> ReadValue(std::string_view text, bool* missing) {
  // Missing markers match without regard to case ("NA", "NaN", "Null"). A leading '+' is dropped
  // because from_chars does not take one. The first-character test keeps out words such as "inf";
  // the finite test keeps out "-inf" and "-nan"; an exponent out of range such as "1e400" is an
  // error from from_chars. A field that fails to read leaves *missing false, which the caller
  // reports.
  text = Trimmed(text);
  const std::string lower = Lower(text);
  *missing = text.empty() || lower == "null" || lower == "na" || lower == "nan" || lower == "n/a";
  if (*missing) return std::nullopt;
  if (text.front() == '+') text.remove_prefix(1);
  if (text.empty() || !(IsDigit(text.front()) || text.front() == '-' || text.front() == '.')) return std::nullopt;
  double v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// A text longer than 40 bytes is shown as its first 40 followed by "...", so messages stay short.
std::string Quoted(std::string_view s) {
  constexpr size_t kShown = 40;
  if (s.size() > kShown) return "\"" + std::string(s.substr(0, kShown)) + "...\"";
  return "\"" + std::string(s) + "\"";
}

// Without the time, the ISO text is cut to its first ten characters, the date.
std::string DateText(const DateTime& dt, bool withTime) {
  std::string text = FormatIsoDateTime(dt);
  if (!withTime) text.resize(std::min<size_t>(text.size(), 10));
  return text;
}

}  // namespace

// The compact form is exactly eight digits not followed by another digit, read as year, month,
// day; otherwise the date is three runs of one to four digits separated by '/', '-', '.' or the
// given separator. *why is set only for dates that read but name no calendar day, so the caller
// can tell "does not exist" from "does not read".
std::optional<DateTime> ReadSeriesDate(std::string_view text, int16_t dateFormatMode, char dateSeparator, std::string* why) {
  text = Trimmed(text);
  DateTime dt;
  size_t i = 0;
  int parts[3] = {0, 0, 0};
  size_t lengths[3] = {0, 0, 0};
  bool compact = false;
  // "yyyymmdd"
  if (text.size() >= 8 && std::all_of(text.begin(), text.begin() + 8, IsDigit) && (text.size() == 8 || !IsDigit(text[8]))) {
    const auto number = [&](size_t at, size_t n) {
      int v = 0;
      for (size_t k = at; k < at + n; ++k) v = v * 10 + (text[k] - '0');
      return v;
    };
    dt.date = CalendarDate{number(0, 4), number(4, 2), number(6, 2)};
    i = 8;
    compact = true;
  }
  if (!compact) {
    for (int p = 0; p < 3; ++p) {
      if (!Digits(text, i, parts[p], lengths[p])) return std::nullopt;
      if (p < 2) {
        if (i >= text.size()) return std::nullopt;
        const char c = text[i];
        if (c != '/' && c != '-' && c != '.' && c != dateSeparator) return std::nullopt;
        ++i;
      }
    }
    // The year comes first when the first part has four digits or the mode is 2; otherwise the
    // order is day-month-year in mode 1 and month-day-year in any other mode. Example: "05/06/24"
    // is 6 May 2024 in mode 0 and 5 June 2024 in mode 1.
    int yi = 2, mi = 0, di = 1;
    if (lengths[0] == 4 || dateFormatMode == 2) {
      yi = 0, mi = 1, di = 2;
    } else if (dateFormatMode == 1) {
      di = 0, mi = 1, yi = 2;
    }
    if (lengths[mi] > 2 || lengths[di] > 2 || lengths[yi] == 3) return std::nullopt;
    int year = parts[yi];
    // One- or two-digit years below 30 become 2000 to 2029 and the rest 1930 to 1999, so "75" is
    // 1975; three-digit years were refused above.
    if (lengths[yi] <= 2) year += year < 30 ? 2000 : 1900;
    dt.date = CalendarDate{year, parts[mi], parts[di]};
  }
  if (i < text.size()) {
    // Only a blank or 'T' may follow the date, then an optional time; a trailing 'T' with nothing
    // after it still reads.
    if (text[i] != ' ' && text[i] != 'T') return std::nullopt;
    std::string_view rest = Trimmed(text.substr(i + 1));
    if (!rest.empty() && !ReadTimeOfDay(rest, dt)) return std::nullopt;
  }
  const std::string reason = CalendarReason(dt.date);
  if (!reason.empty()) {
    if (why) *why = reason;
    return std::nullopt;
  }
  return dt;
}

SeriesRead ReadSeriesText(std::string_view text, const SeriesFormat& format, const std::string& name) {
  SeriesRead result;
  // fail clears the series and returns the result with its message, so a file with any bad line
  // yields no series at all.
  const auto fail = [&](long line, const std::string& cause) {
    result.problem = "The series file " + name + " is not read: " + (line > 0 ? "line " + std::to_string(line) + ": " : "") +
                     cause + ". Nothing was changed.";
    result.series.reset();
    return result;
  };
  text = WithoutByteOrderMark(text);
  const std::string wanted = std::string(Trimmed(format.column));
  // A column given as one to five digits counts as a number, but a heading name equal to it is
  // still tried first. The length limit keeps stoi within int.
  const bool byNumber = !wanted.empty() && wanted.size() < 6 && std::all_of(wanted.begin(), wanted.end(), IsDigit);
  const int wantedNumber = byNumber ? std::stoi(wanted) : 0;
  Series s;
  bool headingSeen = false, firstLine = true;
  size_t valueColumn = 0;  // 0-based index into a line's fields
  size_t fieldCount = 0;   // of the heading, or of the first row without one: no row may have more
  long fieldCountLine = 0;
  long lineNumber = 0;
  size_t start = 0;
  double lastKey = -1;
  long lastLine = 0;
  while (start < text.size()) {
    // A line ends at CR, LF or CR LF, and the CR LF pair is counted as one end in the line
    // numbers.
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (end < text.size() && text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
    ++lineNumber;
    if (line.size() > kMaxSeriesLineBytes)
      return fail(lineNumber, "the line is longer than " + std::to_string(kMaxSeriesLineBytes / 1024) + " KB");
    // Blank lines are skipped but still counted, so messages name the file's own line numbers.
    if (Trimmed(line).empty()) continue;
    std::string splitProblem;
    const std::vector<std::string> fields = SplitFields(line, &splitProblem);
    if (!splitProblem.empty()) return fail(lineNumber, splitProblem);
    if (firstLine) {
      firstLine = false;
      fieldCount = fields.size();
      fieldCountLine = lineNumber;
      // A heading: its first field is no date, nor a day that does not
      // exist, and some other field is no number (a first row of data with a
      // date that does not read is refused, not taken for a heading).
      std::string notADay;
      // Example: "Date,Close" is a heading. "2024-02-30,5" is not one, because notADay is set, and
      // is refused below as a date that does not exist. A first line of one field that is no date
      // is taken as a heading and refused for naming no column.
      bool numbersAfter = fields.size() > 1;
      for (size_t c = 1; c < fields.size(); ++c) {
        bool missing = false;
        numbersAfter = numbersAfter && (ReadValue(fields[c], &missing) || missing);
      }
      const bool heading = !ReadSeriesDate(fields[0], format.dateFormatMode, format.dateSeparator, &notADay) &&
                           notADay.empty() && !numbersAfter;
      if (heading) {
        headingSeen = true;
        if (fields.size() < 2) return fail(lineNumber, "the heading names no column after the date");
        size_t found = 0;
        // Names match without regard to case or surrounding blanks. With no column given, a column
        // named "close" is used, or else the second column.
        const std::string target = wanted.empty() ? "close" : Lower(wanted);
        for (size_t c = 1; c < fields.size() && !found; ++c)
          if (Lower(Trimmed(fields[c])) == target) found = c;
        if (!found && byNumber) {
          if (wantedNumber == 1)
            return fail(0, "column 1 (" + Quoted(fields[0]) +
                               ") holds the dates, which cannot be the values; the values are in column 2 or later");
          // A number beyond the heading's width finds nothing and is refused below with the range
          // of numbers allowed.
          if (wantedNumber >= 2 && static_cast<size_t>(wantedNumber) <= fields.size()) found = static_cast<size_t>(wantedNumber) - 1;
        }
        if (!found && wanted.empty()) found = 1;
        if (!found) {
          std::string names;
          for (size_t c = 1; c < fields.size(); ++c) names += (c > 1 ? ", " : "") + fields[c];
          return fail(lineNumber, "the heading has no column " + Quoted(wanted) + " (it has " + names +
                                      (byNumber ? "; by number, 2 to " + std::to_string(fields.size()) : std::string()) + ")");
        }
        valueColumn = found;
        s.column = fields[found].empty() ? "column " + std::to_string(found + 1) : fields[found];
        continue;
      }
      // Without a heading, only a column number can choose the column, and with none given the
      // second column holds the values; the first row then falls through and is read as data.
      if (!wanted.empty() && !byNumber)
        return fail(0, "it has no heading row, so the column " + Quoted(wanted) +
                           " is given by its number (2 is the first after the date)");
      if (byNumber && wantedNumber < 2)
        return fail(0, wantedNumber == 1 ? "column 1 holds the dates, which cannot be the values; the values are in column 2 or later"
                                         : "columns are counted from 1, the dates; the values are in column 2 or later");
      valueColumn = wanted.empty() ? 1 : static_cast<size_t>(wantedNumber) - 1;
      s.column = "column " + std::to_string(valueColumn + 1);
    }
    // More fields than the heading (or the first row) has: a decimal comma
    // ("101,23") or a shifted row, whose value would be the wrong one.
    if (fields.size() > fieldCount)
      return fail(lineNumber, "it has " + std::to_string(fields.size()) + " fields, more than the " + std::to_string(fieldCount) +
                                  " of " + (headingSeen ? "the heading" : "line " + std::to_string(fieldCountLine)) +
                                  " (a decimal comma? write numbers with \".\" as the decimal separator)");
    std::string why;
    const auto when = ReadSeriesDate(fields[0], format.dateFormatMode, format.dateSeparator, &why);
    if (!when) {
      if (!why.empty()) return fail(lineNumber, "the date " + Quoted(fields[0]) + " does not exist: " + why);
      return fail(lineNumber, "the date " + Quoted(fields[0]) + " does not read (write dates as yyyy-mm-dd or in the program's date order)");
    }
    // Rows may have fewer fields than the heading; only a row that lacks the value column itself
    // is refused.
    if (valueColumn >= fields.size())
      return fail(lineNumber, "it has " + std::to_string(fields.size()) + " columns, and the values are in column " +
                                  std::to_string(valueColumn + 1));
    bool missing = false;
    const auto value = ReadValue(fields[valueColumn], &missing);
    if (!value && !missing)
      return fail(lineNumber, Quoted(fields[valueColumn]) + " in the column " + s.column +
                                  " is not a number (write numbers with \".\" as the decimal separator)");
    // A bar counts as timed when its time is not midnight or its date field holds a blank, 'T' or
    // ':', so "2024-01-01 00:00" is timed; one timed bar makes the whole series timed.
    const bool timed = when->hour != 0 || when->minute != 0 || when->second != 0 ||
                       Trimmed(fields[0]).find_first_of(" T:") != std::string_view::npos;
    s.withTimes = s.withTimes || timed;
    const double key = DateTimeKey(*when);
    // Order and repeats are checked on every dated row, including rows with a missing value, so
    // such a row must still fall after the previous row's date.
    if (key == lastKey)
      return fail(lineNumber, "the date " + DateText(*when, timed) + " is repeated (line " + std::to_string(lastLine) + " has it too)");
    if (key < lastKey)
      return fail(lineNumber, "the date " + DateText(*when, timed) + " comes before the date of line " + std::to_string(lastLine) +
                                  ": the dates are out of order (they must rise from line to line)");
    lastKey = key;
    lastLine = lineNumber;
    // A row with a missing value adds no bar and is only counted.
    if (!value) {
      ++s.skippedLines;
      continue;
    }
    if (s.value.size() >= kMaxSeriesBars)
      return fail(lineNumber, "it holds more than " + std::to_string(kMaxSeriesBars) + " bars");
    s.when.push_back(*when);
    s.value.push_back(*value);
    s.line.push_back(static_cast<int32_t>(lineNumber));
  }
  if (s.value.size() < 2)
    return fail(0, headingSeen || !s.value.empty() ? "it holds fewer than two bars with a value" : "it is empty");
  result.series = std::move(s);
  return result;
}

SeriesRead ReadSeriesFile(const std::string& path, const SeriesFormat& format) {
  SeriesRead result;
  std::string problem;
  size_t sizeAtOpen = 0;
  // Reading at most one byte past the limit is enough to tell that a file is too long. The two
  // size problems below replace whatever TextContentProblem reported.
  auto text = ReadFileHead(path, kMaxSeriesFileBytes + 1, &problem, &sizeAtOpen);
  if (!text) {
    result.problem = problem + " Nothing was changed.";
    return result;
  }
  std::string content = TextContentProblem(*text);
  if (text->size() > kMaxSeriesFileBytes)
    content = "it is longer than " + std::to_string(kMaxSeriesFileBytes / (1024 * 1024)) + " MB";
  else if (text->size() != sizeAtOpen)
    // Cut short (or grown) while it was read: what was read is not the file.
    content = "it changed while it was read (" + std::to_string(sizeAtOpen) + " bytes when opened, " +
              std::to_string(text->size()) + " read)";
  if (!content.empty()) {
    result.problem = "The series file " + path + " is not read: " + content + ". Nothing was changed.";
    return result;
  }
  return ReadSeriesText(*text, format, path);
}

// Keys are in seconds, as kDay shows. Timed bars end at their own moment. A date-only bar ends at
// the next bar's start or one step after its own, whichever comes first. Because starts strictly
// rise and the step is positive, the ends never fall, which the binary search in BaseBarAt needs.
std::vector<double> BarEnds(const Series& series) {
  constexpr double kDay = 86400.0;
  const size_t n = series.size();
  std::vector<double> ends(n);
  std::vector<double> starts(n);
  for (size_t i = 0; i < n; ++i) starts[i] = DateTimeKey(series.when[i]);
  if (series.withTimes || n < 2) {
    // A value at its moment (a series of one bar has no step: its day).
    for (size_t i = 0; i < n; ++i) ends[i] = series.withTimes ? starts[i] : starts[i] + kDay;
    return ends;
  }
  // The step: the longest gap between neighbours at most a quarter longer
  // than the median gap (a day for daily bars with weekends, 31 days for
  // months, 92 for quarters, 366 for years).
  std::vector<double> gaps(n - 1);
  for (size_t i = 0; i + 1 < n; ++i) gaps[i] = starts[i + 1] - starts[i];
  std::vector<double> sorted = gaps;
  // For an even number of gaps, the element at size/2 is the upper of the two middle gaps.
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2), sorted.end());
  const double median = sorted[sorted.size() / 2];
  double step = median;
  // Daily bars with weekends have gaps of mostly 1 day and 3 over weekends; the median is 1 day
  // and 3 exceeds 1.25, so the step is 1 day and a Friday bar ends Saturday at 00:00, not Monday.
  // Monthly gaps of 28 to 31 days all stay within 1.25 times the median, so the step is 31 days
  // and a missing month leaves the bar before it ending 31 days after its start.
  for (double g : gaps)
    if (g <= 1.25 * median) step = std::max(step, g);
  for (size_t i = 0; i < n; ++i) ends[i] = i + 1 < n ? std::min(starts[i + 1], starts[i] + step) : starts[i] + step;
  return ends;
}

// upper_bound gives the first bar not yet ended at key, and the base is the bar before it: the
// last bar whose end is at or before the moment. Example with daily ends: a moment at noon on day
// 2 finds day 2's bar still open and gives day 1's bar, so horizon 1 is day 2's move. The result
// is -1 before the first end, and also when the base would be the last bar, which has no bar after
// it.
int32_t BaseBarAt(const std::vector<double>& ends, double key) {
  const auto it = std::upper_bound(ends.begin(), ends.end(), key);  // the first end after the moment
  if (it == ends.begin()) return -1;
  const int32_t base = static_cast<int32_t>(it - ends.begin()) - 1;
  return base + 1 < static_cast<int32_t>(ends.size()) ? base : -1;
}

// A moment without a representable local time gets NaN, and BaseBarsOfMoments leaves such an event
// at -1.
std::vector<double> LocalKeysOfMoments(const std::vector<double>& jd, const TimeZone& zone) {
  std::vector<double> keys(jd.size(), std::numeric_limits<double>::quiet_NaN());
  for (size_t e = 0; e < jd.size(); ++e) {
    const LocalTime local = EventLocalTime(jd[e], zone);
    if (local.Representable()) keys[e] = local.SortKey();
  }
  return keys;
}

std::vector<int32_t> BaseBarsOfMoments(const Series& series, const std::vector<double>& jd, const TimeZone& zone) {
  // The ends are computed once and shared by every moment.
  const std::vector<double> ends = BarEnds(series);
  const std::vector<double> keys = LocalKeysOfMoments(jd, zone);
  std::vector<int32_t> bars(jd.size(), -1);
  for (size_t e = 0; e < jd.size(); ++e)
    if (std::isfinite(keys[e])) bars[e] = BaseBarAt(ends, keys[e]);
  return bars;
}

// A date-only bar is taken at local midnight. Example: a bar at 12:00 local in a zone 5 hours west
// lies (12 + 5) / 24 of a day after GetJulianDay of its date, at 17:00 UT.
std::vector<double> BarMoments(const Series& series, const TimeZone& zone) {
  std::vector<double> moments(series.size());
  for (size_t i = 0; i < series.size(); ++i) {
    const DateTime& t = series.when[i];
    const double hours = t.hour + t.minute / 60.0 + t.second / 3600.0;
    // The offset in force at the bar's local time (before the change, for
    // a time the clocks skipped).
    const double west = zone.FromLocal(GetJulianDay(t.date) + hours / 24.0).earliestHoursWest;
    moments[i] = GetJulianDay(t.date) + (hours + west) / 24.0;
  }
  return moments;
}

std::string BarText(const Series& series, size_t bar) {
  // A bar outside the series, or one without a stored line number, is named by its 1-based number
  // instead.
  if (bar >= series.when.size() || bar >= series.line.size()) return "bar " + std::to_string(bar + 1);
  return "line " + std::to_string(series.line[bar]) + " (" + DateText(series.when[bar], series.withTimes) + ")";
}

std::string BarDateText(const Series& series, size_t bar) {
  // Out of range gives an empty text rather than a name.
  if (bar >= series.when.size()) return std::string();
  return DateText(series.when[bar], series.withTimes);
}

}  // namespace quenfar
