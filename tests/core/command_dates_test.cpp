// Inputs the program cannot represent stop a command before its search, with
// a message naming the input, in both front ends: dates whose local times
// fall outside the years 1 to 9999, time zones beyond 24 hours or with
// characters their box refuses, natal times likewise, and aspect angles that
// are not finite. Nothing is written and the results before stay.
#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "form/form_readers.h"
#include "astro/aspect_catalogue.h"
#include "astro/time_conversions.h"
#include "commands/input_checks.h"
#include "commands/request_checks.h"
#include "commands/search_request.h"
#include "form/form_request.h"
#include "commands/commands.h"
#include "form/run_command.h"
#include "output/data_output.h"
#include "output/event_views.h"
#include "support/test_program.h"

namespace quenfar {
namespace {

using quenfar::testing::StartedProgram;
using quenfar::testing::TickAspects;
using quenfar::testing::TickOnly;

struct Inputs {
  const char* start;
  const char* end;
  const char* zone;
  const char* natalTime;
  const char* refusedText;  // nullptr: accepted; else a text the message holds
};

TEST(CommandDates, WhatIsRefusedAndWhatIsNot) {
  const Inputs cases[] = {
      {"12/01/2005", "12/31/2005", "8", "16.43", nullptr},
      {"12/01/2005", "12/31/2005", "-24", "16.43", nullptr},
      {"12/01/2005", "12/31/2005", "24", "16.43", nullptr},
      {"12/01/2005", "12/31/2005", " 5.5 ", "16.43", nullptr},
      // An empty box is refused, never read as 0 (UT, midnight).
      {"12/01/2005", "12/31/2005", "", "16.43", "The time zone \"\" is empty: type the hours west of Greenwich"},
      {"12/01/2005", "12/31/2005", "8", "", "The natal time \"\" is empty: type a time of day in UT as hours.minutes"},
      // Hours 0..23 and minutes 00..59: ".7" is 70 minutes.
      {"12/01/2005", "12/31/2005", "8", "23.59", nullptr},
      {"12/01/2005", "12/31/2005", "8", " 0.00 ", nullptr},
      {"12/01/2005", "12/31/2005", "8", "16.599", nullptr},  // 59.9 minutes
      {"12/01/2005", "12/31/2005", "8", "23.60", "The natal time \"23.60\" has minutes beyond 59"},
      {"12/01/2005", "12/31/2005", "8", "16.7", "The natal time \"16.7\" has minutes beyond 59"},
      {"12/01/2005", "12/31/2005", "8", "1643", "The natal time \"1643\" is 24 hours or more"},
      {"12/01/2005", "12/31/2005", "8", "24", "The natal time \"24\" is 24 hours or more"},
      {"12/01/2005", "12/31/2005", "8", "-1", "The natal time \"-1\" is negative"},
      {"12/01/2005", "12/31/2005", "8", "1.2.3", "The natal time \"1.2.3\" is not a number"},
      {"12/01/2005", "12/31/2005", "1.2.3", "16.43", "The time zone \"1.2.3\" is not a number"},
      // The machine's own zone is no zone of the database: it differs from machine to machine.
      {"12/01/2005", "12/31/2005", "localtime", "16.43", "\"localtime\" is not a zone of the time zone database"},
      {"12/01/2005", "12/31/2005", "24.01", "16.43", "\"24.01\" lies beyond 24 hours"},
      {"12/01/2005", "12/31/2005", "1e308", "16.43", "time zone \"1e308\" is not a text its box takes"},
      {"12/01/2005", "12/31/2005", "abc", "16.43", "time zone \"abc\""},
      {"12/01/2005", "12/31/2005", "8h", "16.43", "time zone \"8h\""},
      {"12/01/2005", "12/31/2005", "+8", "16.43", "time zone \"+8\""},
      {"12/01/2005", "12/31/2005", "8\x01", "16.43", "time zone \"8\x01\""},
      // Zones by name: the database's names, a typo with the nearest names.
      {"12/01/2005", "12/31/2005", "Europe/Berlin", "16.43", nullptr},
      {"12/01/2005", "12/31/2005", " UTC ", "16.43", nullptr},
      {"12/01/2005", "12/31/2005", "Etc/GMT+5", "16.43", nullptr},
      {"12/01/2005", "12/31/2005", "Europe/Berln", "16.43", "\"Europe/Berln\" is not a zone of the time zone database; did you mean Europe/Berlin"},
      {"12/01/2005", "12/31/2005", "new_york", "16.43", "did you mean America/New_York"},
      {"12/01/2005", "12/31/2005", "Europe/Berlin;rm", "16.43", "time zone \"Europe/Berlin;rm\" is not a text its box takes"},
      {"12/01/2005", "12/31/2005", "8", "16h43", "natal time \"16h43\""},
      {"01/01/0001", "01/31/0001", "1", "16.43", "start date \"01/01/0001\" in the time zone 1 gives local times before the year 1"},
      {"01/01/0001", "01/31/0001", "0", "16.43", nullptr},  // the first day of the Julian calendar's year 1
      {"01/05/0001", "01/31/0001", "8", "16.43", nullptr},
      {"01/05/0001", "01/31/0001", "-24", "16.43", nullptr},
      {"12/01/9999", "12/31/9999", "0", "16.43", "end date \"12/31/9999\" in the time zone 0 lets the search reach"},
      {"12/01/9999", "12/28/9999", "-24", "16.43", nullptr},
      {"12/01/9999", "12/29/9999", "-24", "16.43", "after the year 9999"},
      {"12/01/9999", "12/29/9999", "0", "16.43", nullptr},
      {"12/01/2005", "31/12/2005", "8", "16.43",
       "The end date \"31/12/2005\" does not exist: a year has no month 31 (in the order month/day/year)."},
      {"12/01/2005", "12-31-05", "8", "16.43", nullptr},
      {"12/01/2005", "12/31/2005 x", "8", "16.43", "Cannot read the end date \"12/31/2005 x\""},
      // Dates in the shape of a date that name no day of the calendar.
      {"02/30/2005", "12/31/2005", "8", "16.43", "The start date \"02/30/2005\" does not exist: February 2005 has 28 days."},
      {"02/29/2004", "12/31/2005", "8", "16.43", nullptr},
      {"02/29/1900", "12/31/2005", "8", "16.43", "February 1900 has 28 days"},
      {"02/29/2000", "12/31/2005", "8", "16.43", nullptr},
      {"04/31/2005", "12/31/2005", "8", "16.43", "April 2005 has 30 days"},
      {"12/01/2005", "12/00/2005", "8", "16.43", "The end date \"12/00/2005\" does not exist: a month has no day 0."},
      {"00/10/2005", "12/31/2005", "8", "16.43", "a year has no month 0"},
      {"12/01/2005", "12/31/0000", "8", "16.43", "\"12/31/0000\" does not exist: the program takes the years 1 to 9999"},
  };
  for (const Inputs& c : cases) {
    Quenfar q = StartedProgram();
    q.txtStartdate = c.start;
    q.txtEndDate = c.end;
    q.txtTZ = c.zone;
    q.txtNatalTime = c.natalTime;
    const std::string message = DatesProblem(RequestOf(q), true);
    if (!c.refusedText) {
      EXPECT_EQ(message, "") << c.start << " " << c.end << " tz " << c.zone;
    } else {
      EXPECT_NE(message.find(c.refusedText), std::string::npos)
          << c.start << " " << c.end << " tz " << c.zone << ": " << message;
      EXPECT_NE(message.find("Nothing was computed or written."), std::string::npos) << message;
    }
  }
}

// In the day/month/year order, and for the natal date of the reports.
TEST(CommandDates, ADateThatDoesNotExistIsNamedInEveryOrder) {
  Quenfar q = StartedProgram();
  q.dateFormatMode = 1;
  q.dateSeparator = '.';
  q.txtStartdate = "29.02.2005";
  q.txtEndDate = "31.12.2005";
  EXPECT_EQ(DatesProblem(RequestOf(q), false),
            "The start date \"29.02.2005\" does not exist: February 2005 has 28 days. Nothing was computed or written.");
  q.txtStartdate = "01.12.2005";
  q.txtNatalDate = "31.06.1949";
  const Result report = RunCommand(q, *FindCommand("natal-longitude"));
  EXPECT_FALSE(report.ok);
  EXPECT_EQ(report.error, "The natal date \"31.06.1949\" does not exist: June 1949 has 30 days.");
}

TEST(CommandDates, AnAngleThatIsNotFiniteIsRefusedWithItsSlotOnlyWhenTicked) {
  Quenfar q = StartedProgram();
  q.txtUserDefinedAngle = std::string(41, '9');  // digits only: the box takes it
  SyncCustomAspectCaption(q);
  q.chkAspects[kCustomSlot] = 0;
  EXPECT_EQ(DatesProblem(RequestOf(q), true), "");
  q.chkAspects[kCustomSlot] = 1;
  EXPECT_NE(DatesProblem(RequestOf(q), true).find("The aspect slot 15 (the custom angle) has no angle"), std::string::npos);
  q.chkAspects[kCustomSlot] = 0;
  q.chkAspectsCaption[3] = "1e39";  // from the aspect file
  q.chkAspects[3] = 1;
  EXPECT_NE(CheckAspectAngles(q.chkAspectsCaption, q.chkAspects).find("The aspect slot 3 has no angle the program can hold: its caption \"1e39\""),
            std::string::npos);
  q.chkAspectsCaption[3] = "3.4e38";  // the largest finite angles are taken
  EXPECT_EQ(CheckAspectAngles(q.chkAspectsCaption, q.chkAspects), "");
}

// Through the command table, as both front ends run it: a refused input
// finds and lists nothing, and leaves the data files of the run before.
TEST(CommandDates, ARefusedRunWritesNothingAndKeepsTheFilesBefore) {
  Quenfar q = StartedProgram();
  TickOnly(q.chkP1Planets, {0});
  q.txtStartdate = "01/01/2005";
  q.txtEndDate = "12/31/2005";
  q.txtTZ = "0";
  const CommandInfo* ingresses = FindCommand("ingresses");
  ASSERT_TRUE(ingresses);
  const Result first = RunCommand(q, *ingresses);
  ASSERT_TRUE(first.ok);
  EXPECT_EQ(first.resultsBox, 0);
  ASSERT_NE(first.text, "");
  const auto files = [&] {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(q.outputFolder + "/data_output"))
      names.push_back(e.path().filename().string());
    return names;
  };
  const auto before = files();
  for (const char* zone : {"1e308", "25", "x"}) {
    q.txtTZ = zone;
    const Result o = RunCommand(q, *ingresses);
    EXPECT_FALSE(o.ok) << zone;
    EXPECT_NE(o.error.find(zone), std::string::npos) << o.error;
    EXPECT_FALSE(o.ran);
    EXPECT_TRUE(o.runs.empty());
    EXPECT_EQ(o.text, "");
    EXPECT_TRUE(o.files.empty());
    EXPECT_EQ(files(), before);
  }
  q.txtTZ = "1";
  q.txtStartdate = "01/01/0001";
  q.txtEndDate = "01/31/0001";
  EXPECT_FALSE(RunCommand(q, *ingresses).ok);
  EXPECT_EQ(files(), before);
}

// The earliest dates taken give a date in every data row and listing line,
// in time order.
TEST(CommandDates, TheEarliestDatesTakenAreWrittenInFull) {
  Quenfar q = StartedProgram();
  TickOnly(q.chkP1Planets, {0, 1});
  q.txtStartdate = "01/03/0001";
  q.txtEndDate = "03/31/0001";
  q.txtTZ = "0";
  ASSERT_EQ(DatesProblem(RequestOf(q), true), "");
  const Result o = RunCommand(q, *FindCommand("ingresses"));
  ASSERT_TRUE(o.ok) << o.error;
  const auto rows = DataOutputEvents(o);
  ASSERT_GT(rows.size(), 3u);
  for (const Event* e : rows) {
    const std::string iso = CellPlainText(DataOutputRow(o, *e)[1]);
    EXPECT_EQ(iso.substr(0, 5), "0001-") << iso;
  }
  double lastKey = -1;
  for (const Event* e : EventTableRows(o)) {
    const std::string text = LocalTimeText(o, e->jd);
    const auto dt = ParseDateTimeText(q.dateStyle(), text);
    ASSERT_TRUE(dt) << text;
    EXPECT_GE(DateTimeKey(*dt), lastKey);
    lastKey = DateTimeKey(*dt);
  }
}

// A range typed in the Julian year 1000 lists the events of that year: the
// date of every listed event and data row is the Julian calendar date of its
// moment (the library's), none lies outside 1000, and every new moon the
// library's positions show in that year is there.
TEST(CommandDates, AYearBeforeTheGregorianCalendarListsThatYear) {
  Quenfar q = StartedProgram();
  TickOnly(q.chkP1Planets, {0});
  TickOnly(q.chkP2Planets, {1});
  TickAspects(q, {0});
  q.txtStartdate = "01/01/1000";
  q.txtEndDate = "12/31/1000";
  q.txtTZ = "0";
  ASSERT_EQ(DatesProblem(RequestOf(q), false), "");
  const Result o = RunCommand(q, *FindCommand("aspectarian"));
  ASSERT_TRUE(o.ok) << o.error;
  const auto julianDate = [](double jd, const char* pattern) {
    int y = 0, m = 0, d = 0;
    double hour = 0;
    swe_revjul(jd + 0.5 / 86400.0, SE_JUL_CAL, &y, &m, &d, &hour);
    char text[32];
    if (std::string(pattern) == "iso") std::snprintf(text, sizeof text, "%04d-%02d-%02d", y, m, d);
    else std::snprintf(text, sizeof text, "%02d/%02d/%04d", m, d, y);
    return std::string(text);
  };
  const auto rows = EventTableRows(o);
  for (const Event* e : rows) {
    const std::string text = LocalTimeText(o, e->jd);
    EXPECT_EQ(text.substr(0, 10), julianDate(e->jd, "mdy")) << e->jd;
    EXPECT_EQ(text.substr(6, 4), "1000") << text;
  }
  for (const Event* e : DataOutputEvents(o)) {
    const std::string iso = CellPlainText(DataOutputRow(o, *e)[1]);
    EXPECT_EQ(iso.substr(0, 10), julianDate(e->jd, "iso")) << iso;
  }
  // New moons of the Julian year 1000 from the library, hour by hour.
  const double from = swe_julday(1000, 1, 1, 0.0, SE_JUL_CAL);
  const double to = swe_julday(1001, 1, 1, 0.0, SE_JUL_CAL);
  ASSERT_EQ(from, 2086307.5);
  char err[256];
  auto elongation = [&](double jd) {
    double sun[6], moon[6];
    swe_calc_ut(jd, SE_SUN, SEFLG_MOSEPH, sun, err);
    swe_calc_ut(jd, SE_MOON, SEFLG_MOSEPH, moon, err);
    return std::remainder(moon[0] - sun[0], 360.0);
  };
  int newMoons = 0;
  double before = elongation(from);
  for (double jd = from + 1.0 / 24.0; jd <= to + 1e-9; jd += 1.0 / 24.0) {
    const double now = elongation(jd);
    if (before < 0 && now >= 0) ++newMoons;
    before = now;
  }
  EXPECT_GE(newMoons, 12);
  EXPECT_EQ(static_cast<int>(rows.size()), newMoons);
}

// The range a request gives is the local days of its dates on the zone's
// clocks: in New York 04/03/2005 lasts 23 hours (from 00:00 EST, 05:00 UT,
// to 00:00 EDT of the next day, 04:00 UT) and 10/30/2005 lasts 25 (04:00 UT
// to 05:00 UT of the next day).
TEST(CommandDates, TheRangeOfADayOfTwentyThreeOrTwentyFiveHours) {
  struct Case {
    const char* day;
    int month, date;
    double startHourUt;
    int endMonth, endDate;
    double endHourUt;
    double hours;
  };
  const Case cases[] = {{"04/03/2005", 4, 3, 5.0, 4, 4, 4.0, 23.0}, {"10/30/2005", 10, 30, 4.0, 10, 31, 5.0, 25.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.day);
    Quenfar q = StartedProgram();
    q.txtTZ = "America/New_York";
    q.txtStartdate = c.day;
    q.txtEndDate = c.day;
    const SearchInputs in = SearchInputsOf(RequestOf(q), CalcMode::kAspects, 1);
    EXPECT_NEAR(in.startJd, swe_julday(2005, c.month, c.date, c.startHourUt, SE_GREG_CAL), 1e-9);
    EXPECT_NEAR(RangeEnd(in), swe_julday(2005, c.endMonth, c.endDate, c.endHourUt, SE_GREG_CAL), 1e-9);
    EXPECT_NEAR((RangeEnd(in) - in.startJd) * 24.0, c.hours, 1e-6);
    EXPECT_TRUE(WithinRange(in, RangeEnd(in) - 1e-6));
    EXPECT_FALSE(WithinRange(in, RangeEnd(in)));
  }
}

}  // namespace
}  // namespace quenfar
