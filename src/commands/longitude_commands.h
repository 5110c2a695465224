// The longitude commands of the main window: each takes its request and
// gives its result (runs, listing, data files).
#pragma once

#include <string>

#include "base/run_control.h"
#include "commands/command_result.h"
#include "commands/request.h"

namespace quenfar {

Result cmdAspectarian_Click(const Request& r, const RunControl& control);                // "1 - Calc longitude aspectarian"
Result cmdAspectarian_start_and_end_Click(const Request& r, const RunControl& control);  // "8 - ... start and end date influences"
Result cmdCalcAspects_QK_Click(const Request& r, const RunControl& control);             // "1 - Calc aspects - QK"
Result cmdLongitudeIngresses_Click(const Request& r, const RunControl& control);         // "2 - Calc longitude ingresses"
Result cmdCalcIngresses_ZV_Click(const Request& r, const RunControl& control);           // "3 - Calc ingresses - ZV"
Result cmdCalculate_T_to_Point_Click(const Request& r, const RunControl& control);       // "Calculate transit to a Zodiac degree ..."
Result cmdCalcAspects_ZV_Click(const Request& r, const RunControl& control);             // "1 - Calc aspects - ZV"

// What the ingress commands search with: the slots whose angles are
// multiples of 30 ticked and no other, against 0 degrees.
void ForIngresses(Request& r);

// Button 1's searches (for buttons 1 and 4 together): the listing, or
// nothing when cancelled; and its data files.
std::optional<ShownListing> SearchLongitudeAspectarian(const Request& r, const RunControl& control, Result& out);
void WriteLongitudeAspectarianFiles(const Request& r, const RunControl& control, Result& out);

}  // namespace quenfar
