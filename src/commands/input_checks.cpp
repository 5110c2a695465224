#include "commands/input_checks.h"

#include <cmath>
#include <optional>
#include <vector>

#include "astro/comma_items.h"
#include "astro/time_conversions.h"
#include "astro/time_zone.h"
#include "base/number_text.h"

namespace quenfar {
namespace {

// The time zone is hours west of Greenwich; the earth has none beyond a day.
constexpr double kLargestTimeZone = 24.0;

const TextInputInfo kInputs[] = {
    {TextInput::kStartDate, "txtStartdate", "start date", ""},
    {TextInput::kEndDate, "txtEndDate", "end date", ""},
    {TextInput::kNatalDate, "txtNatalDate", "natal date", ""},
    {TextInput::kNatalTime, "txtNatalTime", "natal time",
     "a time of day in UT as hours.minutes, from 0.00 to 23.59, such as 16.43"},
    {TextInput::kTimeZone, "txtTZ", "time zone",
     "the hours west of Greenwich, from -24 to 24, such as 8 or -5.5, or a zone's name such as Europe/Berlin"},
    {TextInput::kZodiacDegree, "txtZodiacDegree", "zodiac degree",
     "a zodiac degree, any number such as 179.5 (taken modulo 360)"},
    {TextInput::kCustomAngle, "txtUserDefinedAngle", "custom angle", "an angle in degrees, a number such as 72"},
    {TextInput::kAspectCode, "txtAspectCode", "aspect code", "a whole number of up to 15 digits, such as 20"},
};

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

// Why a text is not one number of the kind a box holds: "" or the clause.
std::string NumberReason(const std::string& trimmed, InputFilter filter) {
  if (trimmed.empty()) return "is empty";
  if (std::string reason = BoxFilterReason(trimmed, filter); !reason.empty()) return reason;
  if (LeadingNumberOverflows(trimmed)) return "is too large for a number";
  if (!NumberAlone(trimmed)) return "is not a number";
  return std::string();
}

// A natal time h.mm: hours 0..23 and minutes 00..59, the first two digits
// after the point (".7" is 70 minutes; further digits are parts of a minute).
std::string NatalTimeReason(const std::string& t) {
  std::string reason = NumberReason(t, InputFilter::kSignedDecimal);
  if (!reason.empty()) return reason;
  const double hours = *NumberAlone(t);
  if (hours < 0.0) return "is negative";
  if (hours >= 24.0) return "is 24 hours or more";
  const size_t point = t.find('.');
  if (point != std::string::npos) {
    std::string minutes = t.substr(point + 1, 2);
    minutes.resize(2, '0');
    if (std::stoi(minutes) > 59) return "has minutes beyond 59";
  }
  return std::string();
}

// A time zone: hours as the other numbers, or a zone's name the database has.
// `complete` is set when the clause says itself what to do.
std::string TimeZoneReason(const std::string& t, bool& complete) {
  if (!IsZoneName(t)) {
    std::string reason = NumberReason(t, InputFilter::kSignedDecimal);
    if (reason.empty() && !(std::fabs(*NumberAlone(t)) <= kLargestTimeZone)) reason = "lies beyond 24 hours";
    return reason;
  }
  if (std::string reason = BoxFilterReason(t, FilterOfBox("txtTZ")); !reason.empty()) return reason;
  if (TimeZone::Named(t)) return std::string();
  complete = true;
  if (t == "localtime")
    return "is not a zone of the time zone database but this machine's own setting, which another machine sets "
           "otherwise: type the zone's name, such as Europe/Berlin";
  if (ZoneNames().empty())
    return "is a zone's name, but this system has no time zone database: install the tzdata package, or type the "
           "hours west of Greenwich";
  const std::vector<std::string> near = NearestZoneNames(t, 3);
  std::string list;
  for (size_t i = 0; i < near.size(); ++i) list += (i == 0 ? "" : i + 1 == near.size() ? " or " : ", ") + near[i];
  return "is not a zone of the time zone database; did you mean " + list +
         "? (quenfar-cli --list-zones lists them all; zone names are written as listed, such as Europe/Berlin.)";
}

// Digits only, and no more than the data files write.
std::string AspectCodeReason(const std::string& t) {
  if (t.empty()) return "is empty";
  if (std::string reason = BoxFilterReason(t, InputFilter::kDigits); !reason.empty()) return reason;
  const size_t significant = t.size() - std::min(t.find_first_not_of('0'), t.size());
  if (significant > kLongestAspectCode)
    return "has more than " + std::to_string(kLongestAspectCode) + " digits, more than the data files write";
  return std::string();
}

}  // namespace

const TextInputInfo& InfoOf(TextInput input) {
  for (const TextInputInfo& info : kInputs)
    if (info.input == input) return info;
  return kInputs[0];
}

std::string ShownText(std::string_view text) {
  return text.size() > 40 ? std::string(text.substr(0, 40)) + "..." : std::string(text);
}

std::string BoxFilterReason(std::string_view text, InputFilter filter) {
  for (const char c : TrimBlanks(std::string(text))) {
    const auto ch = static_cast<unsigned char>(c);
    if (ch < 0x20 || ch == 0x7f || !KeyAccepted(filter, ch))
      return "is not a text its box takes (" + DescribeFilter(filter) + ")";
  }
  return std::string();
}

InputRefusal CheckTextInput(TextInput input, std::string_view text, const DateStyle& dates) {
  return CheckTextInput(input, text, dates, InfoOf(input).name);
}

InputRefusal CheckTextInput(TextInput input, std::string_view text, const DateStyle& dates, const std::string& name) {
  InputRefusal r;
  const std::string shown = ShownText(text);
  const std::string t = TrimBlanks(std::string(text));
  if (input == TextInput::kStartDate || input == TextInput::kEndDate || input == TextInput::kNatalDate) {
    if (ParseDateText(dates, text)) return r;
    const std::string missing = NoSuchDateReason(dates, text);
    const std::string type = "type it as " + DateOrderName(dates) + " or as year-month-day (2005-12-31)";
    if (!missing.empty()) {
      r.reason = "does not exist: " + missing;
      r.sentence = "The " + name + " \"" + shown + "\" does not exist: " + missing + ".";
    } else {
      r.reason = "is not a date: " + type;
      r.sentence = "Cannot read the " + name + " \"" + shown + "\": " + type + ".";
    }
    return r;
  }
  bool complete = false;
  switch (input) {
    case TextInput::kNatalTime: r.reason = NatalTimeReason(t); break;
    case TextInput::kTimeZone: r.reason = TimeZoneReason(t, complete); break;
    case TextInput::kZodiacDegree: r.reason = NumberReason(t, InputFilter::kAnyCharacter); break;
    case TextInput::kCustomAngle: r.reason = NumberReason(t, InputFilter::kSignedDecimal); break;
    case TextInput::kAspectCode: r.reason = AspectCodeReason(t); break;
    default: break;
  }
  if (r.reason.empty()) return r;
  r.sentence = "The " + name + " \"" + shown + "\" " + r.reason;
  r.sentence += complete ? std::string() : std::string(": type ") + InfoOf(input).takes + ".";
  return r;
}

}  // namespace quenfar
