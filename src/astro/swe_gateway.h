// The one place through which the program calls the Swiss Ephemeris library.
// Every position, house, time and name the program takes from the library
// passes here, so that caching or a call count can be added without touching
// the procedures above it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace quenfar::swe {

// Library flags the program passes.
constexpr int32_t kSwiEph = 2;         // SEFLG_SWIEPH
constexpr int32_t kHelio = 8;          // SEFLG_HELCTR
constexpr int32_t kSpeed = 256;        // SEFLG_SPEED
constexpr int32_t kEquatorial = 2048;  // SEFLG_EQUATORIAL
constexpr int32_t kSidereal = 65536;   // SEFLG_SIDEREAL
constexpr int32_t kAstOffset = 10000;  // SE_AST_OFFSET
constexpr int32_t kFixedStarFrom = 555551;  // library numbers from here on name fixed stars

// Six result elements as the library fills them (longitude or right
// ascension, latitude or declination, distance, and their speeds per day).
using Result = std::array<double, 6>;

struct CallOutcome {
  bool ok = true;         // false when the library reported an error
  std::string error;      // the library's text when !ok
};

// Directory list the library searches for its data files (":"-separated).
void SetEphePath(const std::string& path);

// Delta T in days for a Julian day in UT.
double DeltaT(double jdUt);

// Lahiri sidereal mode (SE_SIDM_LAHIRI, reference epoch 0, ayanamsha 0).
void SetSiderealLahiri();

// Body position at a Julian day in Ephemeris Time.
CallOutcome Calc(double jdEt, int32_t body, int32_t flags, Result& out);

// Fixed-star position at a Julian day in Ephemeris Time; the name is the
// catalogue's (lower case is fine).
CallOutcome FixStar(const std::string& name, double jdEt, int32_t flags, Result& out);

// Ascendant (element 0) and Midheaven (element 1) for a place, Placidus cusps.
void HouseAngles(double jdUt, int32_t flags, double latitude, double longitude,
                 double& ascendant, double& midheaven);

// True obliquity of the ecliptic of date, degrees.
double TrueObliquity(double jdUt);

// Ecliptic longitude (latitude 0) to declination with the given obliquity.
double EclipticToDeclination(double longitude, double obliquity);

// Gregorian calendar date and decimal hour of a Julian day.
void RevJulGregorian(double jd, int& year, int& month, int& day, double& hour);

// The library's name of a body number.
std::string PlanetName(int32_t body);

// Number of library calls made since the program started (positions, houses,
// delta T and the rest), for the benchmarks.
uint64_t CallCount();

// Position and delta T questions answered from the recent results instead of
// the library (the same question always has the same answer).
uint64_t CacheHits();

}  // namespace quenfar::swe
