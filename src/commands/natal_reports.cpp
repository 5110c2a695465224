#include "commands/natal_reports.h"

#include "app/form_readers.h"
#include "astro/body_catalogue.h"
#include "astro/ephemeris.h"
#include "astro/time_conversions.h"

namespace quenfar {
namespace {

// Notes every body the report would show but the library cannot compute at
// the natal moment, so that the report leaves it out and the command names it.
void CheckReportBodies(Quenfar& q, Ephemeris& ephemeris) {
  const CheckValue helio = q.chkP2Planets_G_or_H;
  for (int16_t i = 0; i <= kLastBodyIndex; ++i)
    if (PassesFrameClass(i, helio)) ephemeris.Computable(q.natalJd, i, helio != 0, &q.unavailableBodies);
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

// Every body is computed, ticked or not, on one ephemeris (the settings and
// the place file are read once); a body the library cannot compute keeps 0
// here. The notes of such bodies are not kept: a scan names only the bodies
// it uses, and the reports check the bodies they show.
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

NatalPositions NatalPositionsOf(const Quenfar& q) {
  NatalPositions p;
  p.longitudes = q.natalLongitudes;
  p.speeds = q.natalSpeeds;
  p.declinations = q.natalDeclinations;
  for (const auto& entry : q.unavailableBodies) p.notComputed.insert(entry.first);
  return p;
}

NatalReportLayout NatalReportLayoutOf(const Quenfar& q) {
  NatalReportLayout layout;
  layout.helio = q.chkP2Planets_G_or_H;
  layout.captions = q.chkP2PlanetsCaption;
  layout.lineEnd = q.lineEnd;
  return layout;
}

namespace {

// A report: the natal moment, the positions it shows, the bodies it leaves out, its text.
std::optional<std::string> RunNatalReport(Quenfar& q, void (*compute)(Quenfar&),
                                          std::string (*text)(const NatalPositions&, const NatalReportLayout&)) {
  if (!PrepareNatalMoment(q)) return std::nullopt;
  compute(q);
  Ephemeris ephemeris(ReadEphemerisSettings(q));
  CheckReportBodies(q, ephemeris);
  return text(NatalPositionsOf(q), NatalReportLayoutOf(q));
}

}  // namespace

std::optional<std::string> RunNatalLongitudeReport(Quenfar& q) {
  return RunNatalReport(q, Get_Natal_Planets_Longitude, NatalLongitudeReportText);
}

std::optional<std::string> RunNatalDeclLatReport(Quenfar& q) {
  return RunNatalReport(q, Get_Natal_Planets_Decl_Lat, NatalDeclLatReportText);
}

}  // namespace quenfar
