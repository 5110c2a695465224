// Searches that have nothing to look for are refused before they start: an
// end date before the start date, or no body or aspect slot ticked that the
// search needs, or a range the ephemeris files do not cover. Nothing is
// computed, written or changed.
#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "app/form_readers.h"
#include "astro/comma_items.h"
#include "astro/ephemeris.h"

#include "astro/time_conversions.h"
#include "commands/command_dates.h"
#include "commands/commands.h"

namespace quenfar {
namespace {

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

}  // namespace quenfar
