// The position procedures: each takes an ephemeris, a Julian day in UT and
// a body index, and gives the body's position in degrees with the matching
// speed (degrees per day). A body the library cannot compute gives 0 and is
// noted in *notes with the library's reason, when notes is given. They are
// the library's answers as the searches get them from the same Ephemeris.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "astro/ephemeris.h"
#include "astro/time_zone.h"
#include "base/date_style.h"

namespace quenfar {

// Geocentric ecliptic longitude and its speed. The Ascendant and the
// Midheaven give their longitude with speed 0.
Position Get_1_Planet_geo(Ephemeris& ephemeris, double jd, int16_t body, BodyNotes* notes = nullptr);
// Heliocentric ecliptic longitude and its speed. The angles have no
// heliocentric position: 0, and they are noted as not computable.
Position Get_1_Planet_helio(Ephemeris& ephemeris, double jd, int16_t body, BodyNotes* notes = nullptr);
// Geocentric declination (ecliptic latitude with "Use latitudes") and its
// speed. The angles always give their declination, and as speed the change
// of declination over one second around jd.
Position Get_1_Planet_decl(Ephemeris& ephemeris, double jd, int16_t body, BodyNotes* notes = nullptr);
// Heliocentric declination (ecliptic latitude with "Use latitudes"). 0 for
// the angles, noted as not computable.
Position Get_1_Planet_latitude(Ephemeris& ephemeris, double jd, int16_t body, BodyNotes* notes = nullptr);
// Selector 0: Get_1_Planet_decl, 1: Get_1_Planet_latitude, anything else
// asks the library nothing and gives 0 with speed 0.
Position Get_correct_planet_calculation(Ephemeris& ephemeris, double jd, int16_t body, int16_t selector,
                                        BodyNotes* notes = nullptr);

// Ascendant and Midheaven at the place of the place file, each as (ecliptic
// longitude, declination) in degrees at jd (UT). A place file that cannot be
// read, or whose latitude is beyond +-90, notes the angle as not computable
// (it is then taken at 0 N 0 E).
std::pair<double, double> AscendantAt(Ephemeris& ephemeris, double jd, BodyNotes* notes = nullptr);
std::pair<double, double> MidheavenAt(Ephemeris& ephemeris, double jd, BodyNotes* notes = nullptr);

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
