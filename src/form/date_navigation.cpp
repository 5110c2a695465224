/*
 * Moves the start and end date boxes. Each step first reads the box it needs in the current date
 * order. If that box holds no date, it returns a message and both boxes stay unchanged. Otherwise
 * it rewrites the one box by a day, or both boxes to a whole month.
 */
#include "form/date_navigation.h"

#include "astro/time_conversions.h"

namespace quenfar {
namespace {

// The calendar day before or after a date (days = -1 or +1), in the
// program's calendar: 4 October 1582 is followed by 15 October 1582.
CalendarDate NeighbourDay(const CalendarDate& d, int days) { return DateOfJulianDay(GetJulianDay(d) + days); }

// The message from NoSuchDateMessage is used whenever it is not empty; otherwise the text gets the
// general message showing both accepted orders.
std::string NotADate(const Quenfar& q, const char* what, const std::string& text) {
  const std::string missing = NoSuchDateMessage(q.dateStyle(), what, text);
  if (!missing.empty()) return missing + " The dates were left as they were.";
  return std::string("The ") + what + " \"" + text + "\" is not a date: type it as " + DateOrderName(q.dateStyle()) +
         " or as year-month-day (2005-12-31). The dates were left as they were.";
}

std::string StepDay(Quenfar& q, std::string& box, const char* what, int days) {
  const auto d = ParseDateText(q.dateStyle(), box);
  if (!d) return NotADate(q, what, box);
  box = FormatDateByMode(q.dateStyle(), NeighbourDay(*d, days));
  return std::string();
}

std::string StepMonth(Quenfar& q, int months) {
  const auto d = ParseDateText(q.dateStyle(), q.txtStartdate);
  if (!d) return NotADate(q, "start date", q.txtStartdate);
  // Months is -1 or +1, so only one wrap is needed. For a start date of 15 December 2005 with +1,
  // month 13 becomes January 2006, and the boxes become 1 to 31 January 2006. The start date's day
  // is dropped.
  int month = d->month + months, year = d->year;
  if (month > 12) {
    month = 1;
    ++year;
  } else if (month < 1) {
    month = 12;
    --year;
  }
  const int last = DaysInMonth(static_cast<int16_t>(year), static_cast<int16_t>(month));
  q.txtStartdate = FormatDateByMode(q.dateStyle(), CalendarDate{year, month, 1});
  q.txtEndDate = FormatDateByMode(q.dateStyle(), CalendarDate{year, month, last});
  return std::string();
}

}  // namespace

std::string AdjustDates(Quenfar& q, DateStep step) {
  switch (step) {
    case DateStep::kPreviousStartDate: return StepDay(q, q.txtStartdate, "start date", -1);
    case DateStep::kNextStartDate: return StepDay(q, q.txtStartdate, "start date", +1);
    case DateStep::kPreviousEndDate: return StepDay(q, q.txtEndDate, "end date", -1);
    case DateStep::kNextEndDate: return StepDay(q, q.txtEndDate, "end date", +1);
    case DateStep::kPreviousMonth: return StepMonth(q, -1);
    case DateStep::kNextMonth: return StepMonth(q, +1);
  }
  // This is reached only for a value outside the enum, and it changes nothing.
  return std::string();
}

}  // namespace quenfar
