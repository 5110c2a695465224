// The checks a request must pass before its command runs: dates, times, the
// time zone and the aspect angles must be ones the program can use, and a
// search must have something to look for in a range the ephemeris files
// cover. Otherwise the command stops with a message naming the input, before
// anything is computed, changed or written (the results and data files of
// the run before stay).
#pragma once

#include <string>

#include "commands/commands.h"
#include "commands/request.h"

namespace quenfar {

// Empty when the start and end dates (and the natal date and natal time
// when asked) read, the time zone is one the program takes (a number of
// hours within +-24 or a zone's name: commands/input_checks.h), the local
// times the search can reach (0 h UT of the start date to two days after
// the end date, in the time zone) lie in the years 1 to 9999, every ticked
// longitude aspect slot has a finite angle, and with the custom slot ticked
// its angle and its code are texts their boxes take; else the message for
// the first input that is not so.
std::string DatesProblem(const Request& r, bool withNatal);

// "" when the natal time is one the program takes (hours.minutes from 0.00
// to 23.59, CheckTextInput); else the message.
std::string NatalTimeProblem(const Request& r);

// The first of these that refuses the command, or "": for a natal report its
// natal time and date, for a search its dates, zone and angles, its zodiac
// degree when it reads one, an end date not before the start, something to
// look for (a tick in each set and slot it needs) and a range the ephemeris
// files give, partly or at all (the searches of the "More searches" menu,
// which choose their bodies, the range alone).
std::string RefusalOf(const Request& r, const CommandInfo& command);

}  // namespace quenfar
