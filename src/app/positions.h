// The position procedures over the window's state, for the natal reports
// and for single questions: each takes a Julian day in UT and a body index,
// returns degrees, and leaves the matching speed (degrees per day) in
// q.bodySpeed. A body the library cannot compute gives 0 and is noted in
// q.unavailableBodies. The searches ask an Ephemeris of their own instead.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "astro/ephemeris.h"
#include "astro/time_zone.h"
#include "base/quenfar_state.h"

namespace quenfar {

// Geocentric ecliptic longitude; speed: longitude speed. The Ascendant and
// the Midheaven give their longitude with speed 0.
double Get_1_Planet_geo(Quenfar& q, double jd, int16_t body);
// Heliocentric ecliptic longitude; speed: longitude speed. The angles have
// no heliocentric position: 0, and they are noted as not computable.
double Get_1_Planet_helio(Quenfar& q, double jd, int16_t body);
// Geocentric declination (ecliptic latitude with "Use latitudes"); speed: its
// speed. The angles always give their declination, and as speed the change
// of declination over one second around jd.
double Get_1_Planet_decl(Quenfar& q, double jd, int16_t body);
// Heliocentric declination (ecliptic latitude with "Use latitudes"). 0 for
// the angles, noted as not computable.
double Get_1_Planet_latitude(Quenfar& q, double jd, int16_t body);
// Selector 0: Get_1_Planet_decl, 1: Get_1_Planet_latitude, anything else: 0
// with q.bodySpeed left as it was.
double Get_correct_planet_calculation(Quenfar& q, double jd, int16_t body, int16_t selector);

// Ascendant and Midheaven at the place of the place file, each as (ecliptic
// longitude, declination) in degrees in q.ascendantValues /
// q.midheavenValues, at jd (UT). A place file that cannot be read, or whose
// latitude is beyond +-90, notes the angle as not computable (it is then
// taken at 0 N 0 E).
void AscendantAt(Quenfar& q, double jd);
void MidheavenAt(Quenfar& q, double jd);

// Whether a body can be computed at jd (UT) in the given frame (heliocentric
// or geocentric); when it cannot, the reason is noted in q.unavailableBodies.
// The angles are computable geocentrically only, and only with a readable
// place file.
bool BodyComputable(Quenfar& q, double jd, int16_t body, bool helio);

// One line per reason in the notes, naming every body it left out: the
// caption and the reason.
std::string UnavailableBodiesMessage(const BodyNotes& notes, const std::array<std::string, kBodyCount>& captions);

// A noted reason of a body the library stopped giving part-way through the
// range ends so, after " (from DATE TIME on".
inline constexpr std::string_view kPartWayNote = "; what was found before it is listed)";

// The note of a body the library stopped giving at jd (UT) part-way through
// the range, with the library's reason: the reason, the moment in the run's
// time zone and date order, and kPartWayNote.
std::string PartWayReason(const DateStyle& dates, const TimeZone& zone, const std::string& reason, double jd);

// Whether the last command's notes hold a failure of the library on a file
// that is there, or a body it stopped giving part-way through the range:
// the run then failed (a body whose file is simply not installed is a note).
bool LibraryFailedInRange(const BodyNotes& notes);

}  // namespace quenfar
