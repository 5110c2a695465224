// The "Adjust Dates" menu: the start and end dates moved by one day (F1-F4)
// or set to the whole month before or after the start date's month (F5, F6).
#pragma once

#include <string>

#include "form/quenfar_state.h"

namespace quenfar {

enum class DateStep {
  kPreviousStartDate,  // F1: start date - 1 day
  kNextStartDate,      // F2: start date + 1 day
  kPreviousEndDate,    // F3: end date - 1 day
  kNextEndDate,        // F4: end date + 1 day
  kPreviousMonth,      // F5: the whole month before the start date's month
  kNextMonth,          // F6: the whole month after the start date's month
};

// Applies one step to q.txtStartdate / q.txtEndDate, writing the dates in the
// order of the date format mode. Returns "" or, when the box the step reads
// holds no date, a message naming it (the boxes are then left unchanged).
std::string AdjustDates(Quenfar& q, DateStep step);

}  // namespace quenfar
