#include "commands/search_request.h"

#include "app/form_readers.h"
#include "astro/aspect_catalogue.h"
#include "astro/time_conversions.h"
#include "base/number_text.h"

namespace quenfar {

SearchInputs ReadSearchInputs(const Quenfar& q) {
  SearchInputs in;
  if (const auto d = ParseDateText(q.dateStyle(), q.txtStartdate)) in.startJd = GetJulianDay(*d);
  if (const auto d = ParseDateText(q.dateStyle(), q.txtEndDate)) in.endJd = GetJulianDay(*d);
  if (const auto d = ParseDateText(q.dateStyle(), q.txtNatalDate))
    in.natalJd = GetJulianDay(*d) + DecodeNatalHours(q.txtNatalTime) / 24.0;
  in.timeZone = ZoneOfText(q.txtTZ);
  // The dates are the user's, in the run's time zone: the range runs from
  // the first moment the clock reads the start date's 00:00 to the first it
  // reads the day after the end date (a 00:00 the clocks skip is where they
  // go forward). With a fixed offset, 00:00 is that many hours later in UT
  // and the end a day after endJd.
  const double endLocal = in.endJd;
  in.startJd = in.timeZone.FromLocal(in.startJd).earliestJd;
  in.endJd = in.timeZone.FromLocal(endLocal).earliestJd;
  if (in.timeZone.IsNamed()) {
    const double end = in.timeZone.FromLocal(endLocal + 1.0).earliestJd;
    if (end != in.endJd + 1.0) in.rangeEndJd = end;
  }
  in.calcMode = q.calcMode;
  in.pairMode = q.pairMode;
  in.transit = q.optNatal_Transit_Progressed[1];
  in.p1 = q.chkP1Planets;
  in.p2 = q.chkP2Planets;
  in.p1HelioBox = q.chkP1Planets_G_or_H;
  in.p2HelioBox = q.chkP2Planets_G_or_H;
  in.p1Helio = q.chkP1Planets_G_or_H != 0;
  in.p2Helio = q.chkP2Planets_G_or_H != 0;
  in.ignoreDups = q.chkIgnoreDups;
  in.oneToOther = q.chk_1_tr_to_other_tr_planets;
  in.aspects = q.chkAspects;
  for (int16_t k = 0; k <= kLastAspectIndex; ++k) {
    in.angles[static_cast<size_t>(k)] = AspectAngle(q.chkAspectsCaption, k);
    in.orbs[static_cast<size_t>(k)] = AspectOrb(q.txtAspOrb, k);
  }
  in.zodiacDegree = ZodiacDegreeOf(q.txtZodiacDegree);
  in.eclipseCheck = q.chkEclipse != 0;
  in.ephemeris = std::make_shared<const EphemerisSettings>(ReadEphemerisSettings(q));
  if (!in.transit) ComputeNatalPositions(in);
  return in;
}

}  // namespace quenfar
