// The natal moment and the natal reports, read from the form: the entry
// points of the natal window and of quenfar-cli's natal commands.
#pragma once

#include <optional>
#include <string>

#include "base/quenfar_state.h"
#include "output/natal_positions.h"

namespace quenfar {

// Reads the natal date and time boxes into q.natalDateText, q.natalHours and
// q.natalJd (UT; the natal time is taken as UT). False when the natal date
// is not a date.
bool PrepareNatalMoment(Quenfar& q);

// Longitude and longitude speed of bodies 0..38 at q.natalJd into
// q.natalLongitudes / q.natalSpeeds (heliocentric when the P2 "Helio" box is
// ticked), degrees and degrees per day. A body the library cannot compute
// keeps 0 and is not noted in q.unavailableBodies: its users check it.
void Get_Natal_Planets_Longitude(Quenfar& q);
// Declination (or latitude, with "Use latitudes") of bodies 0..38 at
// q.natalJd into q.natalDeclinations, degrees, in the P2 set's frame.
void Get_Natal_Planets_Decl_Lat(Quenfar& q);

// The natal arrays of the form and the bodies it notes as not computed; the
// layout of its P2 set.
NatalPositions NatalPositionsOf(const Quenfar& q);
NatalReportLayout NatalReportLayoutOf(const Quenfar& q);

// The whole report commands without their window: nothing when the natal
// date is not a date. Bodies the report would show but the library cannot
// compute are noted in q.unavailableBodies and left out of the text.
std::optional<std::string> RunNatalLongitudeReport(Quenfar& q);
std::optional<std::string> RunNatalDeclLatReport(Quenfar& q);

}  // namespace quenfar
