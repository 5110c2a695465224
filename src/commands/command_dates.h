// The date check every search command makes before it runs: a start, end or
// natal date that does not read as a date stops the command with a message
// naming it, before anything is changed or written.
#pragma once

#include <string>

#include "base/quenfar_state.h"

namespace quenfar {

// Empty when the start and end dates (and the natal date when asked) read
// as dates in the current order; else the message.
std::string CheckCommandDates(const Quenfar& q, bool withNatal);

}  // namespace quenfar
