#include "commands/request_checks.h"

#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "app/input_filters.h"
#include "astro/aspect_catalogue.h"
#include "astro/comma_items.h"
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

// Whether the local date of a Julian day (UT) in the request's time zone is
// one the program writes: the years 1 to 9999.
bool LocalYearWritten(const Request& r, double jd) { return EventLocalTime(jd, r.zone).Representable(); }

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
std::string RangeBeyondFiles(const Request& r, const CommandNeeds& needs) {
  // The search reaches from a day before 0 h UT of the start date (a time
  // zone) to two days after the end date.
  const double from = r.startDay - 1.0, to = r.endDay + 2.0;
  std::set<std::pair<int16_t, bool>> bodies = {{kSun, false}, {kMoon, false}};
  for (int16_t b = 0; b <= kLastBodyIndex; ++b) {
    const size_t i = static_cast<size_t>(b);
    if (r.p1.ticked[i] == 1) bodies.insert({b, r.p1.helio == 1});
    if (needs.p2 && r.p2.ticked[i] == 1) bodies.insert({b, r.p2.helio == 1});
  }
  Ephemeris ephemeris(*r.ephemeris);
  const auto date = [&](double jd) { return FormatEventTime(r.dates, r.zone, jd).date; };
  for (const auto& [body, helio] : bodies) {
    const Coverage c = CoverageOf(ephemeris, body, helio, from, to);
    if (c.whole) continue;
    std::string caption = TrimBlanks(r.p1.captions[static_cast<size_t>(body)]);
    std::string span;
    if (std::isnan(c.givenUntil)) span = "only from " + date(c.givenAgainFrom) + " on";
    else if (std::isnan(c.givenAgainFrom)) span = "only up to " + date(c.givenUntil);
    else span = "up to " + date(c.givenUntil) + " and again from " + date(c.givenAgainFrom);
    return Refused("The range " + r.startText + " to " + r.endText + " reaches beyond the ephemeris files: " +
                   "they give " + caption + " (body " + std::to_string(body) + ") " + span + " (the library: " +
                   c.reason + "); choose dates within what they give");
  }
  return std::string();
}

// The message that refuses a search with nothing to look for, or "", for a
// request whose dates read.
std::string NothingToSearchFor(const Request& r, const CommandInfo& command) {
  const CommandNeeds& needs = command.needs;
  if (!needs.search) return std::string();
  if (r.endDay < r.startDay) return Refused("The end date " + r.endText + " is before the start date " + r.startText);
  if (!AnyTicked(r.p1.ticked.data(), 0, kLastBodyIndex)) return Refused("No body is ticked in P1 Planets");
  if (needs.turningBody && !AnyTicked(r.p1.ticked.data(), 2, kLastBodyIndex))
    return Refused("Only the Sun and the Moon are ticked in P1 Planets, and they never turn retrograde");
  if (needs.p2 && !AnyTicked(r.p2.ticked.data(), 0, kLastBodyIndex)) return Refused("No body is ticked in P2 Planets");
  const bool longitude = AnyTicked(r.aspectSlots.data(), 0, kCustomSlot);
  const bool declination = AnyTicked(r.aspectSlots.data(), kParallelSlot, kContraParallelSlot);
  const std::string par = r.slotCaptions[kParallelSlot], cp = r.slotCaptions[kContraParallelSlot];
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
  return RangeBeyondFiles(r, needs);
}

}  // namespace

std::string NatalTimeProblem(const Request& r) {
  std::string problem = BoxTextProblem("natal time", r.natalTimeText, FilterOfBox("txtNatalTime"));
  if (problem.empty()) problem = NumberTooLarge("natal time", r.natalTimeText);
  return problem.empty() ? problem : problem + " (hours.minutes in UT, for example 16.43)";
}

std::string DatesProblem(const Request& r, bool withNatal) {
  auto check = [&](const char* what, const std::string& text, bool reads) -> std::string {
    if (reads) return std::string();
    return UnreadableDateMessage(r.dates, what, text) + kNothingDone;
  };
  std::string msg = check("start date", r.startText, r.startReads);
  if (msg.empty()) msg = check("end date", r.endText, r.endReads);
  if (msg.empty() && withNatal) msg = check("natal date", r.natalText, r.natalReads);
  if (msg.empty() && withNatal) {
    msg = NatalTimeProblem(r);
    if (!msg.empty()) msg += kNothingDone;
  }
  if (!msg.empty()) return msg;

  msg = TimeZoneTextProblem("time zone", r.zoneText);
  if (!msg.empty()) return msg + kNothingDone;
  if (!IsZoneName(r.zoneText) && !(std::fabs(Val(r.zoneText)) <= kLargestTimeZone))
    return "The time zone \"" + r.zoneText + "\" lies beyond 24 hours: type the hours west of Greenwich, " +
           "from -24 to 24." + kNothingDone;

  if (!LocalYearWritten(r, r.startDay))
    return "The start date \"" + r.startText + "\" in the time zone " + r.zoneText +
           " gives local times before the year 1; the program writes the years 1 to 9999 only." + kNothingDone;
  if (!LocalYearWritten(r, r.endDay + kDaysReachedAfterEndDate))
    return "The end date \"" + r.endText + "\" in the time zone " + r.zoneText +
           " lets the search reach local times after the year 9999; the program writes the years 1 to 9999 "
           "only." + kNothingDone;

  msg = CheckAspectAngles(r.slotCaptions, r.aspectSlots);
  if (!msg.empty()) return msg + kNothingDone;
  return std::string();
}

std::string RefusalOf(const Request& r, const CommandInfo& command) {
  if (IsNatalReport(command)) {
    // A natal time the window's box would not take stops a report before it runs.
    std::string refusal = NatalTimeProblem(r);
    if (refusal.empty() && !r.natalReads) refusal = UnreadableDateMessage(r.dates, "natal date", r.natalText);
    return refusal;
  }
  std::string refusal = DatesProblem(r, command.needs.natalDate);
  if (refusal.empty()) refusal = NothingToSearchFor(r, command);
  return refusal;
}

}  // namespace quenfar
