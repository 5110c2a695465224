// The one place through which the program calls the Swiss Ephemeris library.
// Every position, house, time and name the program takes from the library
// passes here.
//
// The library keeps its settings and its open files per thread. The program's
// settings (the ephemeris path, the sidereal mode) are set here once, before
// any search starts its workers; each thread applies them itself before its
// first call after they changed, so every thread computes with the same ones.
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "astro/ephemeris_path.h"

namespace quenfar::swe {

// Library flags the program passes.
constexpr int32_t kSwiEph = 2;         // SEFLG_SWIEPH
constexpr int32_t kHelio = 8;          // SEFLG_HELCTR
constexpr int32_t kNoNutation = 64;    // SEFLG_NONUT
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

// Directory list the library searches for its data files (":"-separated),
// for every thread from its next call on. The folders are checked first
// (CheckEphemerisPath, with the environment's SE_EPHE_PATH, which the
// library prefers): one that holds an ephemeris file that is no regular
// file, such as a named pipe, is left out. Returns a message for each
// folder left out.
std::vector<std::string> SetEphePath(const std::string& path);

// The folders the library searches, as last set.
CheckedEphemerisPath EphePathInUse();

// Lahiri sidereal mode (SE_SIDM_LAHIRI, reference epoch 0, ayanamsha 0) for
// every thread; positions are sidereal only when asked with kSidereal.
void SetSiderealLahiri();

// Closes this thread's library and forgets all it read and computed, so that
// its next answers do not depend on what it was asked before. The library
// keeps the last segment of each body's ephemeris file it read, and a
// position in a segment read right after the one before can differ in its
// last digits from the same position read afresh (about 1e-8 degrees for
// Jupiter): every unit of a search's work starts here, so that what it
// finds is a function of the question alone, not of which thread took which
// unit before. Costs a reopening of the files at the next call; nothing
// when the thread has not asked the library anything since.
void FreshStart();

// Delta T in days for a Julian day in UT.
double DeltaT(double jdUt);

// Body position at a Julian day in Ephemeris Time.
CallOutcome Calc(double jdEt, int32_t body, int32_t flags, Result& out);

// What the library could not open when it gave positions from its built-in
// analytical ephemeris instead of its files (the flags it returned lack
// SEFLG_SWIEPH; its times are then a second or two off), since the last
// call, on any thread: the file names its message gives ("sepl_18.se1"),
// or its whole message where it names none. Taking them forgets them.
std::set<std::string> TakeFallbacks();

// Fixed-star position at a Julian day in Ephemeris Time; the name is the
// catalogue's (lower case is fine).
CallOutcome FixStar(const std::string& name, double jdEt, int32_t flags, Result& out);

// Ascendant and Midheaven (degrees) for a place (latitude north, longitude
// east, degrees) at a Julian day in UT, Placidus cusps.
void HouseAngles(double jdUt, int32_t flags, double latitude, double longitude,
                 double& ascendant, double& midheaven);

// True obliquity of the ecliptic of date, degrees.
double TrueObliquity(double jdUt);

// Ecliptic longitude (latitude 0) to declination with the given obliquity, degrees.
double EclipticToDeclination(double longitude, double obliquity);

// Eclipse types as the library reports them.
constexpr int32_t kEclipseTotal = 4;       // SE_ECL_TOTAL
constexpr int32_t kEclipseAnnular = 8;     // SE_ECL_ANNULAR
constexpr int32_t kEclipsePartial = 16;    // SE_ECL_PARTIAL
constexpr int32_t kEclipseHybrid = 32;     // SE_ECL_ANNULAR_TOTAL
constexpr int32_t kEclipsePenumbral = 64;  // SE_ECL_PENUMBRAL

// An eclipse the library found: the moment of its maximum (Julian day, UT),
// its type flags and its magnitude there. A solar eclipse is global (seen
// anywhere on Earth) and its magnitude is the library's (the fraction of the
// Sun's diameter covered for a partial eclipse, the ratio of the two
// diameters for a central one, at the place of greatest eclipse); a lunar
// eclipse's magnitude is the umbral one, or the penumbral one for a
// penumbral eclipse.
struct EclipseFound {
  CallOutcome outcome;
  double maximumJd = 0;
  int32_t type = 0;
  double magnitude = 0;
};

// The first solar (lunar) eclipse whose maximum comes after jdUt, with the
// Swiss Ephemeris files.
EclipseFound NextSolarEclipse(double jdUt);
EclipseFound NextLunarEclipse(double jdUt);

// Gregorian calendar date and decimal hour of a Julian day.
void RevJulGregorian(double jd, int& year, int& month, int& day, double& hour);

// Julian day of a calendar date and decimal hour (UT), and back: in the
// Gregorian calendar when gregorian is true, else in the Julian calendar.
// Both accept any date and any Julian day (the library's own conversions,
// which do not judge whether the date was in use).
double JulDay(int year, int month, int day, double hour, bool gregorian);
void RevJul(double jd, bool gregorian, int& year, int& month, int& day, double& hour);

// The library's name of a body number.
std::string PlanetName(int32_t body);

// Library calls made since the program started, for the benchmarks: every
// call, and the position calls among them (bodies, stars, house angles and
// the obliquity).
uint64_t CallCount();
uint64_t PositionCallCount();

// For the benchmarks: while on, the distinct position questions (moment,
// body, flags) asked of the library are counted (at some cost); turning it
// on starts the count afresh.
void CountUniqueQuestions(bool on);
uint64_t UniqueQuestions();

// The distinct body questions counted so far (while CountUniqueQuestions is
// on), in the order first asked: what a run could not do with fewer calls,
// replayed by the benchmarks as the floor of its cost.
struct Question {
  double jdEt = 0;
  int32_t body = 0;
  int32_t flags = 0;
};
std::vector<Question> DistinctBodyQuestions();

}  // namespace quenfar::swe
