/*
 * Checks the texts a command reads before it uses them. A time zone is first screened character by
 * character, against its box's filter when it is a zone's name or against signed decimals when it
 * is hours, then checked for a number too large, and only then read against the time zone
 * database. Each check returns an empty string when the text passes, or else a whole message for
 * the user, so a caller can stop at the first one that is not empty.
 */
#include "commands/command_dates.h"

#include <cmath>

#include "astro/aspect_catalogue.h"
#include "astro/comma_items.h"
#include "astro/time_conversions.h"
#include "astro/time_zone.h"
#include "base/number_text.h"

namespace quenfar {
namespace {

// kAnyCharacter breaks out to the return after the switch, so it reads as "any characters" in the
// messages.
std::string DescribeFilter(InputFilter filter) {
  switch (filter) {
    case InputFilter::kDigits: return "digits only";
    case InputFilter::kDateDigits: return "digits, \"/\" and \"-\" only";
    case InputFilter::kSignedDecimal: return "digits, \".\" and \"-\" only";
    case InputFilter::kTimeZone: return "hours or a zone's name: letters, digits, \"/\", \"_\", \"+\", \".\" and \"-\" only";
    case InputFilter::kAnyCharacter: break;
  }
  return "any characters";
}

}  // namespace

std::string TimeZoneTextProblem(const char* what, const std::string& text) {
  // Hours are read as they always were: the box's letters are for names.
  const bool named = IsZoneName(text);
  // Hours are screened as signed decimals, so "+8" or "8h" is refused here. A name gets the box's
  // own filter, which also takes letters, "/", "_" and "+".
  std::string msg = BoxTextProblem(what, text, named ? FilterOfBox("txtTZ") : InputFilter::kSignedDecimal);
  // The overflow check is made only for hours, and only once their characters have passed.
  if (msg.empty() && !named) msg = NumberTooLarge(what, text);
  if (!msg.empty()) return msg + " (hours west of Greenwich, for example 8 or -5.5, or a zone's name such as Europe/Berlin)";
  // Only a text that passed both screens is read against the database.
  return TimeZoneProblem(text);
}

std::string TimeZoneProblem(const std::string& text) {
  const TimeZoneReading reading = ReadTimeZone(text);
  if (reading.zone) return std::string();
  const std::string name = TrimBlanks(text);
  // With no zone names listed there is nothing to suggest, so the message names the missing
  // database instead.
  if (ZoneNames().empty())
    return "The time zone \"" + name + "\" is a zone's name, but this system has no time zone database: install "
           "the tzdata package, or type the hours west of Greenwich.";
  const std::vector<std::string> near = NearestZoneNames(name, 3);
  std::string list;
  // Joins the suggestions as "A", "A or B" or "A, B or C": the last one takes " or " and any
  // between take ", ".
  for (size_t i = 0; i < near.size(); ++i) list += (i == 0 ? "" : i + 1 == near.size() ? " or " : ", ") + near[i];
  return "The time zone \"" + name + "\" is not a zone of the time zone database; did you mean " + list +
         "? (quenfar-cli --list-zones lists them all; zone names are written as listed, such as Europe/Berlin.)";
}

std::string BoxTextProblem(const char* what, const std::string& text, InputFilter filter) {
  // Blanks at either end are trimmed first, so they are never refused. Control characters and DEL
  // are refused whatever the filter.
  for (const char c : TrimBlanks(text)) {
    const auto ch = static_cast<unsigned char>(c);
    if (ch < 0x20 || ch == 0x7f || !KeyAccepted(filter, ch)) {
      return std::string("The ") + what + " \"" + text + "\" is not a text its box takes: type " +
             DescribeFilter(filter) + ".";
    }
  }
  return std::string();
}

std::string NumberTooLarge(const char* what, const std::string& text) {
  if (!LeadingNumberOverflows(text)) return std::string();
  // A text longer than 40 characters is cut to its first 40 plus "...", so a pasted run of digits
  // does not flood the message.
  const std::string shown = text.size() > 40 ? text.substr(0, 40) + "..." : text;
  return std::string("The ") + what + " \"" + shown + "\" is too large for a number.";
}

}  // namespace quenfar
