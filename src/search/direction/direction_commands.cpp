/*
 * Command handlers for direction changes and stations; each of the three returns NotBuiltYet's
 * outcome for its own command label.
 */
#include "search/direction/direction_commands.h"

#include "app/not_built_yet.h"

namespace quenfar {

CommandOutcome cmdChangeDirection_Click(Quenfar&) { return NotBuiltYet("3 - Calc longitude dir. change"); }
CommandOutcome cmdCalcStations_Click(Quenfar&) { return NotBuiltYet("2 - Calc stations - QK"); }
CommandOutcome cmdCalcStations_ZV_Click(Quenfar&) { return NotBuiltYet("4 - Calc stations - ZV"); }

}  // namespace quenfar
