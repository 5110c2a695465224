/*
 * Maps body indices to their default captions and frame restrictions, and turns the comma items of
 * an asteroid specification file into a table that ResolveBody searches for what the library is
 * asked for each index. ParseAsteroidTable stores each record's minor-planet number already
 * shifted by the library offset, so ResolveBody reads column 2 back directly as a library body
 * number and tests it against that offset.
 */
#include "astro/body_catalogue.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "base/number_text.h"
#include "astro/comma_items.h"
#include "astro/swe_gateway.h"

namespace quenfar {
namespace {
const std::array<std::string, kBodyCount> kDefaultCaptions = {
    "Sun      ", "Moon     ", "Mercury  ", "Venus    ", "Mars     ", "Jupiter  ",
    "Saturn   ", "Uranus   ", "Neptune  ", "Pluto    ", "Mn Node  ", "Tr Node  ",
    "Mean Lilith", "True Lilith", "Earth    ", "Chiron   ", "Pholus   ", "Ceres    ",
    "Pallas   ", "Juno     ", "Vesta    ",
    "Excalibur", "G!kun||ho", "Haumea", "Huya", "Isis", "Logos", "Makemake", "Mjolnir",
    "Odin", "Sedna", "Varuna", "Athene", "Arcturus", "Antares", "Regulus", "Altair",
    "Ascendant", "Midheaven"};
}  // namespace

const std::string& DefaultBodyCaption(int16_t body) {
  static const std::string empty;
  // Indices outside 0..kLastBodyIndex, negatives included, get a reference to one static empty
  // string instead of an array element.
  if (body < 0 || body > kLastBodyIndex) return empty;
  return kDefaultCaptions[static_cast<size_t>(body)];
}

bool IsGeocentricOnly(int16_t body) {
  return body == 0 || body == 1 || (body >= 10 && body <= 13);
}

bool IsHeliocentricOnly(int16_t body) { return body == 14; }

bool PassesFrameClass(int16_t body, CheckValue helio) {
  // With helio 0 only Earth (14) is refused; with any other value the Sun, Moon and indices 10..13
  // are refused; every other body passes both.
  if (helio == 0 && IsHeliocentricOnly(body)) return false;
  if (helio != 0 && IsGeocentricOnly(body)) return false;
  return true;
}

BodyIdentity ResolveBody(const AsteroidTable& table, int16_t body) {
  BodyIdentity id;
  id.number = body;
  for (int r = 1; r <= kAsteroidRows; ++r) {
    const auto& row = table[static_cast<size_t>(r)];
    // A row whose body index is not a number names no body: an empty row
    // (the file had fewer records) leaves every body, the Sun included, its
    // own library number, and a heading or garbage row cannot take the Sun.
    if (!HasLeadingNumber(row[1]) || Val(row[1]) != static_cast<double>(body)) continue;
    // Column 2 stays empty only when the text ended before this record's third item, because
    // ParseAsteroidTable writes a number text for every third item it reads.
    if (row[2].empty()) {
      id.problem = "its record in the asteroid specification file ends before the minor-planet number";
      break;
    }
    double n = std::nearbyint(Val(row[2]));  // halves to the even neighbour
    // Clamping before the cast keeps the value inside the range of int32_t, whatever number the
    // file holds.
    if (n > 2.0e9) n = 2.0e9;
    if (n < -2.0e9) n = -2.0e9;
    id.number = static_cast<int32_t>(n);
    id.lookupName = row[0];
    std::transform(id.lookupName.begin(), id.lookupName.end(), id.lookupName.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The message takes the offset off again, so it shows the number as the file wrote it.
    if (id.number <= swe::kAstOffset)
      id.problem = "the asteroid specification file gives it minor-planet number " +
                   GeneralNumberText(static_cast<double>(id.number) - swe::kAstOffset) + ", which names no minor planet";
    break;
  }
  id.fixedStar = id.number >= swe::kFixedStarFrom;
  if (id.fixedStar && id.lookupName.empty())
    id.problem = "the asteroid specification file gives no star name for it";
  return id;
}

AsteroidTable ParseAsteroidTable(const std::string& text) {
  AsteroidTable table;  // every text empty
  const auto items = SplitCommaItems(text);
  // The first record of four items is the header.
  for (size_t i = 4; i < items.size(); ++i) {
    // Example: items 4..7 fill columns 0..3 of row 1 and item 8 starts row 2; row 0 is never
    // written and stays empty.
    const size_t r = (i - 4) / 4 + 1;
    if (r > static_cast<size_t>(kAsteroidRows)) break;
    auto& row = table[r];
    switch ((i - 4) % 4) {
      case 0: row[0] = items[i]; break;
      case 1: row[1] = items[i]; break;
      case 2: row[2] = GeneralNumberText(Val(items[i]) + swe::kAstOffset); break;
      case 3: row[3] = items[i]; break;
    }
  }
  return table;
}

}  // namespace quenfar
