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
#include "commands/input_checks.h"

namespace quenfar {
namespace {

constexpr const char* kNothingDone = " Nothing was computed or written.";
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

// The span of the library's own files, the years -13200 to 17191: a body
// is looked for no further.
constexpr double kLibraryFirstJd = -3100015.5, kLibraryLastJd = 8000016.5;

// Where the library gives a body that it gives nowhere in a range: the last
// moment before the range and the first after it, each to within a day
// (NaN where it gives the body nowhere on that side, up to the library's
// span). Both NaN for a body whose file is simply not installed.
Coverage NearestCoverage(Ephemeris& ephemeris, int16_t body, bool helio, double from, double to) {
  auto gives = [&](double jd) { return ephemeris.At(jd, body, helio, Coordinate::kLongitude).ok; };
  auto edge = [&](double good, double bad) {
    while (std::fabs(bad - good) > 1.0) {
      const double middle = (good + bad) / 2.0;
      (gives(middle) ? good : bad) = middle;
    }
    return good;
  };
  Coverage c;
  c.givenUntil = c.givenAgainFrom = std::nan("");
  for (double jd = from - kCoverageProbeDays; jd > kLibraryFirstJd; jd -= kCoverageProbeDays)
    if (gives(jd)) {
      c.givenUntil = edge(jd, from);
      break;
    }
  for (double jd = to + kCoverageProbeDays; jd < kLibraryLastJd; jd += kCoverageProbeDays)
    if (gives(jd)) {
      c.givenAgainFrom = edge(jd, to);
      break;
    }
  c.whole = std::isnan(c.givenUntil) && std::isnan(c.givenAgainFrom);
  return c;
}

// A search over dates the ephemeris files do not give a body for would
// find nothing there, or give up on the body part-way: refused before it
// starts, naming what the files give. The Sun and the Moon are asked too
// (every geocentric position needs the Moon's file), and the ticked bodies
// of the searches that take them; a body the library gives nowhere at all
// (its file is not installed) is left to the search, which notes it.
std::string RangeBeyondFiles(const Request& r, const CommandNeeds& needs) {
  // The search reaches from a day before 0 h UT of the start date (a time
  // zone) to two days after the end date.
  const double from = r.startDay - 1.0, to = r.endDay + 2.0;
  std::set<std::pair<int16_t, bool>> bodies = {{kSun, false}, {kMoon, false}};
  for (int16_t b = 0; b <= kLastBodyIndex && needs.search; ++b) {
    const size_t i = static_cast<size_t>(b);
    if (r.p1.ticked[i] == 1) bodies.insert({b, r.p1.helio == 1});
    if (needs.p2 && r.p2.ticked[i] == 1) bodies.insert({b, r.p2.helio == 1});
  }
  Ephemeris ephemeris(*r.ephemeris);
  const auto date = [&](double jd) { return FormatEventTime(r.dates, r.zone, jd).date; };
  for (const auto& [body, helio] : bodies) {
    // Near the end of a file the library's answer depends on the file it
    // has open: each body is asked of a library asked nothing before, so
    // that the span named is a function of the request alone.
    ephemeris.FreshStart();
    Coverage c = CoverageOf(ephemeris, body, helio, from, to);
    // Given nowhere in the range for want of its file there (a damaged file
    // is the search's to report): where the files give it instead.
    BodyNotes notes;
    const bool wholly = c.whole && !ephemeris.At(from, body, helio, Coordinate::kLongitude, &notes).ok &&
                        !notes.empty() && MissingFileReason(notes.begin()->second);
    if (wholly) {
      c = NearestCoverage(ephemeris, body, helio, from, to);
      c.reason = notes.begin()->second;
    }
    if (c.whole) continue;
    std::string caption = TrimBlanks(r.p1.captions[static_cast<size_t>(body)]);
    std::string span;
    if (std::isnan(c.givenUntil)) span = "only from " + date(c.givenAgainFrom) + " on";
    else if (std::isnan(c.givenAgainFrom)) span = "only up to " + date(c.givenUntil);
    else span = "up to " + date(c.givenUntil) + " and again from " + date(c.givenAgainFrom);
    return Refused("The range " + r.startText + " to " + r.endText +
                   (wholly ? " lies wholly beyond" : " reaches beyond") + " the ephemeris files: they give " + caption +
                   " (body " + std::to_string(body) + ") " + span + " (the library: " + c.reason +
                   "); choose dates within what they give");
  }
  return std::string();
}

// The message that refuses a search with nothing to look for, or "", for a
// request whose dates read. The searches of the "More searches" menu choose
// their bodies themselves: their range must be in order and within the files.
std::string NothingToSearchFor(const Request& r, const CommandInfo& command) {
  const CommandNeeds& needs = command.needs;
  if (r.endDay < r.startDay) return Refused("The end date " + r.endText + " is before the start date " + r.startText);
  if (!needs.search) return RangeBeyondFiles(r, needs);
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

// The ticked longitude slots' angles; with the custom slot ticked, its
// angle and its data code as typed.
std::string AspectSlotsProblem(const Request& r) {
  std::string msg;
  if (r.aspectSlots[kCustomSlot] == 1) {
    msg = CheckTextInput(TextInput::kCustomAngle, r.slotCaptions[kCustomSlot], r.dates).sentence;
    if (msg.empty()) msg = CheckTextInput(TextInput::kAspectCode, r.aspectCodes, r.dates).sentence;
  }
  if (msg.empty()) msg = CheckAspectAngles(r.slotCaptions, r.aspectSlots);
  return msg.empty() ? msg : msg + kNothingDone;
}

}  // namespace

std::string NatalTimeProblem(const Request& r) {
  return CheckTextInput(TextInput::kNatalTime, r.natalTimeText, r.dates).sentence;
}

std::string DatesProblem(const Request& r, bool withNatal) {
  // A date that reads needs no message; one that does not gets its reason.
  auto date = [&](TextInput input, const std::string& text, bool reads) {
    return reads ? std::string() : CheckTextInput(input, text, r.dates).sentence;
  };
  std::string msg = date(TextInput::kStartDate, r.startText, r.startReads);
  if (msg.empty()) msg = date(TextInput::kEndDate, r.endText, r.endReads);
  if (msg.empty() && withNatal) msg = date(TextInput::kNatalDate, r.natalText, r.natalReads);
  if (msg.empty() && withNatal) msg = NatalTimeProblem(r);
  if (msg.empty()) msg = CheckTextInput(TextInput::kTimeZone, r.zoneText, r.dates).sentence;
  if (!msg.empty()) return msg + kNothingDone;

  if (!LocalYearWritten(r, r.startDay))
    return "The start date \"" + r.startText + "\" in the time zone " + r.zoneText +
           " gives local times before the year 1; the program writes the years 1 to 9999 only." + kNothingDone;
  if (!LocalYearWritten(r, r.endDay + kDaysReachedAfterEndDate))
    return "The end date \"" + r.endText + "\" in the time zone " + r.zoneText +
           " lets the search reach local times after the year 9999; the program writes the years 1 to 9999 "
           "only." + kNothingDone;

  return AspectSlotsProblem(r);
}

std::string RefusalOf(const Request& r, const CommandInfo& command) {
  if (IsNatalReport(command)) {
    // A natal time the window's box would not take stops a report before it runs.
    std::string refusal = NatalTimeProblem(r);
    if (refusal.empty() && !r.natalReads) refusal = UnreadableDateMessage(r.dates, "natal date", r.natalText);
    return refusal;
  }
  std::string refusal = DatesProblem(r, command.needs.natalDate);
  if (refusal.empty() && command.needs.zodiacDegree) {
    refusal = CheckTextInput(TextInput::kZodiacDegree, r.zodiacDegreeText, r.dates).sentence;
    if (!refusal.empty()) refusal += kNothingDone;
  }
  if (refusal.empty()) refusal = NothingToSearchFor(r, command);
  return refusal;
}

}  // namespace quenfar
