#include "astro/time_conversions.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

#include "base/number_text.h"
#include "astro/swe_gateway.h"

namespace quenfar {

std::string DateOrderName(const DateStyle& style) {
  switch (style.mode) {
    case 1: return "day/month/year";
    case 2: return "year/month/day";
    default: return "month/day/year";
  }
}

namespace {

// Leap years: every fourth year up to 1582 (the Julian calendar, whose
// February 1582 came before the change), the Gregorian rule from 1583 on.
bool IsLeap(int y) {
  if (y <= 1582) return y % 4 == 0;
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysIn(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m == 2 && IsLeap(y)) return 29;
  return kDays[m - 1];
}

// The days the Gregorian calendar left out: 4 October 1582 (Julian) was
// followed by 15 October 1582 (Gregorian).
bool IsSkippedDay(const CalendarDate& d) { return d.year == 1582 && d.month == 10 && d.day >= 5 && d.day <= 14; }

// Julian day number (noon) of 1 Jan 0001 in the Julian calendar, the first
// day a date text can hold: the origin of the day numbers.
constexpr long kDayNumberOrigin = 1721424L;

// Splits "a<sep>b<sep>c" into three digit groups; sep is "/", "-" or the locale's.
bool SplitThree(std::string_view text, char localeSep, std::string parts[3], std::string_view* rest) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  for (int p = 0; p < 3; ++p) {
    size_t start = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    if (i == start || i - start > 4) return false;
    parts[p] = std::string(text.substr(start, i - start));
    if (p < 2) {
      if (i >= text.size()) return false;
      char c = text[i];
      if (c != '/' && c != '-' && c != localeSep) return false;
      ++i;
    }
  }
  *rest = text.substr(i);
  return true;
}

int ExpandYear(const std::string& digits) {
  int y = std::stoi(digits);
  if (digits.size() <= 2) y += (y < 30) ? 2000 : 1900;
  return y;
}

// The year, month and day of a date text in the order of the date format
// mode, or year-month-day when the first group has four digits (ISO 8601,
// which no other order begins with), before any check against the
// calendar; nothing when the text is not three groups of digits of the right
// lengths. *yearFirst tells which order was read.
std::optional<CalendarDate> ReadDateFields(const DateStyle& style, std::string_view text, std::string_view* rest,
                                           bool* yearFirst = nullptr) {
  std::string parts[3];
  if (!SplitThree(text, style.separator, parts, rest)) return std::nullopt;
  CalendarDate d;
  int yi = 2, mi = 0, di = 1;
  if (style.mode == 1) { di = 0; mi = 1; yi = 2; }
  else if (style.mode == 2) { yi = 0; mi = 1; di = 2; }
  if (parts[0].size() == 4) { yi = 0; mi = 1; di = 2; }
  if (yearFirst) *yearFirst = yi == 0;
  if (parts[mi].size() > 2 || parts[di].size() > 2) return std::nullopt;
  d.year = ExpandYear(parts[yi]);
  d.month = std::stoi(parts[mi]);
  d.day = std::stoi(parts[di]);
  return d;
}

// Why the fields name no day of the calendar; empty when they name one.
// order: the date order, named where the month may be a day typed first.
std::string CalendarProblem(const CalendarDate& d, const std::string& order) {
  static const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};
  if (d.year < 1 || d.year > 9999) return "the program takes the years 1 to 9999";
  if (d.month < 1 || d.month > 12) return "a year has no month " + std::to_string(d.month) + " (in the order " + order + ")";
  if (d.day < 1) return "a month has no day 0";
  const int days = DaysIn(d.year, d.month);
  if (d.day > days)
    return std::string(kMonths[d.month - 1]) + " " + std::to_string(d.year) + " has " + std::to_string(days) +
           " days";
  if (IsSkippedDay(d))
    return "the days 5 to 14 October 1582 were left out when the Gregorian calendar began (4 October 1582 "
           "was followed by 15 October 1582)";
  return std::string();
}

std::optional<CalendarDate> ParseDatePart(const DateStyle& style, std::string_view text, std::string_view* rest) {
  auto d = ReadDateFields(style, text, rest);
  if (!d || !CalendarProblem(*d, std::string()).empty()) return std::nullopt;
  return d;
}

// A whole number with leading zeros to the given width ("%0*d").
std::string ZeroPadded(int v, size_t width) {
  char digits[16];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, v < 0 ? -static_cast<long>(v) : v);
  std::string s(digits, end);
  if (s.size() < width) s.insert(0, width - s.size(), '0');
  if (v < 0) s.insert(0, "-");
  return s;
}

std::string TwoDigits(int v) { return v >= 0 ? ZeroPadded(v, 2) : ZeroPadded(v, 1); }

std::string FourDigits(int v) { return v >= 0 ? ZeroPadded(v, 4) : ZeroPadded(v, 3); }

// Days from 1 Jan 0001 (Julian calendar) to a date of the program's calendar.
long DayNumber(const CalendarDate& d) {
  return std::lround(GetJulianDay(d) + 0.5) - kDayNumberOrigin;
}

// The date of a day number, in the program's calendar.
CalendarDate DateOfDayNumber(long dayNumber) {
  return DateOfJulianDay(static_cast<double>(dayNumber + kDayNumberOrigin) - 0.25);  // a quarter day in
}

std::string TimeText(int h, int m, int s) { return TwoDigits(h) + ":" + TwoDigits(m) + ":" + TwoDigits(s); }

}  // namespace

bool IsGregorianDate(const CalendarDate& d) {
  if (d.year != 1582) return d.year > 1582;
  if (d.month != 10) return d.month > 10;
  return d.day >= 15;
}

bool IsGregorianJd(double jd) { return jd >= kFirstGregorianJd; }

double GetJulianDay(int16_t month, int16_t day, int16_t year) {
  return GetJulianDay(CalendarDate{year, month, day});
}

double GetJulianDay(const CalendarDate& date) {
  return swe::JulDay(date.year, date.month, date.day, 0.0, IsGregorianDate(date));
}

CalendarDate DateOfJulianDay(double jd) {
  const double dayStart = std::floor(jd + 0.5) - 0.5;
  int y = 0, m = 0, d = 0;
  double hour = 0;
  swe::RevJul(dayStart + 0.25, IsGregorianJd(dayStart), y, m, d, hour);  // a quarter day in, clear of rounding
  return CalendarDate{y, m, d};
}

int16_t DaysInMonth(int16_t year, int16_t month) {
  if (month < 1 || month > 12) return 0;
  return static_cast<int16_t>(DaysIn(year, month));
}

std::optional<CalendarDate> ParseDateText(const DateStyle& style, std::string_view text) {
  std::string_view rest;
  auto d = ParseDatePart(style, text, &rest);
  if (!d) return std::nullopt;
  for (char c : rest)
    if (c != ' ') return std::nullopt;
  return d;
}

std::string NoSuchDateReason(const DateStyle& style, std::string_view text) {
  std::string_view rest;
  bool yearFirst = false;
  const auto d = ReadDateFields(style, text, &rest, &yearFirst);
  if (!d) return std::string();
  for (char c : rest)
    if (c != ' ') return std::string();
  return CalendarProblem(*d, yearFirst ? std::string("year/month/day") : DateOrderName(style));
}

std::string NoSuchDateMessage(const DateStyle& style, const std::string& what, std::string_view text) {
  const std::string reason = NoSuchDateReason(style, text);
  if (reason.empty()) return reason;
  return "The " + what + " \"" + std::string(text) + "\" does not exist: " + reason + ".";
}

std::string UnreadableDateMessage(const DateStyle& style, const std::string& what, std::string_view text) {
  const std::string missing = NoSuchDateMessage(style, what, text);
  if (!missing.empty()) return missing;
  return "Cannot read the " + what + " \"" + std::string(text) + "\": type it as " + DateOrderName(style) +
         " or as year-month-day (2005-12-31).";
}

std::optional<DateTime> ParseDateTimeText(const DateStyle& style, std::string_view text) {
  std::string_view rest;
  auto d = ParseDatePart(style, text, &rest);
  if (!d) return std::nullopt;
  DateTime dt;
  dt.date = *d;
  size_t i = 0;
  while (i < rest.size() && rest[i] == ' ') ++i;
  if (i == rest.size()) return dt;
  int fields[3] = {0, 0, 0};
  int count = 0;
  while (count < 3) {
    size_t start = i;
    while (i < rest.size() && std::isdigit(static_cast<unsigned char>(rest[i]))) ++i;
    if (i == start || i - start > 2) return std::nullopt;
    fields[count++] = std::stoi(std::string(rest.substr(start, i - start)));
    if (i < rest.size() && rest[i] == ':') { ++i; continue; }
    break;
  }
  while (i < rest.size() && rest[i] == ' ') ++i;
  if (i != rest.size() || count < 2) return std::nullopt;
  if (fields[0] > 23 || fields[1] > 59 || fields[2] > 59) return std::nullopt;
  dt.hour = fields[0];
  dt.minute = fields[1];
  dt.second = fields[2];
  return dt;
}

double DateTimeKey(const DateTime& dt) {
  return static_cast<double>(DayNumber(dt.date)) * 86400.0 + dt.hour * 3600.0 + dt.minute * 60.0 + dt.second;
}

std::string FormatDateByMode(const DateStyle& style, const CalendarDate& d) {
  const std::string sep(1, style.separator);
  switch (style.mode) {
    case 1: return TwoDigits(d.day) + sep + TwoDigits(d.month) + sep + FourDigits(d.year);
    case 2: return FourDigits(d.year) + sep + TwoDigits(d.month) + sep + TwoDigits(d.day);
    default: return TwoDigits(d.month) + sep + TwoDigits(d.day) + sep + FourDigits(d.year);
  }
}

std::string FormatIsoDate(const CalendarDate& d) {
  return FourDigits(d.year) + "-" + TwoDigits(d.month) + "-" + TwoDigits(d.day);
}

std::string FormatIsoDateTime(const DateTime& dt) {
  return FourDigits(dt.date.year) + "-" + TwoDigits(dt.date.month) + "-" + TwoDigits(dt.date.day) + " " +
         TimeText(dt.hour, dt.minute, dt.second);
}

std::string FormatDateTimeTextIso(const DateStyle& style, std::string_view dateTimeText) {
  auto dt = ParseDateTimeText(style, dateTimeText);
  if (!dt) return std::string();
  return FormatIsoDateTime(*dt);
}

std::string FormatDateStamp(const DateStyle& style, std::string_view dateText) {
  auto d = ParseDateText(style, dateText);
  if (!d) return std::string();
  return FourDigits(d->year) + TwoDigits(d->month) + TwoDigits(d->day);
}

double DecodeNatalHours(std::string_view natalTimeText) {
  const double t = Val(natalTimeText);
  if (!std::isfinite(t)) return 0.0;  // beyond double precision: no time of day
  const double whole = std::trunc(t);
  return whole + (t - whole) * 100.0 / 60.0;
}

double LocalTime::SortKey() const {
  if (!Representable()) return 0.0;
  return static_cast<double>(dayNumber) * 86400.0 + static_cast<double>(secondOfDay);
}

LocalTime EventLocalTime(double jd, const TimeZone& zone, DateCalendar calendar) {
  double local = jd - zone.HoursWestAt(jd) / 24.0;
  // The calendar conversion holds its results in 32-bit integers: keep far
  // beyond any real date (about 270 000 years) out of it.
  if (!(local > -1e8)) local = -1e8;
  if (!(local < 1e8)) local = 1e8;
  // Whole days from noon-based Julian day to a civil day starting at midnight;
  // the moment itself rounded to the nearest second.
  double dayStart = std::floor(local + 0.5) - 0.5;
  const double secondsOfDay = (local - dayStart) * 86400.0;
  long seconds = static_cast<long>(std::ceil(secondsOfDay - 0.5));
  if (seconds < 0) seconds = 0;
  if (seconds >= 86400) {
    seconds -= 86400;
    dayStart += 1.0;
  }
  int y = 0, m = 0, d = 0;
  double hour = 0;
  const bool gregorian = calendar == DateCalendar::kProlepticGregorian || IsGregorianJd(dayStart);
  swe::RevJul(dayStart + 0.25, gregorian, y, m, d, hour);  // a quarter day in, clear of rounding at midnight
  LocalTime t;
  t.when.date = CalendarDate{y, m, d};
  t.when.hour = static_cast<int>(seconds / 3600);
  t.when.minute = static_cast<int>((seconds / 60) % 60);
  t.when.second = static_cast<int>(seconds % 60);
  t.dayNumber = static_cast<long>(dayStart + 0.5) - kDayNumberOrigin;
  t.secondOfDay = seconds;
  return t;
}

EventTimeTexts FormatLocalTime(const DateStyle& style, const LocalTime& local) {
  return {FormatDateByMode(style, local.when.date), TimeText(local.when.hour, local.when.minute, local.when.second)};
}

EventTimeTexts FormatEventTime(const DateStyle& style, const TimeZone& zone, double jd) {
  return FormatLocalTime(style, EventLocalTime(jd, zone));
}

std::string FormatIsoLocalTime(const LocalTime& local) {
  if (!local.Representable()) return std::string();
  return FormatIsoDateTime(local.when);
}

std::string ShiftDateTimeText(const DateStyle& style, std::string_view dateTimeText, float hours) {
  auto dt = ParseDateTimeText(style, dateTimeText);
  if (!dt) return std::string(dateTimeText);
  long total = static_cast<long>(std::lround(DateTimeKey(*dt) - static_cast<double>(hours) * 3600.0));
  long days = total / 86400;
  long secs = total % 86400;
  if (secs < 0) { secs += 86400; --days; }
  return FormatDateByMode(style, DateOfDayNumber(days)) + " " + TimeText(static_cast<int>(secs / 3600), static_cast<int>((secs / 60) % 60),
                                                 static_cast<int>(secs % 60));
}

}  // namespace quenfar
