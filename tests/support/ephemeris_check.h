// Independent positions for checking found events: straight library calls at
// a Julian day (UT), not through the program's procedures. Bodies are asked
// at jd + delta T, the way the program is meant to ask them; the chart angles
// come from the library's house computation.
#pragma once

#include <cstdint>
#include <string>

namespace quenfar::testing {

// How a set sees a body: from the Sun or the Earth, tropical or sidereal
// (Lahiri).
struct Frame {
  bool helio = false;
  bool sidereal = false;
};

struct LibraryPosition {
  double longitude = 0, latitude = 0;           // ecliptic, degrees
  double speed = 0, latitudeSpeed = 0;          // degrees per day
  double declination = 0, declinationSpeed = 0;  // equatorial, degrees and degrees per day
  bool ok = true;                                // false: the library could not compute it
  std::string error;                             // then its text

  // The declination, or the ecliptic latitude with "Use latitudes", and its speed.
  double Declination(bool latitudes) const { return latitudes ? latitude : declination; }
  double DeclinationSpeed(bool latitudes) const { return latitudes ? latitudeSpeed : declinationSpeed; }
};

// A library body number (10000 + n for minor planet n).
LibraryPosition LibraryPositionAt(double jdUt, int32_t number, Frame frame = {});

// A fixed star by its catalogue name (any case).
LibraryPosition LibraryStarAt(const std::string& name, double jdUt, Frame frame = {});

// A place on Earth: longitude east and latitude north, degrees.
struct Place {
  double longitude = 0, latitude = 0;
};
// The place file beside the test executables, read here without the program.
Place ShippedPlace();

// The Ascendant (37) or the Midheaven (38) at a place: the ecliptic
// longitude and its speed from swe_houses_ex2 (Placidus), the declination of
// that longitude with the true obliquity of date, and its speed by the chain
// rule. No heliocentric position (ok false).
LibraryPosition LibraryAngleAt(double jdUt, int16_t angle, Place place, Frame frame = {});

// Any body index 0..38 as the shipped catalogue files define it: 0..20 the
// library's own bodies, 21..36 by the shipped asteroid file (read here), 37
// and 38 at the shipped place.
LibraryPosition LibraryBodyAt(int16_t body, double jdUt, Frame frame = {});

// Local date and time of a moment (UT) in a time zone (hours west), as event
// times are written (to the nearest second, a fraction above one half
// counting as a whole second), from the library's calendar: "yyyy-mm-dd hh:mm:ss", and
// "mm/dd/yyyy hh:mm:ss" as the listings write it in month/day/year order.
std::string LibraryIsoLocalTime(double jdUt, double timeZone);
std::string LibraryMonthDayYearLocalTime(double jdUt, double timeZone);

// Angular distance of two longitudes in 0..180 degrees.
double AngularDistance(double a, double b);

// Distance of a pair's angular distance from an aspect angle, degrees.
double AspectError(double lon1, double lon2, double angle);

// One second in days.
inline constexpr double kSecond = 1.0 / 86400.0;

// What one second of a relative motion (degrees per day) moves, with a
// little room for rounding.
double OneSecondOf(double relativeSpeed);

}  // namespace quenfar::testing
