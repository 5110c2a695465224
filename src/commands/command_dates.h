// The check every search command makes before it runs: dates, times, the
// time zone and the aspect angles must be ones the program can use, or the
// command stops with a message naming the input, before anything is changed
// or written (the results and data files of the run before stay).
#pragma once

#include <string>

#include "app/input_filters.h"
#include "base/quenfar_state.h"

namespace quenfar {

// Empty when the start and end dates (and the natal date and natal time
// when asked) read, the time zone is a number of hours within +-24, the
// local times the search can reach (0 h UT of the start date to two days
// after the end date, in the time zone) lie in the years 1 to 9999, and
// every ticked longitude aspect slot has a finite angle; else the message
// for the first input that is not so.
std::string CheckCommandDates(const Quenfar& q, bool withNatal);

// "" when a time zone text reads (hours, or a zone the database has), else
// why not: a name not in the database with the nearest names, or a system
// without the database.
std::string TimeZoneProblem(const std::string& text);

// "" when a time zone text is one the program takes, else why not: a text
// its box does not take (hours with letters, "+8"), a number too large, or
// TimeZoneProblem. `what` names the text in the message ("time zone").
std::string TimeZoneTextProblem(const char* what, const std::string& text);

// "" when a text's leading number fits a double; else "The WHAT "TEXT" is
// too large for a number." (Val would read it as 0).
std::string NumberTooLarge(const char* what, const std::string& text);

// "" when the natal time box holds a text the window's box takes and its
// number fits a double; else the message.
std::string CheckNatalTimeText(const Quenfar& q);

// "" when text (blanks around it aside) holds only characters a box with
// this filter takes when they are typed; else a message that names the
// input ("time zone") and the text.
std::string BoxTextProblem(const char* what, const std::string& text, InputFilter filter);

}  // namespace quenfar
