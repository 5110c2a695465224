// The inputs of a search, taken from the form as the command has set it up:
// the one place where a search's dates, time zone, bodies, slots and options
// are read from the boxes.
#pragma once

#include "base/quenfar_state.h"
#include "search/common/search_inputs.h"

namespace quenfar {

// The dates must read (the command checks them first); the natal positions
// are computed when the P2 side is natal.
SearchInputs ReadSearchInputs(const Quenfar& q);

}  // namespace quenfar
