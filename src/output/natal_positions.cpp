#include "app/form_readers.h"
#include "output/natal_positions.h"

#include <cmath>

#include "base/number_text.h"
#include "astro/body_catalogue.h"
#include "astro/ephemeris.h"
#include "app/positions.h"
#include "astro/swe_gateway.h"
#include "astro/time_conversions.h"

namespace quenfar {
namespace {

const char* kSignCodes = "ARITAUGEMCANLEOVIRLIBSCOSAGCPRAQUPIS";

bool Computed(const Quenfar& q, int16_t body) {
  for (const auto& entry : q.unavailableBodies)
    if (entry.first == body) return false;
  return true;
}

// Name of a body in the reports, cut or filled to 11 characters.
std::string ReportName(const Quenfar& q, int16_t body) {
  std::string name;
  if (body == kAscendant) name = "Ascendant";
  else if (body == kMidheaven) name = "Midheaven";
  else if (body >= 21 && body <= 36) name = q.chkP2PlanetsCaption[static_cast<size_t>(body)];
  else name = swe::PlanetName(body);
  name.resize(11, ' ');
  return name;
}

template <typename LineFn>
std::string ReportText(const Quenfar& q, LineFn line) {
  std::string text;
  const CheckValue helio = q.chkP2Planets_G_or_H;
  for (int16_t i = 0; i <= kLastBodyIndex; ++i) {
    if (PassesFrameClass(i, helio) && Computed(q, i)) text += ReportName(q, i) + line(i) + "   " + q.lineEnd;
    if (i == 9 || i == 14 || i == 16 || i == 20) text += q.lineEnd;
  }
  return text;
}

}  // namespace

bool PrepareNatalMoment(Quenfar& q) {
  q.natalDateText = q.txtNatalDate;
  auto d = ParseDateText(q.dateStyle(), q.natalDateText);
  if (!d) return false;
  q.natalJd = GetJulianDay(*d);
  q.natalHours = DecodeNatalHours(q.txtNatalTime);
  q.natalJd += q.natalHours / 24.0;
  return true;
}

// Every body is computed, ticked or not; a body the library cannot compute
// keeps 0 here. The notes of such bodies are not kept: a scan names only the
// bodies it uses (it checks them with BodyComputable), and the reports check
// the bodies they show.
// One ephemeris for all the bodies of a report (the settings and the place
// file are read once).
void Get_Natal_Planets_Longitude(Quenfar& q) {
  Ephemeris ephemeris(ReadEphemerisSettings(q));
  const bool helio = q.chkP2Planets_G_or_H != 0;
  BodyNotes notKept;
  for (int16_t p = 0; p <= kLastBodyIndex; ++p) {
    const Position at = ephemeris.At(q.natalJd, p, helio, Coordinate::kLongitude, &notKept);
    q.natalLongitudes[static_cast<size_t>(p)] = at.value;
    q.natalSpeeds[static_cast<size_t>(p)] = at.speed;
  }
}

void Get_Natal_Planets_Decl_Lat(Quenfar& q) {
  Ephemeris ephemeris(ReadEphemerisSettings(q));
  const bool helio = q.chkP2Planets_G_or_H != 0;
  BodyNotes notKept;
  for (int16_t p = 0; p <= kLastBodyIndex; ++p)
    q.natalDeclinations[static_cast<size_t>(p)] =
        ephemeris.At(q.natalJd, p, helio, Coordinate::kDeclination, &notKept).value;
}

std::string PrintSignDataSeconds(double longitude) {
  if (!std::isfinite(longitude)) longitude = 0.0;
  double degrees = std::floor(longitude);
  const double m = (longitude - degrees) * 60.0;
  double minutes = std::floor(m);
  double seconds = std::nearbyint((m - minutes) * 60.0);
  // Rounded seconds or minutes of 60 carry into the next unit.
  if (seconds >= 60) { seconds -= 60; minutes += 1; }
  if (minutes >= 60) { minutes -= 60; degrees += 1; }
  const double whole = std::fmod(std::fmod(degrees, 360.0) + 360.0, 360.0);
  const int sign = static_cast<int>(whole / 30.0) + 1;
  return FormatPicture(std::fmod(whole, 30.0), "00") + " " + std::string(kSignCodes + 3 * (sign - 1), 3) + " " +
         FormatPicture(minutes, "00") + "m " + FormatPicture(seconds, "00") + "s";
}

std::string PrintDecl_Lat(double declLat) {
  if (!std::isfinite(declLat)) declLat = 0.0;
  const double a = std::fabs(declLat);
  double degrees = std::floor(a);
  double minutes = std::round((a - degrees) * 60.0);  // as the picture format "00" rounds
  if (minutes >= 60) { minutes -= 60; degrees += 1; }
  return FormatPicture(degrees, "00") + " " + (declLat >= 0 ? "N " : "S ") + FormatPicture(minutes, "00");
}

std::string NatalLongitudeReportText(const Quenfar& q) {
  return ReportText(q, [&](int16_t i) {
    const double lon = q.natalLongitudes[static_cast<size_t>(i)];
    const double v = Val(FormatPicture(lon, "0.00000"));
    const char* fill = v >= 100 ? "  " : v >= 10 ? "   " : "    ";
    return std::string(" ") + PrintSignDataSeconds(lon) + fill + FormatPicture(lon, "0.000000");
  });
}

std::string NatalDeclLatReportText(const Quenfar& q) {
  return ReportText(q, [&](int16_t i) {
    const double d = q.natalDeclinations[static_cast<size_t>(i)];
    const double v = Val(FormatPicture(d, "0.00000"));
    const char* fill = v >= 10 ? "   " : v >= 0 ? "    " : v > -10 ? "   " : "  ";
    return std::string("  ") + PrintDecl_Lat(d) + fill + FormatPicture(d, "0.00000");
  });
}

namespace {
// Notes every body the report would show but the library cannot compute at
// the natal moment, so that the report leaves it out and the command names it.
void CheckReportBodies(Quenfar& q) {
  const CheckValue helio = q.chkP2Planets_G_or_H;
  Ephemeris ephemeris(ReadEphemerisSettings(q));
  for (int16_t i = 0; i <= kLastBodyIndex; ++i)
    if (PassesFrameClass(i, helio)) ephemeris.Computable(q.natalJd, i, helio != 0, &q.unavailableBodies);
}
}  // namespace

std::optional<std::string> RunNatalLongitudeReport(Quenfar& q) {
  if (!PrepareNatalMoment(q)) return std::nullopt;
  Get_Natal_Planets_Longitude(q);
  CheckReportBodies(q);
  return NatalLongitudeReportText(q);
}

std::optional<std::string> RunNatalDeclLatReport(Quenfar& q) {
  if (!PrepareNatalMoment(q)) return std::nullopt;
  Get_Natal_Planets_Decl_Lat(q);
  CheckReportBodies(q);
  return NatalDeclLatReportText(q);
}

}  // namespace quenfar
