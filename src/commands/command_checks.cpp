// Searches that have nothing to look for are refused before they start: an
// end date before the start date, or no body or aspect slot ticked that the
// search needs. Nothing is computed, written or changed.
#include <string>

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

std::string Refused(const std::string& what) { return what + ": nothing was computed or written."; }

}  // namespace

std::string NothingToSearchFor(const Quenfar& q, const CommandInfo& command) {
  const CommandNeeds& needs = command.needs;
  if (!needs.search) return std::string();
  // A date that does not read is the command's own message.
  if (!CheckCommandDates(q, needs.natalDate).empty()) return std::string();
  const auto start = ParseDateText(q, q.txtStartdate);
  const auto end = ParseDateText(q, q.txtEndDate);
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
  return std::string();
}

}  // namespace quenfar
