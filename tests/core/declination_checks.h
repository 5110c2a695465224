// Checks shared by the declination tests: positions asked of the library
// directly (not through the program's procedures), and the size of one
// second of relative motion.
#pragma once

#include <swephexp.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/quenfar_state.h"

namespace quenfar::testing {

struct LibraryValue {
  double value = 0;  // declination (or ecliptic latitude), degrees
  double speed = 0;  // degrees per day
};

// Declination of a library body at jd (UT), geocentric or heliocentric; the
// ecliptic latitude when latitudes is true.
inline LibraryValue LibraryDeclination(double jd, int body, bool helio, bool latitudes = false) {
  int32 flags = SEFLG_SWIEPH | SEFLG_SPEED;
  if (!latitudes) flags |= SEFLG_EQUATORIAL;
  if (helio) flags |= SEFLG_HELCTR;
  double xx[6] = {0, 0, 0, 0, 0, 0};
  char err[256] = "";
  swe_calc_ut(jd, body, flags, xx, err);
  return {xx[1], xx[4]};
}

constexpr double kSecond = 1.0 / 86400.0;

// What one second of a relative motion (degrees per day) moves, with a
// little room for rounding.
inline double OneSecondOf(double relativeSpeed) { return std::fabs(relativeSpeed) * kSecond + 1e-7; }

// Lines of a text file with CR LF line ends (the last line end ends the text).
inline std::vector<std::string> FileLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t from = 0;
  while (from < text.size()) {
    const size_t end = text.find("\r\n", from);
    if (end == std::string::npos) {
      lines.push_back(text.substr(from));
      break;
    }
    lines.push_back(text.substr(from, end - from));
    from = end + 2;
  }
  return lines;
}

}  // namespace quenfar::testing
