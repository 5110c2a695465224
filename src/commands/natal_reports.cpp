#include "commands/natal_reports.h"

#include "astro/body_catalogue.h"
#include "astro/ephemeris.h"

namespace quenfar {

// Every body is computed, ticked or not, on one ephemeris (the settings and
// the place file were read with the request); a body the library cannot
// compute keeps 0 here. The notes of such bodies are not kept: a scan names
// only the bodies it uses, and the reports check the bodies they show.
void Get_Natal_Planets_Longitude(const Request& r, Result& out) {
  Ephemeris ephemeris(*r.ephemeris);
  ephemeris.FreshStart();
  BodyNotes notKept;
  for (int16_t p = 0; p <= kLastBodyIndex; ++p) {
    const Position at = ephemeris.At(r.natalJd, p, r.p2.Helio(), Coordinate::kLongitude, &notKept);
    out.natalLongitudes[static_cast<size_t>(p)] = at.value;
    out.natalSpeeds[static_cast<size_t>(p)] = at.speed;
  }
  out.natalLongitudesKept = true;
}

void Get_Natal_Planets_Decl_Lat(const Request& r, Result& out) {
  Ephemeris ephemeris(*r.ephemeris);
  ephemeris.FreshStart();
  BodyNotes notKept;
  for (int16_t p = 0; p <= kLastBodyIndex; ++p)
    out.natalDeclinations[static_cast<size_t>(p)] =
        ephemeris.At(r.natalJd, p, r.p2.Helio(), Coordinate::kDeclination, &notKept).value;
  out.natalDeclinationsKept = true;
}

NatalPositions NatalPositionsOf(const Result& out) {
  NatalPositions p;
  p.longitudes = out.natalLongitudes;
  p.speeds = out.natalSpeeds;
  p.declinations = out.natalDeclinations;
  for (const auto& entry : out.unavailableBodies) p.notComputed.insert(entry.first);
  return p;
}

NatalReportLayout NatalReportLayoutOf(const Request& r) {
  NatalReportLayout layout;
  layout.helio = r.p2.helio;
  layout.captions = r.p2.captions;
  layout.lineEnd = r.lineEnd;
  return layout;
}

namespace {

// A report: the natal moment, the positions it shows, the bodies it leaves out, its text.
Result NatalReport(const Request& r, void (*compute)(const Request&, Result&),
                   std::string (*text)(const NatalPositions&, const NatalReportLayout&)) {
  Result out;
  out.natalRead = true;
  out.natalDateText = r.natalText;
  out.natalHours = r.natalHours;
  out.natalJd = r.natalJd;
  compute(r, out);
  // Every body the report would show but the library cannot compute is
  // noted, so that the report leaves it out and the command names it.
  Ephemeris ephemeris(*r.ephemeris);
  ephemeris.FreshStart();
  for (int16_t i = 0; i <= kLastBodyIndex; ++i)
    if (PassesFrameClass(i, r.p2.helio)) ephemeris.Computable(r.natalJd, i, r.p2.Helio(), &out.unavailableBodies);
  out.text = text(NatalPositionsOf(out), NatalReportLayoutOf(r));
  return out;
}

}  // namespace

Result NatalLongitudeCommand(const Request& r, const RunControl& /*control*/) {
  return NatalReport(r, Get_Natal_Planets_Longitude, NatalLongitudeReportText);
}

Result NatalDeclLatCommand(const Request& r, const RunControl& /*control*/) {
  return NatalReport(r, Get_Natal_Planets_Decl_Lat, NatalDeclLatReportText);
}

}  // namespace quenfar
