/*
 * Turns a local birth date, clock time and zone text into the UT date and h.mm time the natal
 * boxes hold. ConvertNatalFromLocal reads the date first, then the clock with ClockSeconds, and
 * asks TextAfterClock for a pointed message when more follows the clock. It then checks the zone
 * and adds the zone's earliest offset west to the local Julian day. The UT result is rounded to
 * the minute, and the report and any warnings are written with Clock. ConvertNatalFromLocalText
 * splits one "DATE hh:mm" text and passes both halves on.
 */
#include "commands/natal_local.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <optional>

#include "astro/comma_items.h"
#include "astro/time_conversions.h"
#include "astro/time_zone.h"
#include "base/number_text.h"
#include "commands/input_checks.h"

namespace quenfar {
namespace {

// Seconds of the day of "hh:mm" or "hh:mm:ss", or nothing.
std::optional<int> ClockSeconds(std::string_view text) {
  int parts[3] = {0, 0, 0};
  int count = 0, digits = 0;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      // A third digit in one field refuses the text, so "123:00" fails.
      if (++digits > 2) return std::nullopt;
      parts[count] = parts[count] * 10 + (c - '0');
    } else if (c == ':' && digits > 0 && count < 2) {
      // A colon counts only after a digit and at most twice, so "::", ":30" and "1:2:3:4" are
      // refused.
      ++count;
      digits = 0;
    } else {
      return std::nullopt;
    }
  }
  // A trailing colon ("18:") or no colon ("1843") is refused, and missing seconds stay 0: "18:43"
  // gives 18*3600 + 43*60 = 67380.
  if (digits == 0 || count < 1) return std::nullopt;
  if (parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return std::nullopt;
  return parts[0] * 3600 + parts[1] * 60 + parts[2];
}

// An offset from UT as ISO 8601 writes it ("+02:00", "-0530", "+2") in
// hours west of Greenwich (-2, 5.5, -2), or nothing.
std::optional<double> OffsetHoursWest(const std::string& text) {
  if (text.size() < 2 || (text[0] != '+' && text[0] != '-')) return std::nullopt;
  std::string digits;
  for (size_t i = 1; i < text.size(); ++i) {
    // A colon is allowed only right after two hour digits, as in "+02:00".
    if (text[i] >= '0' && text[i] <= '9') digits += text[i];
    else if (text[i] != ':' || i != 3) return std::nullopt;
  }
  // One or two digits are hours alone, and four are hours then minutes; three digits cannot be
  // split, so they are refused.
  if (digits.empty() || digits.size() == 3 || digits.size() > 4) return std::nullopt;
  const int hours = std::stoi(digits.substr(0, std::min<size_t>(2, digits.size())));
  const int minutes = digits.size() == 4 ? std::stoi(digits.substr(2)) : 0;
  if (hours > 24 || minutes > 59) return std::nullopt;
  const double east = hours + minutes / 60.0;
  // East of Greenwich is negative west: "-0530" gives hours 5 and minutes 30, so 5.5 west.
  return text[0] == '+' ? -east : east;
}

// The message for a clock time followed by more ("18:43 +02:00",
// "18:43+02:00"), naming what follows; "" when the text is no such thing.
std::string TextAfterClock(const std::string& timeIn) {
  // When nothing follows the clock (npos), or the text does not start with a readable clock, the
  // result is "", and the caller gives its general message.
  const size_t end = timeIn.find_first_not_of("0123456789:");
  if (end == 0 || end == std::string::npos || !ClockSeconds(timeIn.substr(0, end))) return std::string();
  const std::string rest = TrimBlanks(timeIn.substr(end));
  const std::string head = "The local birth time \"" + timeIn + "\" ";
  const std::string upper = [&] {
    std::string u = rest;
    for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
  }();
  // The uppercase copy lets "z", "utc+2" and "gmt" count as offsets too.
  const bool offset = rest[0] == '+' || rest[0] == '-' || upper == "Z" || upper.rfind("UTC", 0) == 0 ||
                      upper.rfind("GMT", 0) == 0;
  if (!offset)
    return head + "has \"" + rest + "\" after the clock time: type the clock time alone as hh:mm or hh:mm:ss, "
           "such as 18:43.";
  // Only signed offsets convert, so "Z" or "UTC+2" get no bracketed hint; a zero result is written
  // as 0 rather than -0.
  const std::optional<double> west = OffsetHoursWest(rest);
  return head + "ends in the offset \"" + rest + "\", which is not read with the clock time: give it as the time "
         "zone of the birth instead, as the hours west of Greenwich" +
         (west ? " (" + GeneralNumberText(*west == 0.0 ? 0.0 : *west) + " for " + rest + ")" : std::string()) +
         " or as a zone's name such as Europe/Berlin.";
}

// Hours are not wrapped at 24: 67380 seconds give "18:43".
std::string Clock(long seconds, bool withSeconds) {
  char text[32];
  if (withSeconds)
    std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60, seconds % 60);
  else
    std::snprintf(text, sizeof text, "%02ld:%02ld", seconds / 3600, seconds / 60 % 60);
  return text;
}

}  // namespace

NatalFromLocal ConvertNatalFromLocal(const DateStyle& style, std::string_view dateText, std::string_view timeText,
                                     std::string_view zoneText) {
  NatalFromLocal r;
  const std::string dateIn = TrimBlanks(std::string(dateText)), timeIn = TrimBlanks(std::string(timeText));
  const std::string zoneIn = TrimBlanks(std::string(zoneText));
  const std::optional<CalendarDate> date = ParseDateText(style, dateIn);
  if (!date) {
    r.problem = UnreadableDateMessage(style, "local birth date", dateIn);
    return r;
  }
  const std::optional<int> clock = ClockSeconds(timeIn);
  // The pointed message is tried first, and the general one is used only when TextAfterClock gives
  // "".
  if (!clock) r.problem = TextAfterClock(timeIn);
  if (!clock && r.problem.empty()) {
    r.problem = "Cannot read the local birth time \"" + timeIn + "\": type the clock time as hh:mm or hh:mm:ss, "
                "from 00:00 to 23:59:59, such as 18:43.";
  }
  if (!clock) return r;
  // The zone is checked only after the date and time read, so the first problem in that order is
  // the one reported.
  if (const InputRefusal zoneRefused = CheckTextInput(TextInput::kTimeZone, zoneIn, style, "time zone of the birth");
      !zoneRefused.ok()) {
    r.problem = zoneRefused.sentence;
    return r;
  }
  const TimeZone zone = ZoneOfText(zoneIn);
  // 18:43 adds 67380 / 86400, about 0.78 of a day, to the Julian day at 0 h.
  const double localJd = GetJulianDay(*date) + *clock / 86400.0;
  const LocalMoment m = zone.FromLocal(localJd);
  // Repeated: the first reading. Skipped: the offset before the change.
  const double west = m.earliestHoursWest;
  // Adding the hours west gives UT: 18:43 at offset -2 (two hours east) becomes 16:43 UT.
  const double jd = localJd + west / 24.0;

  // The natal time box holds whole minutes.
  const LocalTime ut = EventLocalTime(jd + 30.0 / 86400.0, TimeZone(), DateCalendar::kJulianThenGregorian);
  const long minuteOfDay = ut.secondOfDay / 60;
  // Julian days start at noon, hence the 0.5 shifts. This gives the unrounded seconds since UT
  // midnight, and the % folds a rounded 86400 to 0.
  const long exactSeconds = std::lround((jd - (std::floor(jd - 0.5) + 0.5)) * 86400.0) % 86400;
  if (!ut.Representable()) {
    r.problem = "The local birth time " + dateIn + " " + timeIn + " lies outside the years 1 to 9999 in UT.";
    return r;
  }
  char natalTime[48];
  // 16:44 is written "16.44".
  std::snprintf(natalTime, sizeof natalTime, "%ld.%02ld", minuteOfDay / 60, minuteOfDay % 60);
  r.natalDate = FormatDateByMode(style, ut.when.date);
  r.natalTime = natalTime;

  const std::string where = zone.IsNamed() ? zone.Name() : "the zone " + zoneIn + " h west";
  // Seconds are shown only when the typed clock has them nonzero.
  const std::string local = FormatDateByMode(style, *date) + " " + Clock(*clock, *clock % 60 != 0);
  r.said = local + " in " + where + " (offset " + OffsetText(west) + ") is " + r.natalDate + " " +
           Clock(minuteOfDay * 60, false) + " UT";
  if (exactSeconds != minuteOfDay * 60) r.said += ", to the nearest minute of " + Clock(exactSeconds, true) + " UT";
  r.said += ".";
  // The gap in minutes is the Julian-day difference times 1440; clocks going back an hour give 60.
  if (m.kind == LocalTimeKind::kRepeated)
    r.warning = "The local time " + local + " was read twice in " + where + ": the clocks went back that night. "
                "The first reading (offset " + OffsetText(m.earliestHoursWest) + ") is taken; the second (offset " +
                OffsetText(m.latestHoursWest) + ") is " + std::to_string(static_cast<int>(std::lround(
                    (m.latestJd - m.earliestJd) * 24.0 * 60.0))) + " minutes later. Check the birth record.";
  else if (m.kind == LocalTimeKind::kSkipped)
    r.warning = "The local time " + local + " did not exist in " + where + ": the clocks went forward from offset " +
                OffsetText(m.earliestHoursWest) + " to " + OffsetText(m.latestHoursWest) +
                ". It is read with the offset before the change. Check the birth record.";
  return r;
}

NatalFromLocal ConvertNatalFromLocalText(const DateStyle& style, std::string_view text, std::string_view zoneText) {
  const std::string t = TrimBlanks(std::string(text));
  // The split is at the first blank or tab, so the date itself cannot hold one. The rest is
  // trimmed again by ConvertNatalFromLocal, so several blanks are fine.
  const size_t blank = t.find_first_of(" \t");
  if (blank == std::string::npos) {
    NatalFromLocal r;
    r.problem = "Cannot read the local birth time \"" + t + "\": type the local birth date and clock time as "
                "\"DATE hh:mm\", such as \"1949-09-22 18:43\".";
    return r;
  }
  return ConvertNatalFromLocal(style, t.substr(0, blank), t.substr(blank + 1), zoneText);
}

}  // namespace quenfar
