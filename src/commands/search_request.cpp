#include "commands/search_request.h"

#include "astro/aspect_catalogue.h"

namespace quenfar {

SearchInputs SearchInputsOf(const Request& r, CalcMode calcMode, int16_t pairMode) {
  SearchInputs in;
  in.startJd = r.startDay;
  in.endJd = r.endDay;
  in.natalJd = r.natalJd;
  in.timeZone = r.zone;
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
  in.calcMode = calcMode;
  in.pairMode = pairMode;
  in.transit = r.transitToTransit;
  in.p1 = r.p1.ticked;
  in.p2 = r.p2.ticked;
  in.p1HelioBox = r.p1.helio;
  in.p2HelioBox = r.p2.helio;
  in.p1Helio = r.p1.Helio();
  in.p2Helio = r.p2.Helio();
  in.ignoreDups = r.ignoreDups;
  in.oneToOther = r.oneToOther;
  in.aspects = r.aspectSlots;
  for (int16_t k = 0; k <= kLastAspectIndex; ++k) {
    in.angles[static_cast<size_t>(k)] = AspectAngle(r.slotCaptions, k);
    in.orbs[static_cast<size_t>(k)] = AspectOrb(r.orbTexts, k);
  }
  in.zodiacDegree = r.zodiacDegree;
  in.eclipseCheck = r.eclipseCheck;
  in.ephemeris = r.ephemeris;
  if (!in.transit) ComputeNatalPositions(in);
  return in;
}

}  // namespace quenfar
