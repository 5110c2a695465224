// The declination command buttons: parallels and contra-parallels (plain and
// ZV), zero crossings, extremes, the 30-degree mirror, and buttons 1 and 4
// together. Each searches first and writes its file only when every search
// has run to its end: a cancelled command writes nothing.
#pragma once

#include "base/quenfar_state.h"
#include "commands/command_outcome.h"

namespace quenfar {

CommandOutcome cmdAspectarian_Declination_Click(Quenfar& q);  // "4 - Calc declination aspectarian"
CommandOutcome cmdCalcDeclinations_ZV_Click(Quenfar& q);      // "2 - Calc declinations - ZV"
CommandOutcome cmdDecl_Zero_Cross_Click(Quenfar& q);          // "5- Calc declination zero cross"
CommandOutcome cmdMaxDecl_Click(Quenfar& q);                  // "6 - Calc max declination"
CommandOutcome cmdDecl_30_Click(Quenfar& q);                  // "7 - 30 - current Decl (mirror)"
CommandOutcome cmd_buttons_1_and_4_Click(Quenfar& q);         // "Buttons #1 and #4 together"

}  // namespace quenfar
