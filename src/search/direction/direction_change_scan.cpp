#include "search/direction/direction_change_scan.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

#include "astro/motion_bounds.h"
#include "search/common/bracketing_solver.h"
#include "search/common/event_order.h"
#include "search/common/scan_driver.h"
#include "search/common/sign_change_search.h"
#include "search/common/worker_pool.h"

namespace quenfar {
namespace {

constexpr int16_t kFirstScannedBody = 2;  // Mercury: the Sun and the Moon never turn
constexpr int16_t kEarth = 14;
// Days of the range a unit of work walks (a fresh library each).
constexpr size_t kPieceDays = 4096;
// The library's speeds waver by up to about 4e-8 degrees a day from moment
// to moment (a planet's, near its stations), so that a slow planet's speed
// may change sign a few times within seconds of its station. Around the
// solved station, as far as that wavering may reach at the speed's rate of
// change there (with room: this bound), the seconds' walk asks the library
// as it always does; farther out the side of the station gives the sign.
constexpr double kSpeedWaver = 1e-7;
// Days: the solver's tolerance, well inside that reach, and the least reach.
constexpr double kStationTolerance = 1e-8;
constexpr double kLeastReach = 1e-6;
// Days either side of the solved station where the rate is read.
constexpr double kRateSpan = 0.01;

int Sign(double value) { return (value > 0) - (value < 0); }

// What one unit (a body over a piece of the days) found.
struct StationPiece {
  std::vector<Event> events;
  BodyNotes notes;
  bool failed = false;
  double failedFrom = 0;
};

// The walk of one body over the days t[0] .. t.back(): the days of the
// scan's grid (step starts by repeated addition from the range's start, as
// every walk of whole days), each step [t[i], t[i+1]] a day whose speed
// changes sign holding a station. With a gap bound it looks at every gap-th
// day only: a station lies between two looked-at days exactly when their
// speeds differ in sign, since no two stations come that close; the day it
// falls in is then the one that holds the solved moment.
class StationWalk {
 public:
  StationWalk(const SearchInputs& in, int16_t body, int gap, Ephemeris& e, StationPiece& out)
      : in_(in), body_(body), gap_(static_cast<size_t>(std::max(gap, 1))), bounded_(gap > 0), e_(e), out_(out) {}

  void Walk(const std::vector<double>& t) {
    t_ = &t;
    const size_t last = t.size() - 1;
    double vi = 0;
    if (!Speed(0, vi)) return;
    for (size_t i = 0; i < last && !out_.failed;) {
      const size_t j = std::min(i + gap_, last);
      double vj = 0;
      if (!Speed(j, vj, false)) {
        DayByDay(i, j);  // where the library stops, to the day
        return;
      }
      if (Sign(vi) != Sign(vj)) {
        if (bounded_) StationBetween(i, j, vi, vj);
        else Station(i, vi, vj);
      }
      i = j;
      vi = vj;
    }
  }

 private:
  // The speed on day i; a failure is noted (when asked) with the step it ends.
  bool Speed(size_t i, double& v, bool noteFailure = true) {
    const Position p = e_.At((*t_)[i], body_, false, Coordinate::kLongitude, noteFailure ? &out_.notes : nullptr);
    if (!p.ok) {
      if (noteFailure) Fail((*t_)[i > 0 ? i - 1 : 0]);
      return false;
    }
    v = p.speed;
    return true;
  }

  double Quantity(double jd) { return e_.At(jd, body_, false, Coordinate::kLongitude).speed; }

  void Fail(double stepStart) {
    if (out_.failed) return;
    out_.failed = true;
    out_.failedFrom = stepStart;
  }

  // The days from i to j one by one, as far as the library gives them.
  void DayByDay(size_t i, size_t j) {
    double vi = 0;
    if (!Speed(i, vi)) return;
    for (size_t k = i; k < j; ++k) {
      double vk = 0;
      if (!Speed(k + 1, vk)) return;
      if (Sign(vi) != Sign(vk)) Station(k, vi, vk);
      vi = vk;
    }
  }

  // The one station between days i and j: solved there, then its day found.
  void StationBetween(size_t i, size_t j, double vi, double vj) {
    const auto speed = [this](double jd) { return Quantity(jd); };
    // The library's speeds near a station differ in their last digits
    // (some 1e-8 degrees a day) with what it was asked before: asked
    // afresh for each station, from the solve on, a station's moment is the
    // same whatever range, piece or day it is found from.
    e_.FreshStart();
    const double root = BrentRoot(speed, (*t_)[i], (*t_)[j], vi, vj, kStationTolerance);
    if (!std::isfinite(root)) {
      DayByDay(i, j);
      return;
    }
    e_.FreshStart();  // and again for the walk, so that it does not depend on the bracket either
    const double rate = std::fabs(Quantity(root + kRateSpan) - Quantity(root - kRateSpan)) / (2 * kRateSpan);
    const double reach = std::max(kLeastReach, kSpeedWaver / rate);
    // The day whose step holds the root; where it lies near a day's edge
    // the days are looked at one by one.
    const size_t day = static_cast<size_t>(std::upper_bound(t_->begin() + static_cast<long>(i),
                                                            t_->begin() + static_cast<long>(j), root) -
                                           t_->begin()) - 1;
    if (!(reach < 0.01) || root - (*t_)[day] < reach || (*t_)[day + 1] - root < reach) {
      DayByDay(i, j);
      return;
    }
    Station(day, vi, vj, root, reach);
  }

  // The station in the step starting on day `day`, whose speeds at its ends
  // have the signs of before and after: its second found as the walk of
  // hours, minutes and seconds finds it, settled inside that second. With a
  // solved root the walk reads the library only near it: elsewhere the
  // side of the root gives the sign.
  void Station(size_t day, double before, double after, double root = NAN, double reach = 0) {
    const double start = (*t_)[day];
    if (!std::isfinite(root)) e_.FreshStart();
    const auto speed = [this](double jd) { return Quantity(jd); };
    std::optional<double> second;
    if (std::isfinite(root)) {
      const double signBefore = Sign(before), signAfter = Sign(after);
      second = FindSignChangeSecond(start, [&](double jd) {
        if (jd < root - reach) return signBefore;
        if (jd > root + reach) return signAfter;
        return Quantity(jd);
      });
    } else {
      second = FindSignChangeSecond(start, speed);
    }
    const std::optional<double> found = SettleInSecond(second, speed);
    if (!found) return;
    const double jd = *found;
    const size_t notesBefore = out_.notes.size();
    Event ev;
    ev.kind = EventKind::kStation;
    ev.jd = jd;
    ev.p1 = body_;
    // Retrograde after the station when the speed is negative after it (or,
    // where it is 0 to the last bit, when it was positive before it).
    const bool retrograde = after < 0.0 || (after == 0.0 && before > 0.0);
    ev.detail = retrograde ? event_detail::kTurnsRetrograde : event_detail::kTurnsDirect;
    const Position lon = e_.At(jd, body_, false, Coordinate::kLongitude, &out_.notes);
    ev.geoLon1 = lon.value;
    ev.geoSpeed1 = lon.speed;
    ev.geoDecl1 = e_.At(jd, body_, false, Coordinate::kDeclination, &out_.notes).value;
    if (out_.notes.size() != notesBefore) {
      Fail(start);
      return;
    }
    out_.events.push_back(ev);
  }

  const SearchInputs& in_;
  const int16_t body_;
  const size_t gap_;
  const bool bounded_;
  Ephemeris& e_;
  StationPiece& out_;
  const std::vector<double>* t_ = nullptr;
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
  std::vector<int16_t> bodies;
  for (int16_t body = kFirstScannedBody; body <= kLastBodyIndex; ++body) {
    if (!ScannedBody(in, body)) continue;
    if (!driver.ephemeris(0).Computable(in.startJd, body, false, &run.notes)) continue;
    bodies.push_back(body);
  }
  if (bodies.empty()) return run;

  // The days of the scan, by repeated addition: every day from the range's
  // start that begins no later than its end, and the end of the last.
  const double last = RangeEnd(in);
  std::vector<double> days;
  double t = in.startJd;
  for (; t <= last; t += 1.0) days.push_back(t);
  days.push_back(t);
  const size_t steps = days.size() - 1;
  const size_t pieces = (steps + kPieceDays - 1) / kPieceDays;

  std::vector<StationPiece> done(bodies.size() * pieces);
  std::atomic<size_t> finished{0};
  driver.pool().ForEach(done.size(), [&](size_t item, int worker) {
    if (control.Cancelled()) return;
    const size_t b = item / pieces, p = item % pieces;
    const size_t from = p * kPieceDays, to = std::min(steps, from + kPieceDays);
    const std::vector<double> pieceDays(days.begin() + static_cast<long>(from), days.begin() + static_cast<long>(to) + 1);
    StationWalk walk(in, bodies[b], StationGapBound(*in.ephemeris, bodies[b]), driver.Unit(worker), done[item]);
    walk.Walk(pieceDays);
    if (control.progress) control.progress(static_cast<double>(++finished) / static_cast<double>(done.size()));
  });
  if (control.Cancelled()) {
    run.cancelled = true;
    return run;
  }
  // Each body's stations in time order, as far as the library went.
  for (size_t b = 0; b < bodies.size(); ++b) {
    std::vector<Event> events;
    BodyNotes notes;
    bool failed = false;
    double failedFrom = 0;
    for (size_t p = 0; p < pieces && !failed; ++p) {
      StationPiece& piece = done[b * pieces + p];
      events.insert(events.end(), piece.events.begin(), piece.events.end());
      notes.insert(piece.notes.begin(), piece.notes.end());
      failed = piece.failed;
      failedFrom = piece.failedFrom;
    }
    KeepWalk(events, notes, failed, failedFrom, run);
  }
  KeepWithinRange(run, in);
  return run;
}

}  // namespace quenfar
