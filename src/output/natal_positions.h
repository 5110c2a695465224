// Positions of every body at the natal moment, and the two natal reports
// (longitude; declination or latitude) shown in the natal window.
#pragma once

#include <optional>
#include <string>

#include "app/quenfar_state.h"

namespace quenfar {

// Reads the natal date and time boxes into q.natalDateText, q.natalHours and
// q.natalJd (UT; the natal time is taken as UT). False when the natal date
// is not a date.
bool PrepareNatalMoment(Quenfar& q);

// Longitude and longitude speed of bodies 0..38 at q.natalJd into
// q.natalLongitudes / q.natalSpeeds (heliocentric when the P2 "Helio" box is ticked).
void Get_Natal_Planets_Longitude(Quenfar& q);
// Declination (or latitude, with "Use latitudes") of bodies 0..38 at
// q.natalJd into q.natalDeclinations, in the P2 set's frame.
void Get_Natal_Planets_Decl_Lat(Quenfar& q);

// "29 VIR 19m 52s": degrees in sign, sign code, minutes, rounded seconds.
std::string PrintSignDataSeconds(double longitude);
// "23 N 26": whole degrees, hemisphere, rounded minutes.
std::string PrintDecl_Lat(double declLat);

// Report texts from the natal arrays (bodies the library could not compute
// are left out).
std::string NatalLongitudeReportText(const Quenfar& q);
std::string NatalDeclLatReportText(const Quenfar& q);

// The whole report commands without their window: nothing when the natal
// date is not a date.
std::optional<std::string> RunNatalLongitudeReport(Quenfar& q);
std::optional<std::string> RunNatalDeclLatReport(Quenfar& q);

}  // namespace quenfar
