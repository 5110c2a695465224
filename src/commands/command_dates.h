// The checks of the texts a command reads: a time zone, a number too large,
// a text its box would not take.
#pragma once

#include <string>

#include "app/input_filters.h"

namespace quenfar {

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

// "" when text (blanks around it aside) holds only characters a box with
// this filter takes when they are typed; else a message that names the
// input ("time zone") and the text.
std::string BoxTextProblem(const char* what, const std::string& text, InputFilter filter);

}  // namespace quenfar
