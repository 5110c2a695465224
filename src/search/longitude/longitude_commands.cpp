/*
 * Each longitude command handler here ignores its Quenfar argument and returns whatever
 * NotBuiltYet gives for its own label text, so the handlers differ only in that label.
 */
#include "search/longitude/longitude_commands.h"

#include "app/not_built_yet.h"

namespace quenfar {

CommandOutcome cmdAspectarian_Click(Quenfar&) { return NotBuiltYet("1 - Calc longitude aspectarian"); }
CommandOutcome cmdAspectarian_start_and_end_Click(Quenfar&) {
  return NotBuiltYet("8 - Calc longitude aspectarian with start and end date influences");
}
CommandOutcome cmdCalcAspects_QK_Click(Quenfar&) { return NotBuiltYet("1 - Calc aspects - QK"); }
CommandOutcome cmdLongitudeIngresses_Click(Quenfar&) { return NotBuiltYet("2 - Calc longitude ingresses"); }
CommandOutcome cmdCalcIngresses_ZV_Click(Quenfar&) { return NotBuiltYet("3 - Calc ingresses - ZV"); }
// This label names a transit to a zodiac degree, measured in longitude only.
CommandOutcome cmdCalculate_T_to_Point_Click(Quenfar&) {
  return NotBuiltYet("Calculate transit to a Zodiac degree (longitude only)");
}
CommandOutcome cmdCalcAspects_ZV_Click(Quenfar&) { return NotBuiltYet("1 - Calc aspects - ZV"); }

}  // namespace quenfar
