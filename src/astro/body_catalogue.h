// The 39 bodies a search can use, identified by their body index 0..38:
// 0..20 the library's own bodies, 21..36 minor planets or fixed stars named by
// the asteroid specification file, 37 the Ascendant and 38 the Midheaven.
#pragma once

#include <cstdint>
#include <string>

#include "base/catalogue_indices.h"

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
// Body resolution: the first row of the asteroid table whose body index (column
// 1) reads as this index gives the library number (column 2, nearest whole
// number) and, for a number of 555551 or more, the fixed star named by
// column 0 in lower case. Without such a row the body index is the library
// number. Rows whose column 1 is not a number match nothing. A matching row
// without a number, with a number that is no minor planet (10000 or less),
// or a star row without a name, sets problem.
BodyIdentity ResolveBody(const AsteroidTable& table, int16_t body);

// The rows of an asteroid specification file (its text): the first record
// of four items is the header, records 1..16 fill rows 1..16 (the library
// number as minor-planet number plus the library's offset). Records beyond
// the sixteenth are ignored; a record cut short leaves its row as far as it
// was read.
AsteroidTable ParseAsteroidTable(const std::string& text);

// The catalogue files are read no further than this many bytes.
inline constexpr size_t kCatalogueFileLimit = 1 << 20;

inline constexpr const char* kAsteroidFileMissing = "I cannot find your asteroid definition file";

}  // namespace quenfar
