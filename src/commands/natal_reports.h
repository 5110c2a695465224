// The natal reports: the positions of every body at the natal moment, as the
// natal window and quenfar-cli's natal commands show them.
#pragma once

#include "base/run_control.h"
#include "commands/command_result.h"
#include "commands/request.h"
#include "output/natal_positions.h"

namespace quenfar {

// Longitude and longitude speed of bodies 0..38 at the natal moment into
// out.natalLongitudes / out.natalSpeeds (heliocentric when the P2 "Helio"
// box is ticked), degrees and degrees per day. A body the library cannot
// compute keeps 0 and is not noted: its users check it.
void Get_Natal_Planets_Longitude(const Request& r, Result& out);
// Declination (or latitude, with "Use latitudes") of bodies 0..38 at the
// natal moment into out.natalDeclinations, degrees, in the P2 set's frame.
void Get_Natal_Planets_Decl_Lat(const Request& r, Result& out);

// The natal arrays of a result and the bodies it notes as not computed; the
// layout of the request's P2 set.
NatalPositions NatalPositionsOf(const Result& out);
NatalReportLayout NatalReportLayoutOf(const Request& r);

// The report commands: the report as the result's text. Bodies the report
// would show but the library cannot compute are noted in the result and
// left out of the text.
Result NatalLongitudeCommand(const Request& r, const RunControl& control);
Result NatalDeclLatCommand(const Request& r, const RunControl& control);

}  // namespace quenfar
