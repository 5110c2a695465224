// Calendar dates, natal times and event times. Julian days are in Universal
// Time; local time is UT minus the time zone in hours (positive west).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "astro/time_zone.h"
#include "base/date_style.h"


namespace quenfar {

// One second in days.
constexpr double kOneSecond = 1.0 / 86400.0;

struct CalendarDate {
  int year = 0, month = 0, day = 0;
};

struct DateTime {
  CalendarDate date;
  int hour = 0, minute = 0, second = 0;
};

// "month/day/year", "day/month/year" or "year/month/day": the order of the
// date format mode, for messages.
std::string DateOrderName(const DateStyle& style);

// The program's calendar, for every date it reads and writes in its boxes,
// settings files, listings and data files: the Julian calendar up to
// 4 October 1582, the Gregorian from 15 October 1582 on; the ten days
// between do not exist. (The ISO 8601 texts of the exports are proleptic
// Gregorian instead, as that standard asks: DateCalendar below.)
//
// Julian day (UT) of 0 h of 15 October 1582, the first Gregorian day.
constexpr double kFirstGregorianJd = 2299160.5;
// Whether a date is one of the Gregorian calendar (15 Oct 1582 or later).
bool IsGregorianDate(const CalendarDate& date);
// Whether a Julian day (UT) lies on or after 0 h of 15 October 1582.
bool IsGregorianJd(double jd);

// Julian day (UT) of 0 h on a calendar date. Dates up to 4 Oct 1582 are
// Julian calendar, from 15 Oct 1582 Gregorian (the library's conversion).
// Returns a value ending in .5. Example: 1 December 2005 gives 2453705.5;
// 4 Oct 1582 gives 2299159.5 and 15 Oct 1582 2299160.5.
double GetJulianDay(int16_t month, int16_t day, int16_t year);

// The same for a date read from a text.
double GetJulianDay(const CalendarDate& date);

// The date of the program's calendar on which a Julian day (UT) falls.
CalendarDate DateOfJulianDay(double jd);

// Number of days of a month (February of a leap year gives 29; up to 1582
// every fourth year is a leap year). October 1582 gives 31, its last day,
// though it held 21 days.
int16_t DaysInMonth(int16_t year, int16_t month);

// A date text in the order of the date format mode, its parts separated by
// "/", "-" or the locale's date separator, or an ISO 8601 date
// "yyyy-mm-dd" in any mode (a first group of four digits is always the
// year, followed by the month and the day). Nothing when it names no
// calendar day of the program's calendar. One- or two-digit years count in
// 1930..2029.
std::optional<CalendarDate> ParseDateText(const DateStyle& style, std::string_view text);

// A date as ISO 8601 "yyyy-mm-dd", the form the settings files keep dates in.
std::string FormatIsoDate(const CalendarDate& d);

// For a date text in the shape of a date (three groups of digits in the
// date order) that names no calendar day, why not: "February 2005 has 28
// days", "a year has no month 13". Empty for a real date and for a text that
// is not in the shape of a date.
std::string NoSuchDateReason(const DateStyle& style, std::string_view text);

// The sentence for such a text, naming the box: `The start date "02/30/2005"
// does not exist: February 2005 has 28 days.` Empty when there is no such reason.
std::string NoSuchDateMessage(const DateStyle& style, const std::string& what, std::string_view text);

// The sentence for a date text that does not read: NoSuchDateMessage where
// it has a reason, else `Cannot read the start date "soon": type it as
// month/day/year.`
std::string UnreadableDateMessage(const DateStyle& style, const std::string& what, std::string_view text);

// A date text followed by a blank and a time "hh:nn:ss" (or "hh:nn"), as
// FormatEventTime writes them.
std::optional<DateTime> ParseDateTimeText(const DateStyle& style, std::string_view text);

// Seconds since 1 Jan 0001 (Julian calendar) of a date and time of the
// program's calendar, for ordering.
double DateTimeKey(const DateTime& dt);

// Date text in the mode's pattern ("mm/dd/yyyy", "dd/mm/yyyy", "yyyy/mm/dd")
// with the locale's separator.
std::string FormatDateByMode(const DateStyle& style, const CalendarDate& d);

// Date and time as "yyyy-mm-dd hh:mm:ss" (the data files); date part of a
// date text as "yyyymmdd" (the file names). Empty when the text does not read.
std::string FormatIsoDateTime(const DateTime& dt);
std::string FormatDateTimeTextIso(const DateStyle& style, std::string_view dateTimeText);
std::string FormatDateStamp(const DateStyle& style, std::string_view dateText);

// Natal time text h.mm (UT) to decimal hours, in double precision:
// "16.43" gives 16.71666..., "-1.30" gives -1.5, "16.75" gives 17.25; a text
// that is no number, or a number beyond double precision, gives 0.
double DecodeNatalHours(std::string_view natalTimeText);

// Which calendar a local date is written in: the program's (Julian before
// 15 Oct 1582), or the proleptic Gregorian of ISO 8601 (the exports).
enum class DateCalendar { kJulianThenGregorian, kProlepticGregorian };

// Local date and time of a Julian day (UT) in a time zone (fixed hours west,
// or a named zone's offset in force at that moment), to the nearest second: a fraction above one half counts as a whole
// second, and a time that rounds to 24:00:00 carries into the next date.
struct LocalTime {
  DateTime when;
  long dayNumber = 0;    // days since 1 Jan 0001 (Julian calendar) of the local date, whatever the calendar
  long secondOfDay = 0;  // 0..86399
  // Whether the year lies in 1..9999, the years a date text can hold.
  bool Representable() const { return when.date.year >= 1 && when.date.year <= 9999; }
  // Seconds since 1 Jan 0001 0 h, for ordering; 0 for a year outside 1..9999.
  double SortKey() const;
};
LocalTime EventLocalTime(double jd, const TimeZone& zone,
                         DateCalendar calendar = DateCalendar::kJulianThenGregorian);

// The local date and time texts of an event, in the mode's date order.
struct EventTimeTexts {
  std::string date, time;
  std::string Both() const { return date + " " + time; }
};
// In a time zone.
EventTimeTexts FormatEventTime(const DateStyle& style, const TimeZone& zone, double jd);
EventTimeTexts FormatLocalTime(const DateStyle& style, const LocalTime& local);
// "yyyy-mm-dd hh:mm:ss" of a local time; empty for a year outside 1..9999.
std::string FormatIsoLocalTime(const LocalTime& local);

// The date-time text moved back by the given hours, written again as the
// mode's date, one blank and "hh:nn:ss". A text that does not read comes back unchanged.
std::string ShiftDateTimeText(const DateStyle& style, std::string_view dateTimeText, float hours);

}  // namespace quenfar
