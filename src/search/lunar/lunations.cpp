/*
 * Builds the inputs of a longitude scan of the Moon alone, then finds lunations through the Moon
 * walk, or through the general scan when the walk declines. Each root found is relabelled as a
 * phase, read from the elongation at that root.
 */
#include "search/lunar/lunations.h"

#include <cmath>

#include "search/common/event_order.h"
#include "search/longitude/longitude_scan.h"
#include "search/lunar/moon_walk.h"

namespace quenfar {
namespace {

constexpr int16_t kSun = 0, kMoon = 1;

}  // namespace

SearchInputs MoonScanInputs(const SearchInputs& in, std::initializer_list<float> angles) {
  SearchInputs s = in;
  s.p1.fill(0);
  s.p1[kMoon] = 1;
  s.p1HelioBox = 0;
  s.p1Helio = false;
  s.transit = true;
  s.ignoreDups = 0;
  s.oneToOther = 1;
  s.eclipseCheck = false;
  s.calcMode = CalcMode::kAspects;  // no influence windows
  s.aspects.fill(0);
  int16_t slot = 0;
  for (float angle : angles) {
    // Angles beyond the last slot are dropped.
    if (slot > kCustomSlot) break;
    s.aspects[static_cast<size_t>(slot)] = 1;
    s.angles[static_cast<size_t>(slot)] = angle;
    ++slot;
  }
  return s;
}

SearchRun SearchLunations(const SearchInputs& in, const RunControl& control) {
  SearchInputs s = MoonScanInputs(in, {0.0f, 90.0f, 180.0f});
  s.pairMode = 1;
  s.p2.fill(0);
  s.p2[kSun] = 1;
  s.p2HelioBox = 0;
  s.p2Helio = false;
  std::optional<SearchRun> walked = WalkMoon(s, control);
  // WalkMoon gives nothing when it cannot bound the motion, and the general longitude scan runs
  // instead.
  SearchRun run = walked ? std::move(*walked) : Start_Calcs(s, LongitudeScanOptions{}, control);
  if (run.cancelled) return run;
  run.pass.events.Change([](size_t, Event& e) {
    // Elongation wrapped into 0..360; Moon at 10 and Sun at 100 gives -90, then 270, so phase 3.
    double elongation = std::fmod(e.lon1 - e.lon2, 360.0);
    if (elongation < 0) elongation += 360.0;
    // The modulo 4 turns an elongation just under 360, which rounds to 4, back into 0 (new moon).
    const int phase = static_cast<int>(std::lround(elongation / 90.0)) % 4;
    e.kind = EventKind::kLunation;
    e.detail = static_cast<uint8_t>(phase);
    e.angle = 90.0 * phase;
  });
  // The scan inputs forced aspect mode, so the caller's mode is put back on the run.
  run.pass.calcMode = in.calcMode;
  run.pass.pairMode = 1;
  run.pass.byTime = OrderByLocalTime(run.pass.events, in.timeZone);
  return run;
}

}  // namespace quenfar
