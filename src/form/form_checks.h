// The checks a command's form must pass before the command runs: dates,
// times, the time zone and the aspect angles must be ones the program can
// use, and a search must have something to look for in a range the
// ephemeris files cover. Otherwise the command stops with a message naming
// the input, before anything is computed, changed or written (the results
// and data files of the run before stay).
#pragma once

#include <string>

#include "form/quenfar_state.h"
#include "commands/commands.h"

namespace quenfar {

// Empty when the start and end dates (and the natal date and natal time
// when asked) read, the time zone is a number of hours within +-24, the
// local times the search can reach (0 h UT of the start date to two days
// after the end date, in the time zone) lie in the years 1 to 9999, and
// every ticked longitude aspect slot has a finite angle; else the message
// for the first input that is not so.
std::string CheckCommandDates(const Quenfar& q, bool withNatal);

// "" when the natal time box holds a text the window's box takes and its
// number fits a double; else the message.
std::string CheckNatalTimeText(const Quenfar& q);

// The message that refuses a search with nothing to look for, or "".
std::string NothingToSearchFor(const Quenfar& q, const CommandInfo& command);

}  // namespace quenfar
