// How fast a body can move in longitude: an upper bound of its speed
// (degrees per day) over the whole range the library's files cover, for the
// searches that may pass over days no crossing can fall in.
#pragma once

#include <cstdint>

#include "astro/ephemeris.h"

namespace quenfar {

// The bound for a body index in a frame (tropical or sidereal), by what the
// library is asked for it; 0 when none is known (the chart angles, minor
// planets, bodies without a position in that frame): then no day may be
// passed over.
double LongitudeSpeedBound(const EphemerisSettings& settings, int16_t body, bool helio);

// +1 for a body whose longitude in the frame only ever grows (the Sun and
// the Moon, the mean apogee, every heliocentric body), -1 for one whose
// longitude only ever falls (the mean node), 0 for one that turns (or is not known).
int OneWayMotion(const EphemerisSettings& settings, int16_t body, bool helio);

// Whole days within which a body's geocentric longitude turns at most once
// (a bound below its shortest retrograde or direct spell); 0 when none is
// known (the nodes and the osculating apogee, which waver, fixed stars,
// minor planets outside the table): then every day must be looked at.
int StationGapBound(const EphemerisSettings& settings, int16_t body);

}  // namespace quenfar
