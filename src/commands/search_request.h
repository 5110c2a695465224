// The inputs of one search of a command: its request, with the mode and the
// pair mode the command runs it in.
#pragma once

#include "commands/request.h"
#include "search/common/search_inputs.h"

namespace quenfar {

// The natal positions are computed when the P2 side is natal.
SearchInputs SearchInputsOf(const Request& r, CalcMode calcMode, int16_t pairMode);

}  // namespace quenfar
