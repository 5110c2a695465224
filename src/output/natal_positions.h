// Positions of every body at the natal moment, and the two natal reports
// (longitude; declination or latitude) shown in the natal window.
#pragma once

#include <optional>
#include <string>

#include "base/quenfar_state.h"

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

// "29 VIR 19m 52s": degrees in sign, sign code, minutes, seconds rounded
// with halves to even; seconds (and then minutes) that round to 60 carry
// into the next minute (degree, sign).
std::string PrintSignDataSeconds(double longitude);
// "23 N 26": whole degrees, hemisphere, rounded minutes; minutes that round
// to 60 carry into the next degree.
std::string PrintDecl_Lat(double declLat);

// Report texts from the natal arrays (bodies the library could not compute
// are left out).
std::string NatalLongitudeReportText(const Quenfar& q);
std::string NatalDeclLatReportText(const Quenfar& q);

// The whole report commands without their window: nothing when the natal
// date is not a date. Bodies the report would show but the library cannot
// compute are noted in q.unavailableBodies and left out of the text.
std::optional<std::string> RunNatalLongitudeReport(Quenfar& q);
std::optional<std::string> RunNatalDeclLatReport(Quenfar& q);

}  // namespace quenfar
