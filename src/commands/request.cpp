/*
 * Derives, from a checked request, the listing style, the data-file setup and the "start_end"
 * stamp of the typed dates that names data files.
 */
#include "commands/request.h"

#include "astro/time_conversions.h"

namespace quenfar {

ListingStyle ListingStyleOf(const Request& r) {
  ListingStyle s;
  s.dates = r.dates;
  s.zone = r.zone;
  s.lineEnd = r.lineEnd;
  s.p1 = r.p1.captions;
  s.p2 = r.p2.captions;
  s.aspects = r.slotCaptions;
  s.aspectCodes = r.aspectCodes;
  s.zodiacDegree = r.zodiacDegree;
  s.layout = r.layout;
  return s;
}

DataFileSetup DataFileSetupOf(const Request& r, int threads) { return {r.outputFolder, threads, r.zone, r.aspectCodes}; }

std::string DateStamp(const Request& r) {
  return FormatDateStamp(r.dates, r.startText) + "_" + FormatDateStamp(r.dates, r.endText);
}

}  // namespace quenfar
