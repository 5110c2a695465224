// The declination commands of the main window: each takes its request and
// gives its result.
#pragma once

#include "base/run_control.h"
#include "commands/command_result.h"
#include "commands/request.h"

namespace quenfar {

Result cmdAspectarian_Declination_Click(const Request& r, const RunControl& control);  // "4 - Calc declination aspectarian"
Result cmdCalcDeclinations_ZV_Click(const Request& r, const RunControl& control);      // "2 - Calc declinations - ZV"
Result cmdDecl_Zero_Cross_Click(const Request& r, const RunControl& control);          // "5- Calc declination zero cross"
Result cmdMaxDecl_Click(const Request& r, const RunControl& control);                  // "6 - Calc max declination"
Result cmdDecl_30_Click(const Request& r, const RunControl& control);                  // "7 - 30 - current Decl (mirror)"
Result cmd_buttons_1_and_4_Click(const Request& r, const RunControl& control);         // "Buttons #1 and #4 together"

}  // namespace quenfar
