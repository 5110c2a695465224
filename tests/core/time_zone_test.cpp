// Time zones by name. The oracle of offsets is the time zone database itself,
// asked directly, and the dates of the clock changes it holds (2005 in New
// York and Berlin, New York's new rules of 2007, Moscow's permanent summer
// time of 2011-2014); the oracle of events is the ephemeris library at the
// found moment. Runs of the program in a named zone list each event at the
// clock time of that zone on its day, also in the hour the clocks repeat.
#include <date/tz.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <swephexp.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "form/settings_files.h"
#include "form/startup_settings.h"
#include "astro/time_zone.h"
#include "commands/commands.h"
#include "form/run_command.h"
#include "commands/natal_local.h"
#include "commands/search_request.h"
#include "output/event_export.h"
#include "search/common/event_order.h"
#include "support/test_program.h"

using namespace quenfar;
using namespace quenfar::testing;

namespace {

constexpr double kSecond = 1.0 / 86400.0;
constexpr double kUnixEpochJd = 2440587.5;

double UtJd(int y, int m, int d, int h = 0, int min = 0, int s = 0) {
  return swe_julday(y, m, d, h + min / 60.0 + s / 3600.0, SE_GREG_CAL);
}

// The database's offset at a moment, hours west.
double DatabaseHoursWest(const char* zone, double jd) {
  const auto seconds = static_cast<long long>(std::floor((jd - kUnixEpochJd) * 86400.0 + 0.5));
  const date::sys_info info = date::locate_zone(zone)->get_info(date::sys_seconds{std::chrono::seconds{seconds}});
  return -static_cast<double>(info.offset.count()) / 3600.0;
}

TimeZone Zone(const char* name) {
  const std::optional<TimeZone> zone = TimeZone::Named(name);
  EXPECT_TRUE(zone.has_value()) << name;
  return zone.value_or(TimeZone());
}

// "mm/dd/yyyy hh:mm:ss" (Gregorian) to a Julian day on the same scale.
double ListedJd(const std::string& text) {
  int m = 0, d = 0, y = 0, h = 0, min = 0, s = 0;
  if (std::sscanf(text.c_str(), "%d/%d/%d %d:%d:%d", &m, &d, &y, &h, &min, &s) != 6) return 0;
  return UtJd(y, m, d, h, min, s);
}

}  // namespace

TEST(TimeZones, OffsetsAreTheDatabasesHourByHour) {
  // 2004 to 2016: New York's rules changed in 2007, Moscow kept summer time
  // all year from 2011 and went back to +3 in 2014, India has no summer time.
  for (const char* name : {"America/New_York", "Europe/Berlin", "Australia/Sydney", "Asia/Kolkata", "Europe/Moscow"}) {
    const TimeZone zone = Zone(name);
    int differences = 0;
    const double from = UtJd(2004, 1, 1);
    for (int hour = 0; hour < 12 * 366 * 24; ++hour) {
      const double jd = from + hour / 24.0;
      if (zone.HoursWestAt(jd) != DatabaseHoursWest(name, jd) && ++differences < 5)
        ADD_FAILURE() << name << " at " << jd << ": " << zone.HoursWestAt(jd) << " h west, the database "
                      << DatabaseHoursWest(name, jd);
    }
    EXPECT_EQ(differences, 0) << name;
  }
}

TEST(TimeZones, TheClocksChangeAtTheDatabasesMoments) {
  struct Change {
    const char* zone;
    double jd;             // the moment of the change, UT
    double before, after;  // hours west
  };
  const Change changes[] = {
      {"America/New_York", UtJd(2005, 4, 3, 7), 5, 4},    // 2:00 EST -> 3:00 EDT
      {"America/New_York", UtJd(2005, 10, 30, 6), 4, 5},  // 2:00 EDT -> 1:00 EST
      {"America/New_York", UtJd(2007, 3, 11, 7), 5, 4},   // the second Sunday of March from 2007 on
      {"Europe/Berlin", UtJd(2005, 3, 27, 1), -1, -2},
      {"Europe/Berlin", UtJd(2005, 10, 30, 1), -2, -1},
      {"Europe/Moscow", UtJd(2011, 3, 27, 0) - 1.0 / 24.0, -3, -4},  // then no change back in October
      {"Europe/Moscow", UtJd(2014, 10, 25, 22), -4, -3},
      {"Australia/Sydney", UtJd(2005, 3, 26, 16), -11, -10},
      // Beyond the changes the system's files list (2037), the zone's rule
      // goes on: the last Sundays of March and October at 01:00 UT.
      {"Europe/Berlin", UtJd(2040, 3, 25, 1), -1, -2},
      {"Europe/Berlin", UtJd(2040, 10, 28, 1), -2, -1},
      {"America/New_York", UtJd(2100, 3, 14, 7), 5, 4},
  };
  for (const Change& c : changes) {
    const TimeZone zone = Zone(c.zone);
    EXPECT_EQ(zone.HoursWestAt(c.jd - kSecond), c.before) << c.zone << " " << c.jd;
    EXPECT_EQ(zone.HoursWestAt(c.jd + kSecond), c.after) << c.zone << " " << c.jd;
  }
  // Moscow kept +4 through the winter of 2011.
  EXPECT_EQ(Zone("Europe/Moscow").HoursWestAt(UtJd(2012, 1, 15)), -4);
  // Before standard time, a city kept its local mean time: Berlin's 0:53:28.
  EXPECT_EQ(OffsetText(Zone("Europe/Berlin").HoursWestAt(UtJd(1850, 1, 1))), "+00:53:28");
}

TEST(TimeZones, LocalTimesReadOnceTwiceOrNever) {
  const TimeZone berlin = Zone("Europe/Berlin");
  struct Case {
    double localJd;
    LocalTimeKind kind;
    double earliestJd, latestJd;
  };
  const Case cases[] = {
      {UtJd(2005, 7, 1, 12), LocalTimeKind::kUnique, UtJd(2005, 7, 1, 10), UtJd(2005, 7, 1, 10)},
      // 02:30 on 27 March was skipped: the clocks went from 02:00 to 03:00 at 01:00 UT.
      {UtJd(2005, 3, 27, 2, 30), LocalTimeKind::kSkipped, UtJd(2005, 3, 27, 1), UtJd(2005, 3, 27, 1)},
      // 02:30 on 30 October was read twice, at 00:30 and at 01:30 UT.
      {UtJd(2005, 10, 30, 2, 30), LocalTimeKind::kRepeated, UtJd(2005, 10, 30, 0, 30), UtJd(2005, 10, 30, 1, 30)},
  };
  for (const Case& c : cases) {
    const LocalMoment m = berlin.FromLocal(c.localJd);
    EXPECT_EQ(m.kind, c.kind) << c.localJd;
    EXPECT_NEAR(m.earliestJd, c.earliestJd, 0.01 * kSecond) << c.localJd;
    EXPECT_NEAR(m.latestJd, c.latestJd, 0.01 * kSecond) << c.localJd;
  }
  EXPECT_TRUE(berlin.RepeatedAt(UtJd(2005, 10, 30, 0, 30)));
  EXPECT_TRUE(berlin.RepeatedAt(UtJd(2005, 10, 30, 1, 30)));
  EXPECT_FALSE(berlin.RepeatedAt(UtJd(2005, 10, 30, 2, 30)));
  EXPECT_FALSE(berlin.RepeatedAt(UtJd(2005, 10, 29, 23, 30)));
  // A fixed offset reads every local time once, as it always did.
  const LocalMoment fixed = TimeZone(5.5).FromLocal(UtJd(2005, 10, 30, 2, 30));
  EXPECT_EQ(fixed.kind, LocalTimeKind::kUnique);
  EXPECT_EQ(fixed.earliestJd, UtJd(2005, 10, 30, 2, 30) + 5.5 / 24.0);
}

TEST(TimeZones, TextsReadAsHoursOrAsNames) {
  for (const char* hours : {"8", "-5.5", "", " 5.5 ", "0"}) {
    const TimeZoneReading r = ReadTimeZone(hours);
    ASSERT_TRUE(r.zone) << hours;
    EXPECT_FALSE(r.named);
    EXPECT_FALSE(r.zone->IsNamed());
    EXPECT_EQ(r.zone->HoursWestAt(UtJd(2005, 7, 1)), std::atof(hours)) << hours;
  }
  const TimeZoneReading utc = ReadTimeZone(" UTC ");
  ASSERT_TRUE(utc.zone);
  EXPECT_EQ(utc.zone->Name(), "UTC");
  EXPECT_EQ(utc.zone->HoursWestAt(UtJd(2005, 7, 1)), 0);
  const TimeZoneReading typo = ReadTimeZone("Europe/Berln");
  EXPECT_TRUE(typo.named);
  EXPECT_FALSE(typo.zone);
  EXPECT_EQ(NearestZoneNames("Europe/Berln", 3).at(0), "Europe/Berlin");
  EXPECT_EQ(NearestZoneNames("new_york", 3).at(0), "America/New_York");
  EXPECT_EQ(NearestZoneNames("asia/kolkatta", 1).at(0), "Asia/Kolkata");
  EXPECT_GT(ZoneNames().size(), 300u);
  EXPECT_TRUE(std::is_sorted(ZoneNames().begin(), ZoneNames().end()));
  // The machine's own zone, and the database's other copies, are no zones
  // here: what they give would differ from machine to machine.
  for (const char* notListed : {"localtime", "posix/Europe/Berlin", "right/Europe/Berlin"}) {
    EXPECT_FALSE(std::binary_search(ZoneNames().begin(), ZoneNames().end(), std::string(notListed))) << notListed;
    EXPECT_FALSE(TimeZone::Named(notListed)) << notListed;
    const TimeZoneReading r = ReadTimeZone(notListed);
    EXPECT_TRUE(r.named);
    EXPECT_FALSE(r.zone) << notListed;
  }
  EXPECT_EQ(OffsetText(5), "-05:00");
  EXPECT_EQ(OffsetText(-5.5), "+05:30");
  EXPECT_EQ(OffsetText(0), "+00:00");
}

// The lunations of 2005 in Berlin: every one a lunation on the library's
// positions, listed, written and exported at Berlin's clock time of its day
// (+01:00 in winter, +02:00 from 27 March to 30 October).
TEST(NamedZoneRuns, LunationsOfAYearAtBerlinsClockTime) {
  Quenfar q = StartedProgram();
  q.txtStartdate = "01/01/2005";
  q.txtEndDate = "12/31/2005";
  q.txtTZ = "Europe/Berlin";
  const Result o = RunCommand(q, *FindCommand("lunations"));
  ASSERT_TRUE(o.ok) << o.error;
  ASSERT_EQ(o.runs.size(), 1u);
  const std::vector<Event>& events = o.runs[0].events;
  ASSERT_GE(events.size(), 48u);
  EXPECT_EQ(o.resultsBox, 1);
  std::vector<std::string> listing;
  for (const std::string& line : Lines(o.text))
    if (!line.empty()) listing.push_back(line);
  ASSERT_EQ(listing.size(), events.size());
  const std::vector<std::string> rows = FileLines(q.outputFolder + "/data_output/lunations_20050101_20051231.txt");
  ASSERT_EQ(rows.size(), events.size() + 1);
  const std::vector<std::string> json = Lines(EventsAsJsonLines(o.runs, o.style.captions(), o.style.zone));
  ASSERT_GE(json.size(), events.size());
  int summer = 0;
  for (size_t i = 0; i < events.size(); ++i) {
    const Event& e = events[i];
    // A lunation: the Moon's elongation from the Sun a multiple of 90 degrees.
    double moon[6], sun[6];
    char error[256];
    ASSERT_GE(swe_calc_ut(e.jd, SE_MOON, SEFLG_SWIEPH, moon, error), 0) << error;
    ASSERT_GE(swe_calc_ut(e.jd, SE_SUN, SEFLG_SWIEPH, sun, error), 0) << error;
    const double elongation = std::fmod(moon[0] - sun[0] + 720.0, 90.0);
    EXPECT_LT(std::min(elongation, 90.0 - elongation), 1e-4) << e.jd;
    // Its local time, from the database's offset on that day.
    const double west = DatabaseHoursWest("Europe/Berlin", e.jd);
    summer += west == -2;
    const double local = e.jd - west / 24.0;
    const size_t at = listing[i].find("/2005 ");
    ASSERT_NE(at, std::string::npos) << listing[i];
    // To the second as the listings round (a moment a tenth of a second
    // before the half is shown as the next second).
    EXPECT_NEAR(ListedJd(listing[i].substr(at - 5, 19)), local, 0.6 * kSecond) << listing[i];
    const std::vector<std::string> f = Fields(rows[i + 1]);
    ASSERT_GE(f.size(), 2u);
    int y = 0, m = 0, d = 0, h = 0, min = 0, s = 0;
    ASSERT_EQ(std::sscanf(f[1].c_str(), "%d-%d-%d %d:%d:%d", &y, &m, &d, &h, &min, &s), 6) << rows[i + 1];
    EXPECT_NEAR(UtJd(y, m, d, h, min, s), local, 0.6 * kSecond) << rows[i + 1];
    // The export's local time carries the offset in force ("+01:00", "+02:00").
    const nlohmann::json exported = nlohmann::json::parse(json[i]);
    ASSERT_EQ(exported["jd"].get<double>(), e.jd);
    EXPECT_EQ(exported["local"].get<std::string>().substr(19), west == -2 ? "+02:00" : "+01:00") << json[i];
  }
  EXPECT_GT(summer, 20);
  EXPECT_LT(summer, static_cast<int>(events.size()) - 10);
}

// In the hour the clocks repeat, two events at the same clock time read
// apart by their offsets; the data file keeps its columns.
TEST(NamedZoneRuns, TheRepeatedHourShowsItsOffsetInTheListing) {
  struct Case {
    double jd;            // the moment the Moon is made to cross, UT
    const char* listed;   // the listing's local time and offset
  };
  const Case cases[] = {
      {UtJd(2005, 10, 30, 0, 30), "10/30/2005 02:30:00 +02:00"},
      {UtJd(2005, 10, 30, 1, 30), "10/30/2005 02:30:00 +01:00"},
      {UtJd(2005, 10, 30, 2, 30), "10/30/2005 03:30:00"},
  };
  for (const Case& c : cases) {
    double moon[6];
    char error[256];
    ASSERT_GE(swe_calc_ut(c.jd, SE_MOON, SEFLG_SWIEPH | SEFLG_SPEED, moon, error), 0) << error;
    Quenfar q = StartedProgram();
    q.txtStartdate = "10/29/2005";
    q.txtEndDate = "10/31/2005";
    q.txtTZ = "Europe/Berlin";
    TickOnly(q.chkP1Planets, {1});
    TickAspects(q, {0});
    char degree[32];
    std::snprintf(degree, sizeof degree, "%.9f", moon[0]);
    q.txtZodiacDegree = degree;
    const Result o = RunCommand(q, *FindCommand("zodiac-degree"));
    ASSERT_TRUE(o.ok) << o.error;
    ASSERT_EQ(o.runs.at(0).events.size(), 1u) << o.text;
    EXPECT_NEAR(o.runs[0].events[0].jd, c.jd, 0.01 * kSecond);
    EXPECT_EQ(o.resultsBox, 0);  // the zodiac degree's box
    const std::string listing = o.text;
    const size_t at = listing.find(c.listed);
    ASSERT_NE(at, std::string::npos) << listing;
    const std::string rest = listing.substr(at + std::string(c.listed).size(), 2);
    EXPECT_EQ(rest, "\r\n") << listing;  // no offset after a time read once
    const std::vector<std::string> rows = FileLines(q.outputFolder + "/data_output/planet_ingress_20051029_20051031.txt");
    ASSERT_EQ(rows.size(), 1u);
    const std::vector<std::string> f = Fields(rows[0]);
    EXPECT_EQ(f.size(), 15u) << rows[0];
    EXPECT_EQ(f.at(1), std::string(c.listed).substr(6, 4) + "-10-30 " + std::string(c.listed).substr(11, 8));
  }
}

// Events in the hour Berlin's clocks repeat are listed in the order they
// happened, though the later reads the earlier clock time.
TEST(NamedZoneRuns, TheRepeatedHourKeepsTheOrderOfItsEvents) {
  std::vector<Event> events(3);
  events[0].jd = UtJd(2005, 10, 30, 1, 15);   // 02:15 +01:00
  events[1].jd = UtJd(2005, 10, 30, 0, 45);   // 02:45 +02:00
  events[2].jd = UtJd(2005, 10, 30, 0, 10);   // 02:10 +02:00
  EXPECT_EQ(OrderByLocalTime(events, Zone("Europe/Berlin")), (std::vector<int32_t>{2, 1, 0}));
  EXPECT_EQ(OrderByLocalTime(events, TimeZone(-2)), (std::vector<int32_t>{2, 1, 0}));
}

TEST(NamedZoneRuns, TheZoneNameIsKeptInTheSettingsFiles) {
  Quenfar q = StartedProgram();
  q.txtTZ = "America/New_York";
  const std::string path = MakeTempFolder() + "/zone.opt";
  ASSERT_EQ(SaveSettingsFile(q, path), "");
  Quenfar back = StartedProgram();
  ASSERT_EQ(LoadSettingsFile(back, path), "");
  EXPECT_EQ(back.txtTZ, "America/New_York");
  Quenfar started = StartedProgram();
  ApplyStartupSettingsText(started, StartupSettingsText(q), "Quenfar.ini");
  EXPECT_EQ(started.txtTZ, "America/New_York");
}

TEST(NatalFromLocalTime, ALocalBirthTimeBecomesTheUtNatalMoment) {
  Quenfar q = StartedProgram();
  struct Case {
    const char *date, *time, *zone;
    const char *natalDate, *natalTime;  // nullptr: refused
    const char* said;                   // a text the conversion or the problem holds
    const char* warning;                // a text the warning holds, or nullptr for none
  };
  const Case cases[] = {
      // Berlin kept summer time in September 1949: 18:43 local is 16:43 UT.
      {"09/22/1949", "18:43", "Europe/Berlin", "09/22/1949", "16.43", "(offset +02:00)", nullptr},
      {"1949-09-22", "18:43", "Europe/Berlin", "09/22/1949", "16.43", "is 09/22/1949 16:43 UT", nullptr},
      {"01/15/2005", "00:30", "America/New_York", "01/15/2005", "5.30", "(offset -05:00)", nullptr},
      {"12/31/2005", "23:30", "Asia/Kolkata", "12/31/2005", "18.00", "(offset +05:30)", nullptr},
      {"12/31/2005", "19:00", "8", "01/01/2006", "3.00", "(offset -08:00)", nullptr},  // hours west
      {"10/30/2005", "02:30", "Europe/Berlin", "10/30/2005", "0.30", "(offset +02:00)", "read twice"},
      {"03/27/2005", "02:30", "Europe/Berlin", "03/27/2005", "1.30", "(offset +01:00)", "did not exist"},
      // Local mean time, to the nearest minute of UT.
      {"03/27/1850", "12:00", "Europe/Berlin", "03/27/1850", "11.07", "nearest minute of 11:06:32 UT", nullptr},
      {"03/27/1850", "24:00", "Europe/Berlin", nullptr, nullptr, "local birth time \"24:00\"", nullptr},
      {"02/30/1850", "12:00", "Europe/Berlin", nullptr, nullptr, "does not exist", nullptr},
      {"03/27/1850", "12:00", "Europe/Berln", nullptr, nullptr, "did you mean Europe/Berlin", nullptr},
      // A zone is needed: an empty one is refused, not taken as UT.
      {"09/22/1949", "18:43", "", nullptr, nullptr, "The time zone of the birth \"\" is empty", nullptr},
      {"09/22/1949", "18:43", "localtime", nullptr, nullptr, "\"localtime\" is not a zone", nullptr},
      // An offset after the clock time is the zone's to give: named, with its hours west.
      {"09/22/1949", "18:43 +02:00", "Europe/Berlin", nullptr, nullptr,
       "The local birth time \"18:43 +02:00\" ends in the offset \"+02:00\", which is not read with the clock time: "
       "give it as the time zone of the birth instead, as the hours west of Greenwich (-2 for +02:00) or as a "
       "zone's name such as Europe/Berlin.", nullptr},
      {"09/22/1949", "18:43-0530", "8", nullptr, nullptr, "(5.5 for -0530)", nullptr},
      {"09/22/1949", "18:43 Z", "8", nullptr, nullptr, "ends in the offset \"Z\"", nullptr},
      {"09/22/1949", "18:43 UTC+2", "8", nullptr, nullptr, "ends in the offset \"UTC+2\", which", nullptr},
      {"09/22/1949", "18:43 pm", "8", nullptr, nullptr,
       "The local birth time \"18:43 pm\" has \"pm\" after the clock time: type the clock time alone", nullptr},
  };
  for (const Case& c : cases) {
    const NatalFromLocal n = ConvertNatalFromLocal(q.dateStyle(), c.date, c.time, c.zone);
    SCOPED_TRACE(std::string(c.date) + " " + c.time + " " + c.zone + ": " + n.problem + n.said);
    if (!c.natalDate) {
      EXPECT_NE(n.problem.find(c.said), std::string::npos);
      continue;
    }
    EXPECT_EQ(n.problem, "");
    EXPECT_EQ(n.natalDate, c.natalDate);
    EXPECT_EQ(n.natalTime, c.natalTime);
    EXPECT_NE(n.said.find(c.said), std::string::npos);
    if (c.warning) EXPECT_NE(n.warning.find(c.warning), std::string::npos) << n.warning;
    else EXPECT_EQ(n.warning, "");
  }
  // As one text, "DATE hh:mm": the date, then the clock time after blanks.
  const NatalFromLocal one = ConvertNatalFromLocalText(q.dateStyle(), " 1949-09-22   18:43 ", "Europe/Berlin");
  EXPECT_EQ(one.problem, "");
  EXPECT_EQ(one.natalTime, "16.43");
  EXPECT_NE(ConvertNatalFromLocalText(q.dateStyle(), "1949-09-22 18:43 +02:00", "Europe/Berlin")
                .problem.find("ends in the offset \"+02:00\""),
            std::string::npos);
  EXPECT_NE(ConvertNatalFromLocalText(q.dateStyle(), "1949-09-22", "Europe/Berlin").problem.find("\"DATE hh:mm\""),
            std::string::npos);
}

// The range is the user's days in the zone: from the first moment of the
// start date to the first moment of the day after the end date, whatever the
// clocks did on those days.
TEST(NamedZoneRuns, TheRangeIsTheZonesLocalDays) {
  struct Case {
    const char *zone, *start, *end;
    double startJd, endJd;  // UT
  };
  const Case cases[] = {
      // New York's 3 April 2005 had 23 hours.
      {"America/New_York", "03/01/2005", "04/03/2005", UtJd(2005, 3, 1, 5), UtJd(2005, 4, 4, 4)},
      // and its 30 October 25.
      {"America/New_York", "10/30/2005", "10/30/2005", UtJd(2005, 10, 30, 4), UtJd(2005, 10, 31, 5)},
      // Sao Paulo's clocks went from 00:00 to 01:00 on 16 October 2005: the day began at 01:00.
      {"America/Sao_Paulo", "10/16/2005", "10/16/2005", UtJd(2005, 10, 16, 3), UtJd(2005, 10, 17, 2)},
      {"5", "10/30/2005", "10/30/2005", UtJd(2005, 10, 30, 5), UtJd(2005, 10, 31, 5)},
  };
  for (const Case& c : cases) {
    Quenfar q = StartedProgram();
    q.txtTZ = c.zone;
    q.txtStartdate = c.start;
    q.txtEndDate = c.end;
    const SearchInputs in = quenfar::testing::SearchInputsOfForm(q, CalcMode::kAspects, 1);
    EXPECT_NEAR(in.startJd, c.startJd, 0.01 * kSecond) << c.zone << " " << c.start;
    EXPECT_NEAR(RangeEnd(in), c.endJd, 0.01 * kSecond) << c.zone << " " << c.end;
  }
}
