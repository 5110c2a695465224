// The 39 bodies a search can use, identified by their body index 0..38:
// 0..20 the library's own bodies, 21..36 minor planets or fixed stars named by
// the asteroid specification file, 37 the Ascendant and 38 the Midheaven.
#pragma once

#include <cstdint>
#include <string>

#include "base/quenfar_state.h"

namespace quenfar {

// Caption of a body index before the asteroid file is read ("Sun      ",
// "Mean Lilith", "Excalibur", ... "Midheaven").
const std::string& DefaultBodyCaption(int16_t body);

// Sun, Moon, the nodes and the Liliths: no meaning heliocentrically.
bool IsGeocentricOnly(int16_t body);
// Earth: no meaning geocentrically.
bool IsHeliocentricOnly(int16_t body);
// Whether a body may be used in a set whose "Helio" box has this value.
bool PassesFrameClass(int16_t body, CheckValue helio);

// What the library is asked for a body index.
struct BodyIdentity {
  int32_t number = 0;        // library body number
  std::string lookupName;    // star name, lower case, for a fixed star
  bool fixedStar = false;
  std::string problem;       // not empty: the asteroid file defines the body unusably (the reason)
};
// Body resolution: the first row of q.asteroidTable whose body index (column
// 1) reads as this index gives the library number (column 2, nearest whole
// number) and, for a number of 555551 or more, the fixed star named by
// column 0 in lower case. Without such a row the body index is the library
// number. Rows whose column 1 is not a number match nothing. A matching row
// without a number, with a number that is no minor planet (10000 or less),
// or a star row without a name, sets problem.
BodyIdentity ResolveBody(const Quenfar& q, int16_t body);

// Reads the asteroid specification file named by q.asteroidFilePath into
// q.asteroidTable and gives the captions of rows 1..16 to body indices 21..36
// in both sets. Returns false, changing nothing, when the file cannot be
// opened or is no plain text (UTF-16, binary: then *problem, when given,
// says so). Records beyond the sixteenth are ignored; a record cut short
// leaves its row as far as it was read.
bool Get_asteroid_data(Quenfar& q, std::string* problem = nullptr);

// The catalogue files are read no further than this many bytes.
inline constexpr size_t kCatalogueFileLimit = 1 << 20;

inline constexpr const char* kAsteroidFileMissing = "I cannot find your asteroid definition file";

}  // namespace quenfar
