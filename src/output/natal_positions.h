// The two natal reports (longitude; declination or latitude) shown in the
// natal window, as texts made from the positions at the natal moment.
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>

#include "base/catalogue_indices.h"

namespace quenfar {

// The positions of bodies 0..38 at the natal moment in the P2 set's frame
// (degrees, degrees per day; declinations or, with "Use latitudes",
// latitudes), and the bodies the report leaves out because the library
// cannot compute them. A body not computed keeps 0.
struct NatalPositions {
  std::array<double, kBodyCount> longitudes{}, speeds{}, declinations{};
  std::set<int16_t> notComputed;
};

// How a report lays out its lines: the P2 set's "Helio" box (which bodies it
// shows), the P2 set's captions (21..36 are the asteroid file's) and the
// line end.
struct NatalReportLayout {
  CheckValue helio = 0;
  std::array<std::string, kBodyCount> captions{};
  std::string lineEnd = "\r\n";
};

// "29 VIR 19m 52s": degrees in sign, sign code, minutes, seconds rounded
// with halves to even; seconds (and then minutes) that round to 60 carry
// into the next minute (degree, sign).
std::string SignPositionSecondsText(double longitude);
// "23 N 26": whole degrees, hemisphere, rounded minutes; minutes that round
// to 60 carry into the next degree.
std::string DegreesNorthSouthText(double declLat);

// The report texts: a line per body the frame allows and the library could
// compute, a blank line after the planets, the Earth, Chiron and Pholus,
// and the four main asteroids.
std::string NatalLongitudeReportText(const NatalPositions& positions, const NatalReportLayout& layout);
std::string NatalDeclLatReportText(const NatalPositions& positions, const NatalReportLayout& layout);

}  // namespace quenfar
