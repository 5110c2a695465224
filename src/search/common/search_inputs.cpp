#include "search/common/search_inputs.h"

#include <algorithm>

#include "astro/time_conversions.h"
#include "search/common/event_order.h"

namespace quenfar {

void KeepWithinRange(SearchRun& run, const SearchInputs& in) {
  run.pass.events.KeepIf([&](const Event& e) { return WithinRange(in, e.jd); });
  run.pass.byTime = OrderByLocalTime(run.pass.events, in.timeZone);
}

void ComputeNatalPositions(SearchInputs& in) {
  Ephemeris ephemeris(*in.ephemeris);
  ephemeris.FreshStart();  // the natal positions are those of a library asked nothing before
  for (int16_t p = 0; p <= kLastBodyIndex; ++p) {
    const size_t i = static_cast<size_t>(p);
    const Position lon = ephemeris.At(in.natalJd, p, in.p2Helio, Coordinate::kLongitude);
    in.natalLongitudes[i] = lon.value;
    in.natalSpeeds[i] = lon.speed;
    in.natalDeclinations[i] = ephemeris.At(in.natalJd, p, in.p2Helio, Coordinate::kDeclination).value;
  }
}

}  // namespace quenfar
