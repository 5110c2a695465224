// The single-body declination scans of the P1 set: zero crossings (the
// declination changes sign: "N to S", "S to N") and extremes (the
// declination speed changes sign: "max N", "max S"), with their short listings.
#pragma once

#include "base/quenfar_state.h"

namespace quenfar {

// Every zero crossing (extreme) of the ticked P1 bodies' declinations
// between the start and end dates, each at the last whole second before the
// change: one event-table row and one data-output row per event, sorted and
// listed. Returns at once, changing only the custom caption and the date
// texts, when a date text does not read.
void Start_Calcs_Decl_Zero_Cross(Quenfar& q);
void Start_Calcs_Max_Decl(Quenfar& q);

// One line per event: the P1 caption, the time and " = " with the label;
// into txtResults(pairMode).
void Display_Aspects_Decl_Zero_Cross(Quenfar& q);
void Display_Aspects_Max_Decl(Quenfar& q);

}  // namespace quenfar
