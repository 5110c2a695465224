// The station command buttons.
#pragma once

#include "commands/command_outcome.h"
#include "base/quenfar_state.h"

namespace quenfar {

CommandOutcome cmdChangeDirection_Click(Quenfar& q);  // "3 - Calc longitude dir. change"
CommandOutcome cmdCalcStations_Click(Quenfar& q);     // "2 - Calc stations - QK"
CommandOutcome cmdCalcStations_ZV_Click(Quenfar& q);  // "4 - Calc stations - ZV"

}  // namespace quenfar
