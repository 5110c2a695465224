// The longitude command buttons: aspects (with and without influence
// windows, QK, ZV), ingresses (plain and ZV) and transits to a zodiac degree.
// Each searches first and writes its files only when every search has run to
// its end: a cancelled command writes nothing.
#pragma once

#include "base/quenfar_state.h"
#include "commands/command_outcome.h"

namespace quenfar {

CommandOutcome cmdAspectarian_Click(Quenfar& q);                 // "1 - Calc longitude aspectarian"
CommandOutcome cmdAspectarian_start_and_end_Click(Quenfar& q);   // "8 - ... start and end date influences"
CommandOutcome cmdCalcAspects_QK_Click(Quenfar& q);              // "1 - Calc aspects - QK"
CommandOutcome cmdLongitudeIngresses_Click(Quenfar& q);          // "2 - Calc longitude ingresses"
CommandOutcome cmdCalcIngresses_ZV_Click(Quenfar& q);            // "3 - Calc ingresses - ZV"
CommandOutcome cmdCalculate_T_to_Point_Click(Quenfar& q);        // "Calculate transit to a Zodiac degree ..."
CommandOutcome cmdCalcAspects_ZV_Click(Quenfar& q);              // "1 - Calc aspects - ZV"

// The two halves of button 1, for "Buttons #1 and #4 together": its searches
// (false when cancelled) and its files.
bool SearchLongitudeAspectarian(Quenfar& q, CommandOutcome& o);
void WriteLongitudeAspectarianFiles(Quenfar& q, CommandOutcome& o);

}  // namespace quenfar
