#include "form/form_checks.h"

#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "form/form_readers.h"
#include "astro/comma_items.h"
#include "astro/aspect_catalogue.h"
#include "astro/ephemeris.h"
#include "astro/time_conversions.h"
#include "base/number_text.h"
#include "commands/command_dates.h"

namespace quenfar {
namespace {

constexpr const char* kNothingDone = " Nothing was computed or written.";
// The time zone is hours west of Greenwich; the earth has none beyond a day.
constexpr double kLargestTimeZone = 24.0;
// A search finds events up to this many days after 0 h UT of its end date
// (the longitude scan runs to the next day and solves one step beyond).
constexpr double kDaysReachedAfterEndDate = 2.0;

// Whether the local date of a Julian day (UT) in the time zone of txtTZ is
// one the program writes: the years 1 to 9999.
bool LocalYearWritten(const Quenfar& q, double jd) { return EventLocalTime(jd, ZoneOfText(q.txtTZ)).Representable(); }

bool AnyTicked(const CheckValue* boxes, int from, int to) {
  for (int i = from; i <= to; ++i)
    if (boxes[i] == 1) return true;
  return false;
}

constexpr int16_t kSun = 0, kMoon = 1;

std::string Refused(const std::string& what) { return what + ": nothing was computed or written."; }

// A search over dates the ephemeris files do not give a body for would
// find nothing there, or give up on the body part-way: refused before it
// starts, naming what the files give. The Sun and the Moon are asked too
// (every geocentric position needs the Moon's file); a body the library
// gives nowhere is left to the search, which notes it.
std::string RangeBeyondFiles(const Quenfar& q, const CommandNeeds& needs, double startJd, double endJd) {
  // The search reaches from a day before 0 h UT of the start date (a time
  // zone) to two days after the end date.
  const double from = startJd - 1.0, to = endJd + 2.0;
  std::set<std::pair<int16_t, bool>> bodies = {{kSun, false}, {kMoon, false}};
  for (int16_t b = 0; b <= kLastBodyIndex; ++b) {
    const size_t i = static_cast<size_t>(b);
    if (q.chkP1Planets[i] == 1) bodies.insert({b, q.chkP1Planets_G_or_H == 1});
    if (needs.p2 && q.chkP2Planets[i] == 1) bodies.insert({b, q.chkP2Planets_G_or_H == 1});
  }
  Ephemeris ephemeris(ReadEphemerisSettings(q));
  for (const auto& [body, helio] : bodies) {
    const Coverage c = CoverageOf(ephemeris, body, helio, from, to);
    if (c.whole) continue;
    std::string caption = TrimBlanks(q.chkP1PlanetsCaption[static_cast<size_t>(body)]);
    std::string span;
    if (std::isnan(c.givenUntil)) span = "only from " + FormatEventTime(q.dateStyle(), ZoneOfText(q.txtTZ), c.givenAgainFrom).date + " on";
    else if (std::isnan(c.givenAgainFrom)) span = "only up to " + FormatEventTime(q.dateStyle(), ZoneOfText(q.txtTZ), c.givenUntil).date;
    else
      span = "up to " + FormatEventTime(q.dateStyle(), ZoneOfText(q.txtTZ), c.givenUntil).date + " and again from " +
             FormatEventTime(q.dateStyle(), ZoneOfText(q.txtTZ), c.givenAgainFrom).date;
    return Refused("The range " + q.txtStartdate + " to " + q.txtEndDate + " reaches beyond the ephemeris files: " +
                   "they give " + caption + " (body " + std::to_string(body) + ") " + span + " (the library: " +
                   c.reason + "); choose dates within what they give");
  }
  return std::string();
}

}  // namespace

std::string NothingToSearchFor(const Quenfar& q, const CommandInfo& command) {
  const CommandNeeds& needs = command.needs;
  if (!needs.search) return std::string();
  // A date that does not read is the command's own message.
  if (!CheckCommandDates(q, needs.natalDate).empty()) return std::string();
  const auto start = ParseDateText(q.dateStyle(), q.txtStartdate);
  const auto end = ParseDateText(q.dateStyle(), q.txtEndDate);
  if (start && end && GetJulianDay(*end) < GetJulianDay(*start))
    return Refused("The end date " + q.txtEndDate + " is before the start date " + q.txtStartdate);
  if (!AnyTicked(q.chkP1Planets.data(), 0, kLastBodyIndex)) return Refused("No body is ticked in P1 Planets");
  if (needs.turningBody && !AnyTicked(q.chkP1Planets.data(), 2, kLastBodyIndex))
    return Refused("Only the Sun and the Moon are ticked in P1 Planets, and they never turn retrograde");
  if (needs.p2 && !AnyTicked(q.chkP2Planets.data(), 0, kLastBodyIndex))
    return Refused("No body is ticked in P2 Planets");
  const bool longitude = AnyTicked(q.chkAspects.data(), 0, kCustomSlot);
  const bool declination = AnyTicked(q.chkAspects.data(), kParallelSlot, kContraParallelSlot);
  const std::string par = q.chkAspectsCaption[kParallelSlot], cp = q.chkAspectsCaption[kContraParallelSlot];
  switch (needs.aspectSlots) {
    case SlotNeed::kNone: break;
    case SlotNeed::kLongitude:
      if (!longitude) return Refused("No longitude aspect is ticked");
      break;
    case SlotNeed::kDeclination:
      if (!declination) return Refused("Neither \"" + par + "\" nor \"" + cp + "\" is ticked");
      break;
    case SlotNeed::kEither:
      if (!longitude && !declination) return Refused("No aspect is ticked");
      break;
  }
  if (start && end) return RangeBeyondFiles(q, needs, GetJulianDay(*start), GetJulianDay(*end));
  return std::string();
}

std::string CheckNatalTimeText(const Quenfar& q) {
  std::string problem = BoxTextProblem("natal time", q.txtNatalTime, FilterOfBox("txtNatalTime"));
  if (problem.empty()) problem = NumberTooLarge("natal time", q.txtNatalTime);
  return problem.empty() ? problem : problem + " (hours.minutes in UT, for example 16.43)";
}

std::string CheckCommandDates(const Quenfar& q, bool withNatal) {
  auto check = [&](const char* what, const std::string& text) -> std::string {
    if (ParseDateText(q.dateStyle(), text)) return std::string();
    return UnreadableDateMessage(q.dateStyle(), what, text) + kNothingDone;
  };
  std::string msg = check("start date", q.txtStartdate);
  if (msg.empty()) msg = check("end date", q.txtEndDate);
  if (msg.empty() && withNatal) msg = check("natal date", q.txtNatalDate);
  if (msg.empty() && withNatal) {
    msg = CheckNatalTimeText(q);
    if (!msg.empty()) msg += kNothingDone;
  }
  if (!msg.empty()) return msg;

  msg = TimeZoneTextProblem("time zone", q.txtTZ);
  if (!msg.empty()) return msg + kNothingDone;
  if (!IsZoneName(q.txtTZ) && !(std::fabs(Val(q.txtTZ)) <= kLargestTimeZone))
    return "The time zone \"" + q.txtTZ + "\" lies beyond 24 hours: type the hours west of Greenwich, " +
           "from -24 to 24." + kNothingDone;

  const double startJd = GetJulianDay(*ParseDateText(q.dateStyle(), q.txtStartdate));
  const double endJd = GetJulianDay(*ParseDateText(q.dateStyle(), q.txtEndDate));
  if (!LocalYearWritten(q, startJd))
    return "The start date \"" + q.txtStartdate + "\" in the time zone " + q.txtTZ +
           " gives local times before the year 1; the program writes the years 1 to 9999 only." + kNothingDone;
  if (!LocalYearWritten(q, endJd + kDaysReachedAfterEndDate))
    return "The end date \"" + q.txtEndDate + "\" in the time zone " + q.txtTZ +
           " lets the search reach local times after the year 9999; the program writes the years 1 to 9999 "
           "only." + kNothingDone;

  msg = CheckAspectAngles(q.chkAspectsCaption, q.chkAspects);
  if (!msg.empty()) return msg + kNothingDone;
  return std::string();
}

}  // namespace quenfar
