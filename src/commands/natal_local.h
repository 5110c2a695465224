// The natal moment from a local birth time: a date and clock time as a birth
// record gives them, in a zone of the time zone database (or hours west),
// turned into the UT date and h.mm time the natal boxes hold.
#pragma once

#include <string>
#include <string_view>

#include "base/date_style.h"

namespace quenfar {

struct NatalFromLocal {
  std::string problem;    // why the local time cannot be read; empty when it was
  std::string natalDate;  // the UT date for the natal date box, in the date order in use
  std::string natalTime;  // the UT time for the natal time box, h.mm
  std::string said;       // the conversion, with the offset it used
  std::string warning;    // the local time was repeated or skipped by the clocks; empty otherwise
};

// Reads a local date (in the date order in use, or yyyy-mm-dd), a clock time
// "hh:mm" or "hh:mm:ss" (0:00 to 23:59:59) and a time zone text (a zone's
// name or hours west), and gives the UT moment to the minute. A time read
// twice (clocks going back) is taken at its first reading, with the offset
// before the change; a time the clocks skipped is read with the offset before
// the change too (02:30 becomes 03:30 of the new time); both are warned of.
// A clock time followed by more is refused naming what follows: an offset
// such as "+02:00" is the zone's to give.
NatalFromLocal ConvertNatalFromLocal(const DateStyle& style, std::string_view dateText, std::string_view timeText,
                                     std::string_view zoneText);

// The same for a local birth time as one text, "DATE hh:mm": the date (no
// blanks in it), then after blanks the clock time.
NatalFromLocal ConvertNatalFromLocalText(const DateStyle& style, std::string_view text, std::string_view zoneText);

}  // namespace quenfar
