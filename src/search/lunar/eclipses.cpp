/*
 * Lists solar eclipses, then lunar ones, by asking the library again and again for the next
 * eclipse after a moment and stepping past each maximum it finds. Each maximum inside the range
 * becomes an Event built by EclipseEvent, with the geocentric Sun and Moon taken from a separate
 * Ephemeris whose latitudes are off. EclipseDetail packs the kind of eclipse into one byte. The
 * events are ordered by local time at the end.
 */
#include "search/lunar/eclipses.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "astro/swe_gateway.h"
#include "search/common/event_order.h"

namespace quenfar {
namespace {

constexpr int16_t kSun = 0, kMoon = 1;

uint8_t EclipseDetail(bool lunar, int32_t type) {
  uint8_t kind = event_detail::kPartial;
  if (lunar) {
    // The first flag matched, in the order tested, decides the kind; with none of them set it
    // stays partial.
    if (type & swe::kEclipseTotal) kind = event_detail::kTotal;
    else if (type & swe::kEclipsePenumbral) kind = event_detail::kPenumbral;
  } else {
    if (type & swe::kEclipseHybrid) kind = event_detail::kHybrid;
    else if (type & swe::kEclipseTotal) kind = event_detail::kTotal;
    else if (type & swe::kEclipseAnnular) kind = event_detail::kAnnular;
  }
  // The solar or lunar flag is ORed with the kind, so one byte carries both.
  return static_cast<uint8_t>((lunar ? event_detail::kLunar : event_detail::kSolar) | kind);
}

Event EclipseEvent(Ephemeris& e, bool lunar, const swe::EclipseFound& found, BodyNotes* notes) {
  Event ev;
  ev.kind = EventKind::kEclipse;
  ev.jd = found.maximumJd;
  ev.detail = EclipseDetail(lunar, found.type);
  ev.magnitude = found.magnitude;
  ev.p1 = lunar ? kMoon : kSun;
  ev.p2 = lunar ? kSun : kMoon;
  const Position a = e.At(ev.jd, ev.p1, false, Coordinate::kLongitude, notes);
  const Position b = e.At(ev.jd, ev.p2, false, Coordinate::kLongitude, notes);
  ev.lon1 = ev.geoLon1 = a.value;
  ev.speed1 = ev.geoSpeed1 = a.speed;
  ev.lon2 = ev.geoLon2 = b.value;
  ev.speed2 = ev.geoSpeed2 = b.speed;
  ev.decl1 = ev.geoDecl1 = e.At(ev.jd, ev.p1, false, Coordinate::kDeclination, notes).value;
  ev.decl2 = ev.geoDecl2 = e.At(ev.jd, ev.p2, false, Coordinate::kDeclination, notes).value;
  // Sign number 1..12 of P1's longitude; for example, 95 degrees gives trunc(3.17) + 1 = 4.
  ev.signAfter = static_cast<int8_t>(static_cast<int>(std::trunc(a.value / 30.0)) + 1);
  return ev;
}

}  // namespace

SearchRun SearchEclipses(const SearchInputs& in, const RunControl& control) {
  SearchRun run;
  run.pass.calcMode = in.calcMode;
  run.pass.pairMode = 1;
  // Positions of the Sun and the Moon in declination, whatever "Use latitudes" says.
  EphemerisSettings settings = *in.ephemeris;
  settings.latitudes = false;
  auto ephemeris = std::make_unique<Ephemeris>(settings);
  const double from = in.startJd, to = RangeEnd(in);
  ephemeris->FreshStart();
  for (bool lunar : {false, true}) {
    double t = from;
    while (t < to) {
      if (control.Cancelled()) {
        run.cancelled = true;
        return run;
      }
      const swe::EclipseFound found = lunar ? swe::NextLunarEclipse(t) : swe::NextSolarEclipse(t);
      if (!found.outcome.ok) {
        // The failure ends only this half of the search; the lunar half still runs after a solar
        // failure.
        run.notes.insert({lunar ? kMoon : kSun, found.outcome.error});
        break;
      }
      // The search only moves forward, so no later maximum of this kind can fall inside the range
      // either.
      if (found.maximumJd >= to) break;
      // A maximum before the start is not recorded, but t still moves past it.
      if (found.maximumJd >= from) {
        ephemeris->FreshStart();  // each eclipse's positions as a library asked nothing before gives them
        run.pass.events.push_back(EclipseEvent(*ephemeris, lunar, found, &run.notes));
      }
      // Two eclipses of a kind lie at least a lunation less two weeks apart.
      t = std::max(found.maximumJd, t) + 1.0;
      // The solar half fills 0..0.5 and the lunar half 0.5..1; a lunar t a quarter of the way
      // through reports (1 + 0.25) / 2 = 0.625.
      if (control.progress && to > from)
        control.progress(((lunar ? 1.0 : 0.0) + std::min(1.0, (t - from) / (to - from))) / 2.0);
    }
  }
  run.pass.byTime = OrderByLocalTime(run.pass.events, in.timeZone);
  return run;
}

}  // namespace quenfar
