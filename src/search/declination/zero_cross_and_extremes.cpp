/*
 * Runs the single-body declination scans. RunSingleBodyScan makes one SingleBodyTrack for each
 * ticked, computable P1 body, and each track registers a grid and a sign-change request with the
 * shared ScanDriver. The driver then calls Step for each grid step, and Step turns each change it
 * finds into one Event. The collected events are then trimmed to the searched range.
 */
#include "search/declination/zero_cross_and_extremes.h"

#include <cmath>
#include <memory>
#include <vector>

#include "astro/body_catalogue.h"
#include "astro/time_conversions.h"
#include "search/common/event_order.h"
#include "search/common/scan_driver.h"
#include "search/common/single_body_scan.h"

namespace quenfar {
namespace {

constexpr double kOneHour = 1.0 / 24.0;

class SingleBodyTrack : public BodyTrack {
 public:
  SingleBodyTrack(const SearchInputs& in, int16_t body, bool extremes) : BodyTrack(body), in_(in), extremes_(extremes) {}

  void Register(ScanDriver& driver) {
    // The last two body indices (the Ascendant and the Midheaven) step 1/72 day, 20 minutes; every
    // other body steps a whole day from startJd.
    grid = driver.Grid(in_.startJd, body_ >= kLastBodyIndex - 1 ? 1.0 / 72.0 : 1.0);
    last = RangeEnd(in_);  // steps reach past the end; KeepWithinRange drops what lies beyond
    // The grid reports sign changes of the declination itself for zero crossings, or of its speed
    // for extremes; key_ names this request in later lookups.
    key_ = driver.Need(grid, {body_, in_.p1Helio, Coordinate::kDeclination}, SignChanges{!extremes_, extremes_});
  }

  void Step(const ScanGrid& g, size_t i, Ephemeris& e) override {
    if (!ReadEnds(g, key_, i)) return;
    const std::optional<double> found = extremes_ ? g.Extreme(key_, i) : g.ZeroCrossing(key_, i);
    if (!found) return;
    const double jd = *found;
    // A change met again from the next step (it lay on or past the step's
    // end) is the same event.
    if (lastRecorded_ != 0 && std::fabs(jd - lastRecorded_) < kOneSecond) return;
    // A lastRecorded_ of 0 means no event yet, so the duplicate check above is skipped.
    lastRecorded_ = jd;
    const size_t notesBefore = notes.size();
    Event ev;
    ev.kind = extremes_ ? EventKind::kExtreme : EventKind::kZeroCrossing;
    ev.jd = jd;
    ev.p1 = body_;
    if (!extremes_) {
      // South of the equator after the crossing when the declination is
      // negative at the step's end (0 counts as north).
      const bool southward = !(g.At(key_, i + 1).value >= 0.0) && g.At(key_, i).value >= 0.0;
      ev.detail = southward ? event_detail::kNorthToSouth : event_detail::kSouthToNorth;
    }
    // decl1 is in the P1 frame, while the readings below are always geocentric.
    ev.decl1 = e.At(jd, body_, in_.p1Helio, Coordinate::kDeclination, &notes).value;
    const double lonAfter = e.At(jd + kOneHour, body_, false, Coordinate::kLongitude, &notes).value;
    const double declAfter = e.At(jd + kOneHour, body_, false, Coordinate::kDeclination, &notes).value;
    // The sign number comes from 30-degree slices of the longitude an hour later: 45.0 gives
    // trunc(1.5) + 1 = 2.
    ev.signAfter = static_cast<int8_t>(static_cast<int>(std::trunc(lonAfter / 30.0)) + 1);
    ev.northAfter = declAfter >= 0.0;
    const Position lon = e.At(jd, body_, false, Coordinate::kLongitude, &notes);
    ev.geoLon1 = lon.value;
    ev.geoSpeed1 = lon.speed;
    ev.geoDecl1 = e.At(jd, body_, false, Coordinate::kDeclination, &notes).value;
    events.push_back(ev);
    // Any lookup above that added a note marks the track failed; the event is already stored.
    if (notes.size() != notesBefore) Fail();
  }

 private:
  const SearchInputs& in_;
  const bool extremes_;
  int key_ = -1;
  double lastRecorded_ = 0;
};

SearchRun RunSingleBodyScan(const SearchInputs& in, bool extremes, const RunControl& control) {
  SearchRun run;
  run.pass.calcMode = in.calcMode;
  run.pass.pairMode = 1;
  ScanDriver driver(in.ephemeris, control);
  std::vector<std::unique_ptr<SingleBodyTrack>> bodies;
  for (int16_t body = 0; body <= kLastBodyIndex; ++body) {
    if (in.p1[static_cast<size_t>(body)] != 1 || !PassesFrameClass(body, in.p1HelioBox)) continue;
    if (!driver.ephemeris(0).Computable(in.startJd, body, in.p1Helio, &run.notes)) continue;
    bodies.push_back(std::make_unique<SingleBodyTrack>(in, body, extremes));
    bodies.back()->Register(driver);
  }
  // When CollectBodyTracks reports false, the run is returned without being trimmed to the range.
  if (!CollectBodyTracks(driver, bodies, run)) return run;
  KeepWithinRange(run, in);
  return run;
}

}  // namespace

SearchRun Start_Calcs_Decl_Zero_Cross(const SearchInputs& in, const RunControl& control) {
  return RunSingleBodyScan(in, false, control);
}

SearchRun Start_Calcs_Max_Decl(const SearchInputs& in, const RunControl& control) {
  return RunSingleBodyScan(in, true, control);
}

}  // namespace quenfar
