#include "search/direction/direction_change_scan.h"

#include <memory>
#include <vector>

#include "search/common/event_order.h"
#include "search/common/single_body_scan.h"

namespace quenfar {
namespace {

constexpr int16_t kFirstScannedBody = 2;  // Mercury: the Sun and the Moon never turn
constexpr int16_t kEarth = 14;

class StationTrack : public BodyTrack {
 public:
  StationTrack(const SearchInputs& in, int16_t body) : BodyTrack(body), in_(in) {}

  void Register(ScanDriver& driver) {
    grid = driver.Grid(in_.startJd, 1.0);
    last = RangeEnd(in_);  // steps reach past the end; KeepWithinRange drops what lies beyond
    key_ = driver.Need(grid, {body_, false, Coordinate::kLongitude}, SignChanges{false, true});
  }

  void Step(const ScanGrid& g, size_t i, Ephemeris& e) override {
    if (!ReadEnds(g, key_, i)) return;
    const std::optional<double> found = g.Extreme(key_, i);  // where the longitude speed changes sign
    if (!found) return;
    const double jd = *found;
    const size_t notesBefore = notes.size();
    Event ev;
    ev.kind = EventKind::kStation;
    ev.jd = jd;
    ev.p1 = body_;
    // Retrograde after the station when the speed is negative at the step's
    // end (or, where it is 0 to the last bit, when it was positive at its start).
    const double before = g.At(key_, i).speed, after = g.At(key_, i + 1).speed;
    const bool retrograde = after < 0.0 || (after == 0.0 && before > 0.0);
    ev.detail = retrograde ? event_detail::kTurnsRetrograde : event_detail::kTurnsDirect;
    const Position lon = e.At(jd, body_, false, Coordinate::kLongitude, &notes);
    ev.geoLon1 = lon.value;
    ev.geoSpeed1 = lon.speed;
    ev.geoDecl1 = e.At(jd, body_, false, Coordinate::kDeclination, &notes).value;
    if (notes.size() != notesBefore) {
      Fail();
      return;
    }
    events.push_back(ev);
  }

 private:
  const SearchInputs& in_;
  int key_ = -1;
};

// Ticked in the P1 set, not the Sun or the Moon, Earth only with the P1
// "Helio" box ticked.
bool ScannedBody(const SearchInputs& in, int16_t body) {
  if (body < kFirstScannedBody || in.p1[static_cast<size_t>(body)] != 1) return false;
  return body != kEarth || in.p1HelioBox == 1;
}

}  // namespace

SearchRun Start_Calcs_Direction_Change(const SearchInputs& in, const RunControl& control) {
  SearchRun run;
  run.pass.calcMode = in.calcMode;
  run.pass.pairMode = 1;
  ScanDriver driver(in.ephemeris, control);
  std::vector<std::unique_ptr<StationTrack>> bodies;
  for (int16_t body = kFirstScannedBody; body <= kLastBodyIndex; ++body) {
    if (!ScannedBody(in, body)) continue;
    if (!driver.ephemeris(0).Computable(in.startJd, body, false, &run.notes)) continue;
    bodies.push_back(std::make_unique<StationTrack>(in, body));
    bodies.back()->Register(driver);
  }
  if (!CollectBodyTracks(driver, bodies, run)) return run;
  KeepWithinRange(run, in);
  return run;
}

}  // namespace quenfar
