// The events of a command for other programs. The JSON Lines of every
// search command parse, hold one object per event with the fields other
// programs read, and give the listing back: the listing made again from the
// JSON alone is the listing the command showed. The iCalendar file of every
// search command holds RFC 5545's required structure and properties.
#include <gtest/gtest.h>
#include <swephexp.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "form/settings_files.h"
#include "astro/comma_items.h"
#include "astro/time_conversions.h"
#include "base/number_text.h"
#include "commands/commands.h"
#include "form/run_command.h"
#include "output/event_export.h"
#include "output/event_views.h"
#include "output/more_listings.h"
#include "output/named_layouts.h"
#include "support/test_program.h"

using namespace quenfar;
using namespace quenfar::testing;
using Json = nlohmann::json;

namespace {

constexpr const char* kStamp = "20240102T030405Z";

std::vector<Json> ParsedLines(const std::string& text) {
  std::vector<Json> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    EXPECT_FALSE(line.empty());
    lines.push_back(Json::parse(line));  // throws, failing the test, on anything but JSON
  }
  EXPECT_TRUE(text.empty() || text.back() == '\n');
  return lines;
}

size_t EventCount(const Result& r) {
  size_t n = 0;
  for (const EventPass& pass : r.runs) n += pass.events.size();
  return n;
}

// The exports of a command's result: its runs named with the captions it
// ran with, in its zone.
std::string JsonOf(const Result& r) { return EventsAsJsonLines(r.runs, r.style.captions(), r.style.zone); }
std::string CalendarOf(const Result& r, const std::string& dtstamp) {
  EXPECT_TRUE(r.request);
  return EventsAsICalendar(r.runs, r.style.captions(), r.request ? r.request->versionText : std::string(), dtstamp);
}

// RFC 5545 as far as a calendar program needs it: CR LF lines of at most 75
// octets, folded lines begun by a blank and never cut inside a UTF-8
// character; VCALENDAR around everything with VERSION 2.0 and PRODID once;
// each VEVENT with UID, DTSTAMP and DTSTART once, DTEND at most once and
// after DTSTART, date-times in UTC. Returns the unfolded VEVENTs as name -> values.
std::vector<std::multimap<std::string, std::string>> ValidCalendar(const std::string& text) {
  std::vector<std::multimap<std::string, std::string>> events;
  EXPECT_GE(text.size(), 2u);
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  std::vector<std::string> lines;  // unfolded
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t end = text.find("\r\n", pos);
    if (end == std::string::npos) {
      ADD_FAILURE() << "a line without CR LF at the end";
      break;
    }
    const std::string physical = text.substr(pos, end - pos);
    pos = end + 2;
    EXPECT_LE(physical.size(), 75u) << physical;
    EXPECT_EQ(physical.find_first_of("\r\n"), std::string::npos) << "a lone CR or LF";
    if (!physical.empty() && physical[0] == ' ') {
      EXPECT_FALSE(lines.empty()) << "a continuation first";
      EXPECT_GT(physical.size(), 1u);
      if (physical.size() > 1) {
        EXPECT_NE(static_cast<unsigned char>(physical[1]) & 0xC0, 0x80) << "a fold inside a UTF-8 character";
      }
      if (!lines.empty()) lines.back() += physical.substr(1);
    } else {
      lines.push_back(physical);
    }
  }
  const std::regex utc("^[0-9]{8}T[0-9]{6}Z$");
  EXPECT_EQ(lines.front(), "BEGIN:VCALENDAR");
  EXPECT_EQ(lines.back(), "END:VCALENDAR");
  int version = 0, prodid = 0;
  std::set<std::string> uids;
  std::multimap<std::string, std::string>* open = nullptr;
  for (size_t i = 1; i + 1 < lines.size(); ++i) {
    const std::string& line = lines[i];
    const size_t colon = line.find(':');
    EXPECT_NE(colon, std::string::npos) << line;
    const std::string name = line.substr(0, colon), value = line.substr(colon + 1);
    EXPECT_TRUE(std::regex_match(name, std::regex("^[A-Z-]+$"))) << line;
    if (name == "BEGIN") {
      EXPECT_EQ(value, "VEVENT");
      EXPECT_EQ(open, nullptr) << "nested component";
      events.emplace_back();
      open = &events.back();
    } else if (name == "END") {
      EXPECT_EQ(value, "VEVENT");
      EXPECT_NE(open, nullptr);
      if (!open) continue;
      for (const char* once : {"UID", "DTSTAMP", "DTSTART", "SUMMARY"}) EXPECT_EQ(open->count(once), 1u) << once;
      EXPECT_LE(open->count("DTEND"), 1u);
      if (open->count("UID")) {
        EXPECT_TRUE(uids.insert(open->find("UID")->second).second) << "UID twice";
      }
      for (const char* time : {"DTSTAMP", "DTSTART", "DTEND"})
        for (auto [at, to] = open->equal_range(time); at != to; ++at)
          EXPECT_TRUE(std::regex_match(at->second, utc)) << time << ":" << at->second;
      if (open->count("DTEND") && open->count("DTSTART")) {
        EXPECT_GT(open->find("DTEND")->second, open->find("DTSTART")->second);
      }
      open = nullptr;
    } else if (open) {
      open->insert({name, value});
    } else {
      version += name == "VERSION" && value == "2.0";
      prodid += name == "PRODID" && !value.empty();
    }
  }
  EXPECT_EQ(open, nullptr) << "a VEVENT not ended";
  EXPECT_EQ(version, 1);
  EXPECT_EQ(prodid, 1);
  return events;
}

// The form of a search over a short range, with what each command needs.
Quenfar SearchForm() {
  Quenfar q = StartedProgram();
  q.txtStartdate = "01/01/2005";
  q.txtEndDate = "04/30/2005";  // with two eclipses and a station of Mercury
  TickOnly(q.chkP1Planets, {0, 1, 2, 3, 4});
  TickOnly(q.chkP2Planets, {0, 4, 5, 6});
  TickAspects(q, {0, 5, 7, 9, 14, kParallelSlot, kContraParallelSlot});
  q.chkDoTransitTONatalToo = 1;
  q.midpointPairs = "Jupiter/Saturn";
  return q;
}

// A search command run on that form.
Result RunSearch(const CommandInfo& c) {
  Quenfar q = SearchForm();
  Result o = RunCommand(q, c);
  EXPECT_TRUE(o.ok) << c.cliName << ": " << o.error;
  return o;
}

TEST(EventExport, EverySearchCommandGivesParsableJsonAndAValidCalendar) {
  std::vector<const CommandInfo*> all;
  for (const auto* table : {&Commands(), &MoreSearchCommands()})
    for (const CommandInfo& c : *table)
      if (std::string(c.cliName).rfind("natal-", 0) != 0) all.push_back(&c);
  EXPECT_EQ(all.size(), 16u + 5u);
  const std::regex utc("^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}Z$");
  const std::regex local("^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}[-+][0-9]{2}:[0-9]{2}$");
  for (const CommandInfo* c : all) {
    SCOPED_TRACE(c->cliName);
    const Result r = RunSearch(*c);
    const size_t events = EventCount(r);
    EXPECT_GT(events, 0u);
    const std::vector<Json> lines = ParsedLines(JsonOf(r));
    ASSERT_EQ(lines.size(), events);
    size_t n = 0;
    for (const EventPass& pass : r.runs)
      for (int32_t i : pass.byTime) {
        const Event& e = pass.events[static_cast<size_t>(i)];
        const Json& o = lines[n++];
        EXPECT_EQ(o.at("jd").get<double>(), e.jd);  // the very number
        EXPECT_TRUE(std::regex_match(o.at("utc").get<std::string>(), utc)) << o.dump();
        EXPECT_TRUE(std::regex_match(o.at("local").get<std::string>(), local)) << o.dump();
        EXPECT_TRUE(o.at("kind").is_string());
        EXPECT_GE(o.at("bodies").size(), 1u);
        EXPECT_EQ(o.at("longitudes").size(), o.at("bodies").size() - (e.kind == EventKind::kMidpoint ? 1 : 0));
        EXPECT_EQ(o.at("declinations").size(), o.at("longitudes").size());
        EXPECT_EQ(o.at("speeds").size(), o.at("longitudes").size());
        const bool lasts = e.kind == EventKind::kOutOfBounds || e.kind == EventKind::kVoidOfCourse ||
                           (e.kind == EventKind::kAspect && pass.calcMode == CalcMode::kInfluence);
        EXPECT_EQ(o.contains("start_jd"), lasts);
        EXPECT_EQ(o.contains("end_jd"), lasts);
        if (e.kind == EventKind::kAspect || e.kind == EventKind::kDeclinationAspect) {
          EXPECT_TRUE(o.contains("aspect"));
        }
      }
    const auto calendar = ValidCalendar(CalendarOf(r, kStamp));
    EXPECT_EQ(calendar.size(), events);
    for (const auto& vevent : calendar) EXPECT_EQ(vevent.find("DTSTAMP")->second, kStamp);
  }
}

// "12/05/2005 06:23:05" from "2005-12-05T06:23:05-08:00".
std::string ListingTime(const std::string& iso) {
  return iso.substr(5, 2) + "/" + iso.substr(8, 2) + "/" + iso.substr(0, 4) + " " + iso.substr(11, 8);
}

std::string CaptionNamed(const Result& r, const std::string& name) {
  for (const std::string& caption : r.style.p1)
    if (TrimBlanks(caption) == name) return caption;
  ADD_FAILURE() << "no body " << name;
  return name;
}

std::string Padded(std::string s, size_t width) {
  if (s.size() < width) s.resize(width, ' ');
  return s;
}

// A listing line made from one JSON object alone (and the result's date
// order, zone and captions).
std::string LineFromJson(const Result& q, const Json& o) {
  const std::string kind = o.at("kind");
  const auto body = [&](size_t n) { return o.at("bodies").at(n).get<std::string>(); };
  const std::string when = ListingTime(o.at("local"));
  EXPECT_EQ(LocalTimeText(q.style, o.at("jd")), when);
  const auto at = [&](const char* key) { return LocalTimeText(q.style, o.at(key).get<double>()); };
  if (kind == "aspect")
    return at("start_jd") + "   " + CaptionNamed(q, body(0)) + " " + o.at("aspect").get<std::string>() + " " +
           CaptionNamed(q, body(1)) + " " + "|" + at("end_jd");
  if (kind == "out_of_bounds")
    return CaptionNamed(q, body(0)) + " " + when + " = " + o.at("label").get<std::string>() + "   greatest " +
           FormatPicture(o.at("greatest_declination"), "0.0000") + " at " + at("greatest_jd");
  if (kind == "lunation")
    return Padded(o.at("phase"), 13) + " " + when + "   " + DegreeInSignText(o.at("longitudes").at(0));
  if (kind == "eclipse")
    return Padded(o.at("label"), 23) + " " + when + "   magnitude " + FormatPicture(o.at("magnitude"), "0.0000") +
           "   " + body(0) + " " + DegreeInSignText(o.at("longitudes").at(0));
  if (kind == "void_of_course") {
    std::string line = CaptionNamed(q, body(0)) + " " + at("start_jd") + " - " + at("end_jd") + " = void of course";
    if (o.contains("aspect")) line += ", last " + o.at("aspect").get<std::string>() + " " + body(1);
    else line += ", no aspect in " + SignAbbreviation(o.at("sign"));
    return line + ", enters " + SignAbbreviation(o.at("sign_after"));
  }
  if (kind == "midpoint")
    return CaptionNamed(q, body(0)) + " " + o.at("aspect").get<std::string>() + " " + Padded(o.at("pair"), 19) + " " +
           when;
  return CaptionNamed(q, body(0)) + " " + when + " = " + o.at("label").get<std::string>();
}

TEST(EventExport, TheJsonGivesTheListingBack) {
  for (const char* name : {"declination-zero-cross", "direction-change", "out-of-bounds", "lunations", "eclipses",
                           "void-of-course", "midpoints", "influence"}) {
    SCOPED_TRACE(name);
    Quenfar q = SearchForm();
    q.chkDoTransitTONatalToo = 0;  // one run: the box holds its listing alone
    if (std::string(name) == "eclipses") {  // a range with eclipses of every kind
      q.txtStartdate = "01/01/2005";
      q.txtEndDate = "12/31/2006";
    }
    const Result r = RunCommand(q, *FindCommand(name));
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.runs.size(), 1u);
    const std::string listing = r.text;
    std::string again, heading;
    for (const Json& o : ParsedLines(JsonOf(r))) {
      std::string line = LineFromJson(r, o);
      if (o.at("kind") == "aspect") {
        // The influence listing: start, exact time and end, three blanks
        // apart, under the heading of the three times.
        const size_t bar = line.find('|');
        const std::string start = line.substr(0, line.find("   "));
        const std::string bodies = line.substr(start.size() + 3, bar - start.size() - 3);
        line = bodies + start + "   " + LocalTimeText(r.style, o.at("jd")) + "   " + line.substr(bar + 1);
        const auto column = [&](std::string title) { return title + std::string(start.size() - title.size(), ' '); };
        if (heading.empty()) heading = std::string(bodies.size(), ' ') + column("entry") + "   " + column("exact") + "   exit" + r.style.lineEnd;
      }
      again += line + r.style.lineEnd;
    }
    again = heading + again;
    EXPECT_TRUE(again == listing) << "made again:\n" << again.substr(0, 600) << "\nlisted:\n" << listing.substr(0, 600);
    EXPECT_GT(EventCount(r), 0u);
  }
}

TEST(EventExport, TextsAreEscapedAndLongLinesFoldedWithoutCuttingACharacter) {
  Quenfar q = StartedProgram();
  q.txtStartdate = "01/01/2005";
  q.txtEndDate = "03/31/2005";
  TickOnly(q.chkP1Planets, {4});
  const std::string caption = "Märs \"the red\", \\ planet; " + std::string(40, 'x') + " Ärës";
  q.chkP1PlanetsCaption[4] = caption;
  const Result r = RunCommand(q, *FindCommand("out-of-bounds"));
  ASSERT_TRUE(r.ok) << r.error;
  const std::vector<Json> lines = ParsedLines(JsonOf(r));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].at("bodies").at(0), caption);
  const auto calendar = ValidCalendar(CalendarOf(r, kStamp));
  ASSERT_EQ(calendar.size(), 2u);
  EXPECT_EQ(calendar[0].find("SUMMARY")->second,
            "Märs \"the red\"\\, \\\\ planet\\; " + std::string(40, 'x') + " Ärës out of bounds S");
  // The spell lasts from the first event to the second.
  EXPECT_EQ(calendar[0].find("DTSTART")->second, ICalendarTime(r.runs[0].events[0].jd));
  EXPECT_EQ(calendar[0].find("DTEND")->second, ICalendarTime(r.runs[0].events[1].jd));
  EXPECT_EQ(calendar[1].count("DTEND"), 0u);
  EXPECT_EQ(ICalendarTime(2453710.0923611), "20051205T141300Z");
  // Before 15 October 1582 too the times are proleptic Gregorian, as ISO 8601
  // and RFC 5545 have them (the listings write 01/01/1000 06:00:00 there).
  EXPECT_EQ(ICalendarTime(2086307.75), "10000106T060000Z");
  EXPECT_EQ(ICalendarTime(2299160.25), "15821014T180000Z");
}

// The listing of a month of the year 1000 writes Julian calendar dates; the
// JSON's ISO 8601 times are the proleptic Gregorian dates of the same moments
// (the library's), 5 days later then.
TEST(EventExport, IsoTimesAreProlepticGregorianBefore1582) {
  Quenfar q = StartedProgram();
  q.txtStartdate = "01/01/1000";
  q.txtEndDate = "01/31/1000";
  q.txtTZ = "0";
  const Result r = RunCommand(q, *FindCommand("lunations"));
  ASSERT_TRUE(r.ok) << r.error;
  const auto lines = ParsedLines(JsonOf(r));
  ASSERT_GE(lines.size(), 3u);
  for (const Json& o : lines) {
    const double jd = o.at("jd");
    int y = 0, m = 0, d = 0;
    double hour = 0;
    swe_revjul(jd + 0.5 / 86400.0, SE_GREG_CAL, &y, &m, &d, &hour);
    char iso[16];
    std::snprintf(iso, sizeof iso, "%04d-%02d-%02d", y, m, d);
    EXPECT_EQ(o.at("utc").get<std::string>().substr(0, 10), iso);
    EXPECT_EQ(o.at("local").get<std::string>().substr(0, 10), iso);
    swe_revjul(jd + 0.5 / 86400.0, SE_JUL_CAL, &y, &m, &d, &hour);
    char listed[16];
    std::snprintf(listed, sizeof listed, "%02d/%02d/%04d", m, d, y);
    EXPECT_EQ(LocalTimeText(r.style, jd).substr(0, 10), listed);
  }
}

TEST(EventExport, LocalTimesCarryTheRunsOffset) {
  Quenfar q = StartedProgram();
  q.txtStartdate = "01/01/2005";
  q.txtEndDate = "01/31/2005";
  for (const auto& [zone, offset] : {std::pair<const char*, const char*>{"8", "-08:00"}, {"-5.5", "+05:30"}, {"0", "+00:00"}}) {
    q.txtTZ = zone;
    const Result r = RunCommand(q, *FindCommand("lunations"));
    ASSERT_TRUE(r.ok) << r.error;
    for (const Json& o : ParsedLines(JsonOf(r))) {
      const std::string local = o.at("local");
      EXPECT_EQ(local.substr(19), offset);
      EXPECT_EQ(ListingTime(local), LocalTimeText(r.style, o.at("jd")));
      EXPECT_EQ(o.at("utc").get<std::string>().substr(0, 19) + "Z", o.at("utc").get<std::string>());
    }
  }
}

// Before about 1920 many zones kept their local mean time, an offset with
// seconds: the offset is written with them, so that "local" read as
// ISO 8601 is the very moment of "utc" (São Paulo -03:06:28, Kolkata's
// +05:53:20 of Madras time, Moscow +02:30:17), and one without seconds keeps
// the short form.
TEST(EventExport, LocalTimesNameTheSameMomentAsUtc) {
  // Seconds since 0001-01-01T00:00:00 of an ISO 8601 date and time, proleptic Gregorian.
  const auto secondsOf = [](const std::string& t) {
    const int y = std::stoi(t.substr(0, 4)), m = std::stoi(t.substr(5, 2)), d = std::stoi(t.substr(8, 2));
    const double jd = swe_julday(y, m, d, 0.0, SE_GREG_CAL);
    return std::llround(jd * 86400.0) + std::stoll(t.substr(11, 2)) * 3600 + std::stoll(t.substr(14, 2)) * 60 +
           std::stoll(t.substr(17, 2));
  };
  struct Case {
    const char* zone;
    const char* offset;
  };
  Quenfar q = StartedProgram();
  q.txtStartdate = "01/01/1900";
  q.txtEndDate = "01/31/1900";
  for (const Case c : {Case{"America/Sao_Paulo", "-03:06:28"}, Case{"Europe/Moscow", "+02:30:17"},
                       Case{"America/New_York", "-05:00"}}) {
    SCOPED_TRACE(c.zone);
    q.txtTZ = c.zone;
    const Result r = RunCommand(q, *FindCommand("lunations"));
    ASSERT_TRUE(r.ok) << r.error;
    const auto lines = ParsedLines(JsonOf(r));
    ASSERT_GE(lines.size(), 3u);
    for (const Json& o : lines) {
      const std::string local = o.at("local"), utc = o.at("utc");
      const std::string offset = local.substr(19);
      EXPECT_EQ(offset, c.offset);
      long long shift = std::stoll(offset.substr(1, 2)) * 3600 + std::stoll(offset.substr(4, 2)) * 60;
      if (offset.size() > 6) shift += std::stoll(offset.substr(7, 2));
      if (offset[0] == '-') shift = -shift;
      EXPECT_EQ(secondsOf(local) - shift, secondsOf(utc)) << local << " against " << utc;
    }
  }
}

}  // namespace
