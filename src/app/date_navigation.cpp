/*
 * Moves the start and end date boxes by a day or a month. AdjustDates picks the step. StepDay
 * parses one box in the state's date order, moves it one calendar day with NeighbourDay and writes
 * it back in the state's format. StepMonth sets both boxes to the first and last day of the month
 * next to the start date's month. Each returns an empty text on success or a message; a box that
 * does not parse keeps its text.
 */
#include "app/date_navigation.h"

#include "astro/time_conversions.h"

namespace quenfar {
namespace {

// The calendar day before or after a date (days = -1 or +1).
CalendarDate NeighbourDay(CalendarDate d, int days) {
  if (days > 0) {
    // Going forward past the month's last day rolls to day 1 of the next month, and past December
    // to January of the next year: 2023-12-31 gives 2024-01-01.
    if (++d.day > DaysInMonth(static_cast<int16_t>(d.year), static_cast<int16_t>(d.month))) {
      d.day = 1;
      if (++d.month > 12) {
        d.month = 1;
        ++d.year;
      }
    }
  } else if (--d.day < 1) {
    // Going back from day 1 lands on the last day of the previous month: 2024-01-01 gives
    // 2023-12-31.
    if (--d.month < 1) {
      d.month = 12;
      --d.year;
    }
    d.day = DaysInMonth(static_cast<int16_t>(d.year), static_cast<int16_t>(d.month));
  }
  return d;
}

std::string NotADate(const Quenfar& q, const char* what, const std::string& text) {
  const std::string missing = NoSuchDateMessage(q, what, text);
  if (!missing.empty()) return missing + " The dates were left as they were.";
  return std::string("The ") + what + " \"" + text + "\" is not a date: type it as " + DateOrderName(q) +
         ". The dates were left as they were.";
}

std::string StepDay(Quenfar& q, std::string& box, const char* what, int days) {
  const auto d = ParseDateText(q, box);
  if (!d) return NotADate(q, what, box);
  box = FormatDateByMode(q, NeighbourDay(*d, days));
  return std::string();
}

std::string StepMonth(Quenfar& q, int months) {
  const auto d = ParseDateText(q, q.txtStartdate);
  if (!d) return NotADate(q, "start date", q.txtStartdate);
  // The wrap below handles a step of one month only. The start's day is dropped, so a start of
  // 2024-03-15 with +1 gives 2024-04-01 to 2024-04-30.
  int month = d->month + months, year = d->year;
  if (month > 12) {
    month = 1;
    ++year;
  } else if (month < 1) {
    month = 12;
    --year;
  }
  const int last = DaysInMonth(static_cast<int16_t>(year), static_cast<int16_t>(month));
  q.txtStartdate = FormatDateByMode(q, CalendarDate{year, month, 1});
  q.txtEndDate = FormatDateByMode(q, CalendarDate{year, month, last});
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
  return std::string();
}

}  // namespace quenfar
