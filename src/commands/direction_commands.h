// The station commands: each takes its request and gives its result.
#pragma once

#include "base/run_control.h"
#include "commands/command_result.h"
#include "commands/request.h"

namespace quenfar {

Result cmdChangeDirection_Click(const Request& r, const RunControl& control);  // "3 - Calc longitude dir. change"
Result cmdCalcStations_Click(const Request& r, const RunControl& control);     // "2 - Calc stations - QK"
Result cmdCalcStations_ZV_Click(const Request& r, const RunControl& control);  // "4 - Calc stations - ZV"

}  // namespace quenfar
