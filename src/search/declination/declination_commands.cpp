/*
 * Each of the six handlers ignores its Quenfar argument and returns whatever NotBuiltYet gives for
 * the handler's own label. No handler here does any other work.
 */
#include "search/declination/declination_commands.h"

#include "app/not_built_yet.h"

namespace quenfar {

CommandOutcome cmdAspectarian_Declination_Click(Quenfar&) { return NotBuiltYet("4 - Calc declination aspectarian"); }
CommandOutcome cmdCalcDeclinations_ZV_Click(Quenfar&) { return NotBuiltYet("2 - Calc declinations - ZV"); }
CommandOutcome cmdDecl_Zero_Cross_Click(Quenfar&) { return NotBuiltYet("5- Calc declination zero cross"); }
CommandOutcome cmdMaxDecl_Click(Quenfar&) { return NotBuiltYet("6 - Calc max declination"); }
CommandOutcome cmdDecl_30_Click(Quenfar&) { return NotBuiltYet("7 - 30 - current Decl (mirror)"); }
CommandOutcome cmd_buttons_1_and_4_Click(Quenfar&) { return NotBuiltYet("Buttons #1 and #4 together"); }

}  // namespace quenfar
