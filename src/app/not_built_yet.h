// Outcome of a command whose search is not part of the program yet.
#pragma once

#include "app/command_outcome.h"

namespace quenfar {

inline CommandOutcome NotBuiltYet(const char* caption) {
  CommandOutcome o;
  o.ok = false;
  o.error = std::string("\"") + caption + "\" is not available in this version yet.";
  return o;
}

}  // namespace quenfar
