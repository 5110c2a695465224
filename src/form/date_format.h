// The date format mode: the order of day, month and year in every date text
// the program writes and reads (0 month/day/year, 1 day/month/year,
// 2 year/month/day), taken from the locale's short-date order and overridden
// by the two date-format boxes.
#pragma once

#include <string>

#include "form/quenfar_state.h"

namespace quenfar {

// Mode and separator of a short-date pattern such as "%m/%d/%y" or "%d.%m.%Y".
void DateOrderFromPattern(const std::string& pattern, int16_t& mode, char& separator);

// Sets q.dateFormatMode and q.dateSeparator from the locale (LC_TIME), then
// mode 1 when "Use dd/mm/yyyy date formatting" is ticked and mode 2 when
// "Use yyyy-mm-dd date formatting" is ticked.
void DetectDateFormat(Quenfar& q);

// The two boxes exclude each other: ticking one clears the other.
void SetDdmmyyyyBox(Quenfar& q, CheckValue value);
void SetYyyymmddBox(Quenfar& q, CheckValue value);

// A click on one of the two boxes: sets it (clearing the other when it is
// ticked), takes the mode the boxes now select (else the locale's) at once,
// and rewrites the start, end and natal dates from the old order into the new
// one. A date box whose text is no date in the old order is left as it is.
void ClickDateFormatBox(Quenfar& q, bool yyyymmddBox, CheckValue value);

// Dates in the settings files ("Quenfar.ini", .opt, .dat) read the same in
// every language: a box's date is kept as ISO 8601 "yyyy-mm-dd". A box text
// that is no date in the current order is kept as it stands.
std::string DateTextForFile(const Quenfar& q, const std::string& boxText);
// A date read from such a file, for its box: an ISO 8601 date (year first)
// in the current order; any other text as it stands, read in the current
// order like a file written before the dates were kept as ISO 8601.
std::string DateTextFromFile(const Quenfar& q, const std::string& fileText);

}  // namespace quenfar
