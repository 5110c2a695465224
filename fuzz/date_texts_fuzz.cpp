// Date, time and number texts as the boxes and files hold them: the first
// byte picks the date order, the rest is the text.
#include <cmath>
#include <string>

#include "astro/time_conversions.h"
#include "base/number_text.h"
#include "commands/input_checks.h"
#include "commands/request_checks.h"
#include "form/form_request.h"
#include "commands/natal_local.h"
#include "fuzz_support.h"

using namespace quenfar;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An empty input has no byte to pick the date order, so it is skipped.
  if (size == 0) return 0;
  Quenfar q = fuzz::StartedState();
  // The first byte modulo 3 picks the date order, e.g. byte 7 gives mode 1; the other bytes,
  // possibly none, are the text.
  q.dateFormatMode = static_cast<int16_t>(data[0] % 3);
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

  // A parsed date must be a calendar date with a year from 1 to 9999, must read back unchanged
  // once formatted, and must give an eight-digit stamp.
  if (const auto d = ParseDateText(q.dateStyle(), text)) {
    fuzz::Require(d->year >= 1 && d->year <= 9999 && d->month >= 1 && d->month <= 12 && d->day >= 1 &&
                      d->day <= DaysInMonth(static_cast<int16_t>(d->year), static_cast<int16_t>(d->month)),
                  "a date read is a calendar date");
    const auto again = ParseDateText(q.dateStyle(), FormatDateByMode(q.dateStyle(), *d));
    fuzz::Require(again && again->year == d->year && again->month == d->month && again->day == d->day,
                  "a date written is read back");
    fuzz::Require(FormatDateStamp(q.dateStyle(), text).size() == 8, "a date stamp has eight digits");
  }
  if (const auto dt = ParseDateTimeText(q.dateStyle(), text)) {
    fuzz::Require(FormatDateTimeTextIso(q.dateStyle(), text).size() == 19, "a date and time gives yyyy-mm-dd hh:mm:ss");
    (void)ShiftDateTimeText(q.dateStyle(), text, 8.0f);
  }

  // Val reads any text as a finite number, and only a text with a leading number may read other
  // than 0; the formatters are then run on it for crashes only.
  const double v = Val(text);
  fuzz::Require(std::isfinite(v), "a number read is finite");
  fuzz::Require(HasLeadingNumber(text) || v == 0.0, "a text without a number reads 0");
  for (const char* pattern : {"0.0000", "000", "00", "0000000.00000000", "000.0000", "0.000000"})
    (void)FormatPicture(v, pattern);
  (void)GeneralNumberText(v);
  (void)ToInt16HalfEven(v);
  fuzz::Require(std::isfinite(DecodeNatalHours(text)), "a natal time is finite");

  // The same text in the time zone, start date and natal time boxes.
  q.txtTZ = text;
  // The full request check decides whether the zone is taken; only then must an event at Julian
  // day 2453705.5, shown in that zone, give a date that parses.
  const bool zoneTaken = DatesProblem(RequestOf(q), true).empty();
  if (zoneTaken) {
    fuzz::Require(ParseDateText(q.dateStyle(), FormatEventTime(q.dateStyle(), ZoneOfText(q.txtTZ), 2453705.5).date).has_value(),
                  "an event in a taken zone has a date");
  }
  // A local birth time, its date, clock time and zone parted by "|".
  const size_t bar1 = text.find('|'), bar2 = bar1 == std::string::npos ? bar1 : text.find('|', bar1 + 1);
  // The text is split at its first two bars, so "a|b|c" gives date "a", clock time "b" and zone
  // "c"; a conversion without a problem must give a natal date that parses and an hour from 0 up
  // to 24.
  if (bar2 != std::string::npos) {
    const NatalFromLocal n = ConvertNatalFromLocal(q.dateStyle(), text.substr(0, bar1), text.substr(bar1 + 1, bar2 - bar1 - 1),
                                                   text.substr(bar2 + 1));
    if (n.problem.empty()) {
      fuzz::Require(ParseDateText(q.dateStyle(), n.natalDate).has_value(), "a converted birth time has a natal date");
      const double hours = DecodeNatalHours(n.natalTime);
      fuzz::Require(hours >= 0 && hours < 24, "a converted birth time has a natal time of the day");
    }
  }

  // A fresh state keeps the zone set above out of this check, which puts the text in the start,
  // end and natal time boxes at once.
  q = fuzz::StartedState();
  q.dateFormatMode = static_cast<int16_t>(data[0] % 3);
  q.txtStartdate = text;
  q.txtEndDate = text;
  q.txtNatalTime = text;
  if (DatesProblem(RequestOf(q), true).empty()) {
    // The check passed, so the start date parses here and the dereference has a value.
    const double jd = GetJulianDay(*ParseDateText(q.dateStyle(), text));
    fuzz::Require(ParseDateText(q.dateStyle(), FormatEventTime(q.dateStyle(), ZoneOfText(q.txtTZ), jd).date).has_value(),
                  "a taken date gives events with a date");
  }
  return 0;
}
