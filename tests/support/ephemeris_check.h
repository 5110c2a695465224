// Independent positions for checking found events: straight library calls at
// a Julian day (UT), not through the program's procedures.
#pragma once

#include <cstdint>

namespace quenfar::testing {

struct LibraryPosition {
  double longitude = 0, latitude = 0, speed = 0;   // ecliptic, degrees, degrees/day
  double declination = 0, declinationSpeed = 0;    // equatorial
};

// Geocentric (or heliocentric) tropical position of a library body number.
LibraryPosition LibraryPositionAt(double jdUt, int32_t body, bool helio = false);

// Angular distance of two longitudes in 0..180 degrees.
double AngularDistance(double a, double b);

// Distance of a pair's angular distance from an aspect angle, and the rate
// (degrees per day) at which that distance changes.
double AspectError(double lon1, double lon2, double angle);

}  // namespace quenfar::testing
