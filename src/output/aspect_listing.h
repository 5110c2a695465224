// The aspect listing of the event table in the results box txtResults(pairMode):
// the standard layout, with the Velmira columns (F8), or the Dorsek layout (F9).
#pragma once

#include "base/quenfar_state.h"

namespace quenfar {

// Replaces the text of txtResults(pairMode) with the listing of rows 1..eventRowCount.
void Display_Aspects(Quenfar& q);
void Display_Aspects_Dorsek(Quenfar& q);

}  // namespace quenfar
