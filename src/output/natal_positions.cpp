/*
 * Makes the two natal report texts and the position texts inside them. ReportText walks the bodies
 * in index order and writes a line only for a body that the frame class allows and that the
 * library computed. Each line holds the padded name, the text the report's lambda gives, three
 * spaces and the line end. Both formatters round first and then carry any 60 into the next unit.
 */
#include "output/natal_positions.h"

#include <cmath>

#include "astro/body_catalogue.h"
#include "astro/swe_gateway.h"
#include "base/number_text.h"

namespace quenfar {
namespace {

const char* kSignCodes = "ARITAUGEMCANLEOVIRLIBSCOSAGCPRAQUPIS";

// Name of a body in the reports, cut or filled to 11 characters.
std::string ReportName(const NatalReportLayout& layout, int16_t body) {
  std::string name;
  if (body == kAscendant) name = "Ascendant";
  else if (body == kMidheaven) name = "Midheaven";
  else if (body >= 21 && body <= 36) name = layout.captions[static_cast<size_t>(body)];
  else name = swe::PlanetName(body);
  // resize cuts a longer name and pads a shorter one with spaces, so the next column always starts
  // at character 11.
  name.resize(11, ' ');
  return name;
}

template <typename LineFn>
std::string ReportText(const NatalPositions& positions, const NatalReportLayout& layout, LineFn line) {
  std::string text;
  for (int16_t i = 0; i <= kLastBodyIndex; ++i) {
    if (PassesFrameClass(i, layout.helio) && positions.notComputed.count(i) == 0)
      text += ReportName(layout, i) + line(i) + "   " + layout.lineEnd;
    // These blank lines follow these indices whether or not that body's own line was written.
    if (i == 9 || i == 14 || i == 16 || i == 20) text += layout.lineEnd;
  }
  return text;
}

}  // namespace

std::string SignPositionSecondsText(double longitude) {
  if (!std::isfinite(longitude)) longitude = 0.0;
  double degrees = std::floor(longitude);
  const double m = (longitude - degrees) * 60.0;
  double minutes = std::floor(m);
  // Example 29.99999: degrees 29, m 59.9994, minutes 59, seconds round to 60; that carries to
  // minutes 60, then to degree 30, giving sign 2 at 00 with 00m 00s.
  double seconds = std::nearbyint((m - minutes) * 60.0);
  // Rounded seconds or minutes of 60 carry into the next unit.
  if (seconds >= 60) { seconds -= 60; minutes += 1; }
  if (minutes >= 60) { minutes -= 60; degrees += 1; }
  // Folding into 0..360 also handles a negative longitude and a carry up to 360: -10 becomes 350,
  // sign 12.
  const double whole = std::fmod(std::fmod(degrees, 360.0) + 360.0, 360.0);
  const int sign = static_cast<int>(whole / 30.0) + 1;
  return FormatPicture(std::fmod(whole, 30.0), "00") + " " + std::string(kSignCodes + 3 * (sign - 1), 3) + " " +
         FormatPicture(minutes, "00") + "m " + FormatPicture(seconds, "00") + "s";
}

std::string DegreesNorthSouthText(double declLat) {
  if (!std::isfinite(declLat)) declLat = 0.0;
  const double a = std::fabs(declLat);
  double degrees = std::floor(a);
  double minutes = std::round((a - degrees) * 60.0);  // as the picture format "00" rounds
  if (minutes >= 60) { minutes -= 60; degrees += 1; }
  return FormatPicture(degrees, "00") + " " + (declLat >= 0 ? "N " : "S ") + FormatPicture(minutes, "00");
}

std::string NatalLongitudeReportText(const NatalPositions& positions, const NatalReportLayout& layout) {
  return ReportText(positions, layout, [&](int16_t i) {
    const double lon = positions.longitudes[static_cast<size_t>(i)];
    const double v = Val(FormatPicture(lon, "0.00000"));
    // The spaces before the decimal value depend on its whole digits after rounding to five
    // places, so the decimal points share a column: 123.4 gets two spaces, 5.2 gets four.
    const char* fill = v >= 100 ? "  " : v >= 10 ? "   " : "    ";
    return std::string(" ") + SignPositionSecondsText(lon) + fill + FormatPicture(lon, "0.000000");
  });
}

std::string NatalDeclLatReportText(const NatalPositions& positions, const NatalReportLayout& layout) {
  return ReportText(positions, layout, [&](int16_t i) {
    const double d = positions.declinations[static_cast<size_t>(i)];
    const double v = Val(FormatPicture(d, "0.00000"));
    // A minus sign takes a column, so 12 gets three spaces, 5 gets four, -5 gets three and -12
    // gets two.
    const char* fill = v >= 10 ? "   " : v >= 0 ? "    " : v > -10 ? "   " : "  ";
    return std::string("  ") + DegreesNorthSouthText(d) + fill + FormatPicture(d, "0.00000");
  });
}

}  // namespace quenfar
