#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>
#include <type_traits>

#include "form/quenfar_state.h"
#include "astro/time_conversions.h"

using namespace quenfar;

TEST(GetJulianDay, CalendarExamplesAndTheGregorianSwitch) {
  struct Case { int16_t m, d, y; double jd; } cases[] = {
      {12, 1, 2005, 2453705.5}, {1, 1, 2000, 2451544.5}, {10, 15, 1582, 2299160.5}, {10, 4, 1582, 2299159.5},
      {3, 1, 2004, 2453065.5}, {2, 29, 2004, 2453064.5}, {9, 22, 1949, 2433181.5}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(GetJulianDay(c.m, c.d, c.y), c.jd) << c.m << "/" << c.d << "/" << c.y;
}

// Every first and fifteenth of a month over the centuries, against the
// library's own calendar conversion (Julian calendar up to 4 October 1582,
// Gregorian from 15 October 1582).
TEST(GetJulianDay, AgreesWithTheLibraryInBothCalendars) {
  for (int year = -500; year <= 3000; year += 7) {
    for (int month = 1; month <= 12; ++month) {
      for (int day : {1, 15}) {
        const bool gregorian = year > 1582 || (year == 1582 && (month > 10 || (month == 10 && day >= 15)));
        const double expected = swe_julday(year, month, day, 0.0, gregorian ? SE_GREG_CAL : SE_JUL_CAL);
        EXPECT_DOUBLE_EQ(GetJulianDay(static_cast<int16_t>(month), static_cast<int16_t>(day), static_cast<int16_t>(year)),
                         expected)
            << month << "/" << day << "/" << year;
      }
    }
  }
  // The two calendars meet without a gap: 4 October (Julian) is followed by 15 October (Gregorian).
  EXPECT_DOUBLE_EQ(GetJulianDay(10, 15, 1582) - GetJulianDay(10, 4, 1582), 1.0);
  // 1500 is a leap year of the Julian calendar.
  EXPECT_DOUBLE_EQ(GetJulianDay(3, 1, 1500) - GetJulianDay(2, 28, 1500), 2.0);
}

TEST(DaysInMonth, LeapYearsAndMonthEnds) {
  for (int16_t year : std::initializer_list<int16_t>{1999, 2000, 2004, 2005, 2100}) {
    for (int16_t month = 1; month <= 12; ++month) {
      const int16_t next = month == 12 ? 1 : static_cast<int16_t>(month + 1);
      const int16_t nextYear = month == 12 ? static_cast<int16_t>(year + 1) : year;
      EXPECT_DOUBLE_EQ(DaysInMonth(year, month), GetJulianDay(next, 1, nextYear) - GetJulianDay(month, 1, year))
          << month << "/" << year;
    }
  }
  EXPECT_EQ(DaysInMonth(2005, 0), 0);
  EXPECT_EQ(DaysInMonth(2005, 13), 0);
  EXPECT_EQ(DaysInMonth(2004, 2), 29);
  EXPECT_EQ(DaysInMonth(2005, 2), 28);
  EXPECT_EQ(DaysInMonth(2005, 12), 31);
  EXPECT_EQ(DaysInMonth(1900, 2), 28);
  EXPECT_EQ(DaysInMonth(2000, 2), 29);
  EXPECT_EQ(DaysInMonth(2005, 4), 30);
}

// Hours and minutes to decimal hours in double precision: within a
// microsecond of the minute typed (single precision was 1.8 ms off).
TEST(DecodeNatalHours, HoursAndMinutesInDoublePrecision) {
  const double microsecond = 1e-6 / 3600.0;  // in hours
  struct Case {
    const char* text;
    double hours;
  } cases[] = {{"16.43", 16.0 + 43.0 / 60.0}, {"-1.30", -1.5},        {"16.75", 17.25}, {"abc", 0.0},
               {"0.30", 0.5},                 {"23.59", 23.0 + 59.0 / 60.0}, {"1e400", 0.0}};  // beyond double: 0
  for (const Case& c : cases) EXPECT_NEAR(DecodeNatalHours(c.text), c.hours, microsecond) << c.text;
  // Single precision would put 16.43 about 1.8 ms off.
  EXPECT_GT(std::fabs(static_cast<double>(16.0f + 43.0f / 60.0f) - (16.0 + 43.0 / 60.0)), 1e-4 / 3600.0);
  EXPECT_TRUE((std::is_same_v<decltype(DecodeNatalHours("")), double>));
}

TEST(FormatEventTime, EveryDateOrderAndTimeZones) {
  Quenfar q;
  q.txtTZ = "8";
  const double noon = 2453706.0;  // 1 December 2005, 12:00 UT
  const char* expected[] = {"12/01/2005", "01/12/2005", "2005/12/01"};
  for (int16_t mode = 0; mode < 3; ++mode) {
    q.dateFormatMode = mode;
    const EventTimeTexts t = FormatEventTime(q.dateStyle(), ZoneOfText(q.txtTZ), noon);
    EXPECT_EQ(t.date, expected[mode]);
    EXPECT_EQ(t.time, "04:00:00");
    EXPECT_EQ(t.Both(), std::string(expected[mode]) + " 04:00:00");
  }
  q.dateFormatMode = 0;
  q.txtTZ = "-5.5";
  EXPECT_EQ(FormatEventTime(q.dateStyle(), ZoneOfText(q.txtTZ), noon).time, "17:30:00");
  q.txtTZ = "-1";
  const EventTimeTexts nextDay = FormatEventTime(q.dateStyle(), ZoneOfText(q.txtTZ), GetJulianDay(12, 1, 2005) + 23.5 / 24.0);
  EXPECT_EQ(nextDay.date, "12/02/2005");
  EXPECT_EQ(nextDay.time, "00:30:00");
  q.txtTZ = "garbage";
  EXPECT_EQ(FormatEventTime(q.dateStyle(), ZoneOfText(q.txtTZ), noon).time, "12:00:00");
}

TEST(FormatEventTime, RoundsToTheNearestSecondAndCarriesPastMidnight) {
  Quenfar q;
  q.txtTZ = "0";
  const double day = GetJulianDay(12, 31, 2005);
  // The moment itself rounded: just under a half second down, just over it up.
  for (const auto& [fraction, shown] : {std::pair<double, const char*>{0.4, "01:00:00"}, {0.45, "01:00:00"},
                                        {0.49, "01:00:00"}, {0.51, "01:00:01"}, {0.55, "01:00:01"},
                                        {0.6, "01:00:01"}, {0.95, "01:00:01"}})
    EXPECT_EQ(FormatEventTime(q.dateStyle(), ZoneOfText(q.txtTZ), day + (3600.0 + fraction) / 86400.0).time, shown)
        << fraction;
  EXPECT_EQ(FormatEventTime(q.dateStyle(), ZoneOfText(q.txtTZ), day + 1.0 - 0.2 / 86400.0).Both(), "01/01/2006 00:00:00");
}

TEST(ParseDateText, ReadsInTheModesOrderAndRefusesNonDates) {
  Quenfar q;
  q.dateFormatMode = 0;
  auto d = ParseDateText(q.dateStyle(), "12/01/2005");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->month, 12);
  EXPECT_EQ(d->day, 1);
  EXPECT_TRUE(ParseDateText(q.dateStyle(), "12-1-2005"));
  EXPECT_FALSE(ParseDateText(q.dateStyle(), "13/01/2005"));
  EXPECT_FALSE(ParseDateText(q.dateStyle(), "02/30/2005"));
  EXPECT_FALSE(ParseDateText(q.dateStyle(), ""));
  EXPECT_FALSE(ParseDateText(q.dateStyle(), "12/01/2005x"));
  EXPECT_FALSE(ParseDateText(q.dateStyle(), std::string(5000, '1')));
  q.dateFormatMode = 1;
  d = ParseDateText(q.dateStyle(), "01/03/2005");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->month, 3);
  q.dateFormatMode = 2;
  d = ParseDateText(q.dateStyle(), "2005/12/31");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->day, 31);
  q.dateFormatMode = 1;
  q.dateSeparator = '.';
  EXPECT_TRUE(ParseDateText(q.dateStyle(), "31.12.2005"));
}

TEST(FormatDateStamp, FileNameDates) {
  Quenfar q;
  EXPECT_EQ(FormatDateStamp(q.dateStyle(), "12/01/2005"), "20051201");
  EXPECT_EQ(FormatDateTimeTextIso(q.dateStyle(), "12/05/2005 14:23:05"), "2005-12-05 14:23:05");
  EXPECT_EQ(FormatDateStamp(q.dateStyle(), "not a date"), "");
}

TEST(ShiftDateTimeText, WritesTheSameMomentAgain) {
  Quenfar q;
  EXPECT_EQ(ShiftDateTimeText(q.dateStyle(), "12/31/2005 23:30:00", 0), "12/31/2005 23:30:00");
  EXPECT_EQ(ShiftDateTimeText(q.dateStyle(), "12/31/2005 23:30:00", -1), "01/01/2006 00:30:00");
}

TEST(FormatEventTime, AbsurdTimeZonesGiveSomeDateWithoutFailing) {
  Quenfar q;
  for (const char* zone : {"9e300", "-9e300", "1e308", "99999"}) {
    q.txtTZ = zone;
    const EventTimeTexts t = FormatEventTime(q.dateStyle(), ZoneOfText(q.txtTZ), 2453706.0);
    EXPECT_EQ(t.time.size(), 8u) << zone;
    EXPECT_FALSE(t.date.empty()) << zone;
  }
}

TEST(ParseDateText, TwoDigitYearsAndBlanks) {
  Quenfar q;
  auto d = ParseDateText(q.dateStyle(), " 1/2/05 ");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->year, 2005);
  EXPECT_EQ(d->month, 1);
  EXPECT_EQ(d->day, 2);
  // One- and two-digit years count in 1930..2029.
  struct Case {
    const char* text;
    int year;
  } cases[] = {{"1/2/49", 1949}, {"1/2/29", 2029}, {"1/2/30", 1930}, {"1/2/0", 2000}, {"1/2/00", 2000},
               {"1/2/99", 1999}, {"1/2/9", 2009}, {"1/2/029", 29},  {"1/2/2030", 2030}};
  for (const Case& c : cases) {
    d = ParseDateText(q.dateStyle(), c.text);
    ASSERT_TRUE(d) << c.text;
    EXPECT_EQ(d->year, c.year) << c.text;
  }
  EXPECT_FALSE(ParseDateText(q.dateStyle(), "1/2/12345"));
  EXPECT_FALSE(ParseDateText(q.dateStyle(), "001/2/2005"));
  EXPECT_FALSE(ParseDateText(q.dateStyle(), "1.2.2005"));  // "." is not this locale's separator
  EXPECT_FALSE(ParseDateText(q.dateStyle(), "02/29/2005"));
  EXPECT_TRUE(ParseDateText(q.dateStyle(), "02/29/2004"));
}

// One calendar for what is typed and what is written: the Julian calendar up
// to 4 October 1582, the Gregorian from 15 October 1582; the ten days between
// are refused with their reason.
TEST(ParseDateText, OneCalendarBeforeAndAfter1582) {
  Quenfar q;
  struct Case {
    const char* text;
    bool reads;
  } cases[] = {{"02/29/1000", true},  {"02/29/1500", true},  {"02/29/1580", true},  {"02/29/1582", false},
               {"02/29/1600", true},  {"02/29/1700", false}, {"10/04/1582", true},  {"10/05/1582", false},
               {"10/10/1582", false}, {"10/14/1582", false}, {"10/15/1582", true},  {"10/31/1582", true},
               {"1582-10-09", false}, {"1000-02-29", true},  {"02/29/0004", true},  {"02/30/1000", false}};
  for (const Case& c : cases) EXPECT_EQ(ParseDateText(q.dateStyle(), c.text).has_value(), c.reads) << c.text;
  EXPECT_EQ(NoSuchDateMessage(q.dateStyle(), "start date", "10/10/1582"),
            "The start date \"10/10/1582\" does not exist: the days 5 to 14 October 1582 were left out when the "
            "Gregorian calendar began (4 October 1582 was followed by 15 October 1582).");
  EXPECT_EQ(NoSuchDateReason(q.dateStyle(), "02/29/1700"), "February 1700 has 28 days");
  EXPECT_EQ(DaysInMonth(1000, 2), 29);
  EXPECT_EQ(DaysInMonth(1500, 2), 29);
  EXPECT_EQ(DaysInMonth(1582, 2), 28);
  EXPECT_EQ(DaysInMonth(1700, 2), 28);
  // A day typed before the change is read in the Julian calendar, as the library reads it.
  EXPECT_DOUBLE_EQ(GetJulianDay(*ParseDateText(q.dateStyle(), "02/29/1000")), swe_julday(1000, 2, 29, 0.0, SE_JUL_CAL));
  EXPECT_DOUBLE_EQ(GetJulianDay(*ParseDateText(q.dateStyle(), "01/01/1000")), 2086307.5);
}

// Event dates are written in the calendar they are typed in: the date of a
// Julian day is the library's Julian calendar date before 15 October 1582 and
// its Gregorian date from then on; the ISO 8601 exports take the proleptic
// Gregorian date throughout.
TEST(EventLocalTime, JulianCalendarBefore1582GregorianAfter) {
  for (double jd = 1721800.3; jd < 2816788.0; jd += 3659.37) {  // years 2..3000, every time of day
    for (double zone : {0.0, 8.0, -5.5}) {
      const double local = jd - zone / 24.0;
      int y = 0, m = 0, d = 0;
      double hour = 0;
      swe_revjul(local, local >= 2299160.5 ? SE_GREG_CAL : SE_JUL_CAL, &y, &m, &d, &hour);
      const LocalTime t = EventLocalTime(jd, zone);
      const double seconds = std::round(hour * 3600.0);
      if (seconds >= 86399.0) continue;  // a time that rounds into the next day is tested elsewhere
      EXPECT_EQ(t.when.date.year, y) << jd;
      EXPECT_EQ(t.when.date.month, m) << jd;
      EXPECT_EQ(t.when.date.day, d) << jd;
      EXPECT_NEAR(t.when.hour * 3600 + t.when.minute * 60 + t.when.second, seconds, 1.0) << jd;
      swe_revjul(local, SE_GREG_CAL, &y, &m, &d, &hour);
      const LocalTime iso = EventLocalTime(jd, zone, DateCalendar::kProlepticGregorian);
      EXPECT_EQ(iso.when.date.year * 10000 + iso.when.date.month * 100 + iso.when.date.day, y * 10000 + m * 100 + d)
          << jd;
      EXPECT_EQ(iso.SortKey(), t.SortKey()) << jd;
    }
  }
  Quenfar q;
  q.txtTZ = "0";
  EXPECT_EQ(FormatEventTime(q.dateStyle(), ZoneOfText(q.txtTZ), 2299159.5 + 0.75).Both(), "10/04/1582 18:00:00");
  EXPECT_EQ(FormatEventTime(q.dateStyle(), ZoneOfText(q.txtTZ), 2299160.5 + 0.25).Both(), "10/15/1582 06:00:00");
  EXPECT_EQ(FormatEventTime(q.dateStyle(), ZoneOfText(q.txtTZ), 2086307.5).Both(), "01/01/1000 00:00:00");
  EXPECT_EQ(FormatIsoLocalTime(EventLocalTime(2086307.5, 0.0, DateCalendar::kProlepticGregorian)),
            "1000-01-06 00:00:00");
  // A day's end carries into the next day of its calendar.
  EXPECT_EQ(FormatEventTime(q.dateStyle(), ZoneOfText(q.txtTZ), 2299160.5 - 0.1 / 86400.0).Both(), "10/15/1582 00:00:00");
}

// Every day of the years around the change reads back as the Julian day it was
// written from, in every date order and as ISO 8601; the next day of a date is
// one Julian day later.
TEST(DateOfJulianDay, RoundTripsThroughTheTextsOfEveryOrder) {
  for (int16_t mode = 0; mode <= 2; ++mode) {
    Quenfar q;
    q.dateFormatMode = mode;
    for (double jd = GetJulianDay(1, 1, 1581); jd < GetJulianDay(1, 1, 1584); jd += 1.0) {
      const CalendarDate d = DateOfJulianDay(jd + 0.3);
      const auto again = ParseDateText(q.dateStyle(), FormatDateByMode(q.dateStyle(), d));
      ASSERT_TRUE(again) << FormatDateByMode(q.dateStyle(), d);
      EXPECT_DOUBLE_EQ(GetJulianDay(*again), jd) << FormatDateByMode(q.dateStyle(), d);
      const auto iso = ParseDateText(q.dateStyle(), FormatIsoDate(d));
      ASSERT_TRUE(iso) << FormatIsoDate(d);
      EXPECT_DOUBLE_EQ(GetJulianDay(*iso), jd) << FormatIsoDate(d);
    }
  }
  Quenfar q;
  EXPECT_EQ(ShiftDateTimeText(q.dateStyle(), "10/04/1582 23:30:00", -1), "10/15/1582 00:30:00");
  EXPECT_EQ(ShiftDateTimeText(q.dateStyle(), "10/15/1582 00:30:00", 1), "10/04/1582 23:30:00");
  EXPECT_EQ(ShiftDateTimeText(q.dateStyle(), "02/28/1000 23:00:00", -2), "02/29/1000 01:00:00");
  EXPECT_LT(DateTimeKey(*ParseDateTimeText(q.dateStyle(), "10/04/1582 23:59:59")),
            DateTimeKey(*ParseDateTimeText(q.dateStyle(), "10/15/1582 00:00:00")));
  EXPECT_EQ(DateTimeKey(*ParseDateTimeText(q.dateStyle(), "10/15/1582 00:00:00")) -
                DateTimeKey(*ParseDateTimeText(q.dateStyle(), "10/04/1582 00:00:00")),
            86400.0);
}

// ISO 8601 dates read in every date order, with any separator the date boxes
// take; a first group of four digits is always the year.
TEST(ParseDateText, Iso8601InEveryOrder) {
  struct Order {
    int16_t mode;
    char separator;
  } orders[] = {{0, '/'}, {1, '/'}, {1, '.'}, {2, '/'}, {2, '-'}};
  for (const Order& o : orders) {
    Quenfar q;
    q.dateFormatMode = o.mode;
    q.dateSeparator = o.separator;
    const std::string where = std::to_string(o.mode) + o.separator;
    auto d = ParseDateText(q.dateStyle(), "2005-12-31");
    ASSERT_TRUE(d) << where;
    EXPECT_EQ(d->year, 2005);
    EXPECT_EQ(d->month, 12);
    EXPECT_EQ(d->day, 31);
    d = ParseDateText(q.dateStyle(), " 1949-09-22 ");
    ASSERT_TRUE(d) << where;
    EXPECT_EQ(d->month, 9);
    EXPECT_EQ(d->day, 22);
    EXPECT_FALSE(ParseDateText(q.dateStyle(), "2005-12-32")) << where;
    EXPECT_FALSE(ParseDateText(q.dateStyle(), "2005-31-12")) << where;
    EXPECT_FALSE(ParseDateText(q.dateStyle(), "2005-12-31T10:00")) << where;
    EXPECT_EQ(NoSuchDateReason(q.dateStyle(), "2005-02-30"), "February 2005 has 28 days") << where;
    EXPECT_EQ(NoSuchDateReason(q.dateStyle(), "2005-31-12"), "a year has no month 31 (in the order year/month/day)") << where;
    EXPECT_EQ(FormatDateStamp(q.dateStyle(), "2005-12-01"), "20051201") << where;
  }
  Quenfar q;
  EXPECT_EQ(UnreadableDateMessage(q.dateStyle(), "end date", "soon"),
            "Cannot read the end date \"soon\": type it as month/day/year or as year-month-day (2005-12-31).");
}
