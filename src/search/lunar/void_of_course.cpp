#include "search/lunar/void_of_course.h"

#include <algorithm>
#include <vector>

#include "astro/body_catalogue.h"
#include "search/common/event_order.h"
#include "search/longitude/longitude_scan.h"
#include "search/lunar/lunations.h"
#include "search/lunar/moon_walk.h"

namespace quenfar {
namespace {

constexpr int16_t kMoon = 1;
constexpr double kMargin = 3.0;  // days: longer than the Moon ever stays in a sign
constexpr float kMajorAngles[] = {0.0f, 60.0f, 90.0f, 120.0f, 180.0f};

// The bodies the Moon's aspects are taken to: the ticked P2 bodies (the
// scan leaves out those its frame excludes), or Sun to Pluto.
std::array<CheckValue, kBodyCount> AspectBodies(const SearchInputs& in, bool toP2Set) {
  std::array<CheckValue, kBodyCount> bodies{};
  if (toP2Set) {
    bodies = in.p2;
    bodies[kMoon] = 0;
  } else {
    for (int16_t p = 0; p <= 9; ++p) bodies[static_cast<size_t>(p)] = p == kMoon ? 0 : 1;
  }
  return bodies;
}

// Progress of one of the two scans as half of the whole.
RunControl HalfOf(const RunControl& control, int half) {
  RunControl c = control;
  if (control.progress) c.progress = [p = control.progress, half](double done) { p((half + done) / 2.0); };
  return c;
}

// The longitude scan of the Moon, walked from crossing to crossing where it can be.
SearchRun Scan(const SearchInputs& in, const RunControl& control) {
  std::optional<SearchRun> walked = WalkMoon(in, control);
  return walked ? std::move(*walked) : Start_Calcs(in, LongitudeScanOptions{}, control);
}

}  // namespace

SearchRun SearchVoidOfCourse(const SearchInputs& in, bool toP2Set, const RunControl& control) {
  SearchRun run;
  run.pass.calcMode = in.calcMode;
  run.pass.pairMode = 1;

  // The Moon's ingresses: its longitude against 0 degrees at every multiple of 30.
  SearchInputs signs = MoonScanInputs(in, {0.0f, 30.0f, 60.0f, 90.0f, 120.0f, 150.0f, 180.0f});
  signs.pairMode = 0;
  signs.zodiacDegree = 0;
  signs.calcMode = CalcMode::kIngresses;
  signs.startJd = in.startJd - kMargin;
  signs.endJd = in.endJd + kMargin;
  if (in.rangeEndJd) signs.rangeEndJd = *in.rangeEndJd + kMargin;
  SearchRun ingresses = Scan(signs, HalfOf(control, 0));
  run.notes.insert(ingresses.notes.begin(), ingresses.notes.end());
  if (ingresses.cancelled) {
    run.cancelled = true;
    return run;
  }

  // Its major aspects to the bodies.
  SearchInputs aspects = MoonScanInputs(in, {kMajorAngles[0], kMajorAngles[1], kMajorAngles[2], kMajorAngles[3],
                                             kMajorAngles[4]});
  aspects.pairMode = 1;
  aspects.p2 = AspectBodies(in, toP2Set);
  if (!toP2Set) {
    aspects.p2HelioBox = 0;
    aspects.p2Helio = false;
  }
  aspects.startJd = signs.startJd;
  aspects.endJd = signs.endJd;
  aspects.rangeEndJd = signs.rangeEndJd;
  SearchRun made = Scan(aspects, HalfOf(control, 1));
  run.notes.insert(made.notes.begin(), made.notes.end());
  if (made.cancelled) {
    run.cancelled = true;
    return run;
  }

  std::vector<Event> entries = ingresses.pass.events;
  std::sort(entries.begin(), entries.end(), [](const Event& a, const Event& b) { return a.jd < b.jd; });
  std::vector<Event> byTime = made.pass.events;
  std::sort(byTime.begin(), byTime.end(), [](const Event& a, const Event& b) { return a.jd < b.jd; });

  const double from = in.startJd, to = RangeEnd(in);
  size_t next = 0;  // first aspect not before the sign's ingress
  for (size_t k = 0; k + 1 < entries.size(); ++k) {
    const Event& entry = entries[k];
    const Event& leaving = entries[k + 1];
    while (next < byTime.size() && byTime[next].jd < entry.jd) ++next;
    const Event* lastAspect = nullptr;
    for (size_t n = next; n < byTime.size() && byTime[n].jd < leaving.jd; ++n) lastAspect = &byTime[n];
    Event ev;
    if (lastAspect) {
      ev = *lastAspect;
      ev.angle = kMajorAngles[lastAspect->slot >= 0 && lastAspect->slot <= 4 ? lastAspect->slot : 0];
    } else {
      ev = entry;
      ev.detail = event_detail::kVoidFromIngress;
      ev.p2 = -1;
      ev.lon2 = ev.speed2 = ev.geoLon2 = ev.geoDecl2 = ev.geoSpeed2 = 0;
      ev.angle = 0;
    }
    ev.kind = EventKind::kVoidOfCourse;
    ev.p1 = kMoon;
    ev.slot = 0;
    ev.influenceStart = ev.jd;
    ev.influenceEnd = leaving.jd;
    // The signs from the two ingresses: the one the Moon entered at the
    // sign's start, and the one it enters at the period's end.
    ev.signDuring = entry.signAfter;
    ev.signAfter = leaving.signAfter;
    if (ev.jd >= from && ev.jd < to) run.pass.events.push_back(ev);
  }
  run.pass.byTime = OrderByLocalTime(run.pass.events, in.timeZone);
  return run;
}

}  // namespace quenfar
