/*
 * Computes reference positions straight from the Swiss Ephemeris so the tests can check found
 * events against them. LibraryBodyAt sends a body index down one of three paths. A body or
 * minor-planet number goes through swe_calc. A catalogue entry numbered 555551 or more is looked
 * up as a fixed star. Index 37 or 38 becomes a chart angle at the place read from the shipped
 * place file. Ask makes the ecliptic and the equatorial call of a body at one ephemeris time and
 * merges them into one LibraryPosition, while the remaining helpers round a UT moment to local
 * text and measure longitude distances.
 */
#include "support/ephemeris_check.h"

#include <swephexp.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include <vector>

#include "support/test_program.h"

namespace quenfar::testing {
namespace {

constexpr int32_t kGeocentric = SEFLG_SWIEPH | SEFLG_SPEED;

// A sidereal frame also calls swe_set_sid_mode, which sets library-wide state that later calls
// keep. SEFLG_SPEED is always set so that the speed slots get filled.
int32_t FlagsOf(Frame frame) {
  int32_t flags = kGeocentric;
  if (frame.helio) flags |= SEFLG_HELCTR;
  if (frame.sidereal) {
    swe_set_sid_mode(SE_SIDM_LAHIRI, 0, 0);
    flags |= SEFLG_SIDEREAL;
  }
  return flags;
}

// Both calls of a body: ecliptic, then equatorial.
template <typename Call>
LibraryPosition Ask(double jdUt, Frame frame, Call call) {
  const int32_t flags = FlagsOf(frame);
  // Ephemeris time is UT plus the library's delta T. For example, a delta T of 0.0008 day moves jd
  // 2453705.5 to 2453705.5008.
  const double et = jdUt + swe_deltat(jdUt);
  double ecl[6] = {0}, equ[6] = {0};
  char err[AS_MAXCH] = {0};
  LibraryPosition p;
  // The equatorial call runs only if the ecliptic one succeeds. Both calls share err, so its text
  // comes from whichever call returned a negative value.
  if (call(et, flags, ecl, err) < 0 || call(et, flags | SEFLG_EQUATORIAL, equ, err) < 0) {
    p.ok = false;
    p.error = err;
    return p;
  }
  // Slots 0, 1, 3 and 4 hold longitude, latitude and their daily speeds, and distance is not kept.
  // In the equatorial result, slot 1 is declination.
  p.longitude = ecl[0];
  p.latitude = ecl[1];
  p.speed = ecl[3];
  p.latitudeSpeed = ecl[4];
  p.declination = equ[1];
  p.declinationSpeed = equ[4];
  return p;
}

// The shipped asteroid file: body index -> (library number, lookup name).
struct CatalogueRow {
  int32_t number = 0;
  std::string name;
};
// Reads the file once, on first use, into a map that lives as long as the program. An unreadable
// file gives an empty map, and then every index 21..36 falls back to swe_calc with the index
// itself.
const std::map<int, CatalogueRow>& ShippedCatalogue() {
  static const std::map<int, CatalogueRow> rows = [] {
    std::map<int, CatalogueRow> read;
    std::ifstream f(ProgramFolder() + "/asteroid_specification.txt");
    std::string line;
    std::getline(f, line);  // header
    while (std::getline(f, line)) {
      std::vector<std::string> items;
      std::stringstream ss(line);
      std::string item;
      while (std::getline(ss, item, ',')) {
        std::string clean;
        // Quotes and CRs are dropped, not used for grouping, so a comma inside quotes still splits
        // the field.
        for (char c : item)
          if (c != '"' && c != '\r') clean += c;
        items.push_back(clean);
      }
      // Only rows of exactly four fields count. Field 1 is the index, field 2 plus 10000 is the
      // number, and field 0 is the name; for example, name,25,7,x gives read[25] = {10007, name}.
      // A repeated index keeps the later row.
      if (items.size() == 4) read[std::atoi(items[1].c_str())] = {std::atoi(items[2].c_str()) + 10000, items[0]};
    }
    return read;
  }();
  return rows;
}

}  // namespace

LibraryPosition LibraryPositionAt(double jdUt, int32_t number, Frame frame) {
  return Ask(jdUt, frame, [&](double et, int32_t flags, double* xx, char* err) {
    return swe_calc(et, number, flags, xx, err);
  });
}

LibraryPosition LibraryStarAt(const std::string& name, double jdUt, Frame frame) {
  return Ask(jdUt, frame, [&](double et, int32_t flags, double* xx, char* err) {
    // The name is copied into a writable buffer because swe_fixstar2 writes the star's full name
    // back into it. snprintf cuts off longer names and always ends the text with a zero.
    char star[2 * SE_MAX_STNAME + 2] = {0};
    std::snprintf(star, sizeof star, "%s", name.c_str());
    return swe_fixstar2(star, et, flags, xx, err);
  });
}

Place ShippedPlace() {
  // Reads longitude, then latitude, separated by whitespace. If the file is missing, both stay 0.
  std::ifstream f(ProgramFolder() + "/set_geographic_lng_lat.txt");
  Place p;
  f >> p.longitude >> p.latitude;
  return p;
}

LibraryPosition LibraryAngleAt(double jdUt, int16_t angle, Place place, Frame frame) {
  LibraryPosition p;
  if (frame.helio) {
    p.ok = false;
    p.error = "no heliocentric position";
    return p;
  }
  double cusps[13] = {0}, ascmc[10] = {0}, cuspSpeed[13] = {0}, ascmcSpeed[10] = {0};
  char err[AS_MAXCH] = {0};
  // Houses are asked at UT with Placidus ('p'), and the return value is not checked.
  swe_houses_ex2(jdUt, FlagsOf(frame), place.latitude, place.longitude, 'p', cusps, ascmc, cuspSpeed, ascmcSpeed,
                 err);
  // Any angle other than 37 reads the Midheaven slot.
  const int which = angle == 37 ? SE_ASC : SE_MC;
  p.longitude = ascmc[which];
  p.speed = ascmcSpeed[which];
  double nutation[6] = {0};
  // Slot 0 of SE_ECL_NUT is the true obliquity of date.
  swe_calc_ut(jdUt, SE_ECL_NUT, 0, nutation, err);
  const double obliquity = nutation[0];
  double in[3] = {p.longitude, 0, 0}, out[3] = {0, 0, 0};
  // Rotating by minus the obliquity turns the ecliptic point (longitude, latitude 0) into
  // equatorial coordinates, so out[1] is its declination.
  swe_cotrans(in, out, -obliquity);
  p.declination = out[1];
  // d(declination)/d(longitude) on the ecliptic: sin(e) cos(l) / cos(d).
  const double rad = std::numbers::pi / 180.0;
  // With an obliquity of 23.44 at longitude 0, the declination is 0 and its speed is 0.398 times
  // the longitude speed. At longitude 90, the cosine is 0, so the speed is 0.
  p.declinationSpeed = std::sin(obliquity * rad) * std::cos(p.longitude * rad) / std::cos(p.declination * rad) * p.speed;
  return p;
}

LibraryPosition LibraryBodyAt(int16_t body, double jdUt, Frame frame) {
  if (body == 37 || body == 38) return LibraryAngleAt(jdUt, body, ShippedPlace(), frame);
  if (body >= 21 && body <= 36) {
    const auto found = ShippedCatalogue().find(body);
    // An index with no catalogue row goes to swe_calc unchanged.
    if (found == ShippedCatalogue().end()) return LibraryPositionAt(jdUt, body, frame);
    const CatalogueRow& row = found->second;
    if (row.number >= 555551) {
      std::string name = row.name;
      // The star name is passed in lower case.
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      return LibraryStarAt(name, jdUt, frame);
    }
    return LibraryPositionAt(jdUt, row.number, frame);
  }
  return LibraryPositionAt(jdUt, body, frame);
}

namespace {

struct LocalParts {
  int year = 0, month = 0, day = 0;
  long long seconds = 0;  // into the day
};
LocalParts LocalTimeOf(double jdUt, double timeZone) {
  // The moment rounded to the nearest second: a fraction of a second above
  // one half counts as a whole second.
  const long long total = static_cast<long long>(std::ceil((jdUt - timeZone / 24.0 + 0.5) * 86400.0 - 0.5));
  LocalParts p;
  // For example, total = 86400·N + 3723 gives 01:02:03.
  p.seconds = total % 86400;
  double hour = 0;
  // total / 86400 counts days from the midnight of JD -0.5.
  swe_revjul(static_cast<double>(total / 86400) - 0.5, SE_GREG_CAL, &p.year, &p.month, &p.day, &hour);
  return p;
}

}  // namespace

std::string LibraryIsoLocalTime(double jdUt, double timeZone) {
  const LocalParts p = LocalTimeOf(jdUt, timeZone);
  char text[40];
  // The seconds stay below 86400, so the hour field stays below 24.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02lld:%02lld:%02lld", p.year, p.month, p.day, p.seconds / 3600,
                p.seconds / 60 % 60, p.seconds % 60);
  return text;
}

std::string LibraryMonthDayYearLocalTime(double jdUt, double timeZone) {
  const LocalParts p = LocalTimeOf(jdUt, timeZone);
  char text[40];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d %02lld:%02lld:%02lld", p.month, p.day, p.year, p.seconds / 3600,
                p.seconds / 60 % 60, p.seconds % 60);
  return text;
}

double AngularDistance(double a, double b) {
  // The fmod of the absolute difference lies in 0..360, and values above 180 fold back: 350 and 10
  // give 340, which becomes 20.
  double d = std::fmod(std::fabs(a - b), 360.0);
  return d > 180.0 ? 360.0 - d : d;
}

// A pair closer than the aspect gives a negative value: 100 and 10 against 120 give −30.
double AspectError(double lon1, double lon2, double angle) { return AngularDistance(lon1, lon2) - angle; }

// A speed of 1 degree per day gives about 0.0000116 degrees. The added 1e-7 keeps the tolerance
// above zero even at zero speed.
double OneSecondOf(double relativeSpeed) { return std::fabs(relativeSpeed) * kSecond + 1e-7; }

}  // namespace quenfar::testing
