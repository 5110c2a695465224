#include "search/lunar/moon_walk.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

#include "astro/motion_bounds.h"
#include "astro/time_conversions.h"
#include "search/common/bracketing_solver.h"
#include "search/common/event_order.h"
#include "search/common/scan_driver.h"
#include "search/common/worker_pool.h"
#include "search/longitude/longitude_scan.h"

namespace quenfar {
namespace {

constexpr int16_t kMoon = 1;
// The Moon's slowest geocentric motion (degrees per day) over the years of
// the library's files, with room: 11.7 at its slowest.
constexpr double kMoonSlowest = 11.5;
// A partner is walked against when the Moon outruns it by at least this
// much (degrees per day) whatever both do.
constexpr double kLeastOutrun = 5.0;
constexpr double kPieceDays = 400.0;
constexpr double kTolerance = 1e-10;  // days: Brent's tolerance where Newton's steps stray
// Days: a Newton step this small leaves the next one under 1e-13 days (the
// elongation's rate changes by less than a degree a day per day, and the
// Moon outruns its partner by more than five), so it is the last.
constexpr double kLastCorrection = 1e-6;
constexpr int kMaxSteps = 30;

double Wrapped360(double degrees) {
  double d = std::fmod(degrees, 360.0);
  if (d < 0) d += 360.0;
  return d;
}

double Wrapped180(double degrees) {
  double d = Wrapped360(degrees);
  return d > 180.0 ? d - 360.0 : d;
}

// One target of the elongation (Moon less partner, 0..360) and its slot.
struct Target {
  double angle = 0;
  int16_t slot = 0;
};

// The walk of one pair over one piece of the range: the roots of each
// target in [from, to), in time order, with their slots.
struct Crossing {
  double jd = 0;
  int16_t slot = 0;
};

class PairPiece {
 public:
  PairPiece(const SearchInputs& in, int16_t partner, Coordinate coordinate, double outrunLow, double outrunHigh,
            const std::vector<Target>& targets)
      : in_(in), partner_(partner), coordinate_(coordinate), low_(outrunLow), high_(outrunHigh), targets_(targets) {}

  // False when the library failed (the moment in failedAt).
  bool Walk(Ephemeris& e, double from, double to, std::vector<Crossing>& out, BodyNotes& notes, double& failedAt) {
    double elongation = 0, rate = 0;
    if (!Elongation(e, from, elongation, rate, notes)) {
      failedAt = from;
      return false;
    }
    double t = from;
    bool first = true;
    for (;;) {
      // The next target ahead; on the piece's start a target reached there counts.
      const Target* next = nullptr;
      double ahead = 1e9;
      for (const Target& target : targets_) {
        double d = Wrapped360(target.angle - elongation);
        if (d > 360.0 - 1e-9) d = 0.0;
        if (!first && d < 1e-7) d += 360.0;  // the one just reached
        if (d < ahead) {
          ahead = d;
          next = &target;
        }
      }
      first = false;
      if (!next) return true;
      // It is crossed between these, however the two move.
      const double earliest = t + ahead / high_, latest = t + ahead / low_;
      if (earliest >= to + kOneSecond) return true;
      double root = 0;
      double rateAtRoot = 0;
      if (!Settle(e, t, ahead / std::max(rate, low_), earliest, latest, next->angle, root, rateAtRoot, notes)) {
        failedAt = t;
        return false;
      }
      if (root >= to + kOneSecond) return true;
      if (root >= from - kOneSecond) out.push_back({root, next->slot});
      t = root;
      // At the root the elongation is the target's, and its rate that of
      // the last step (Newton's) or asked there (Brent's).
      elongation = next->angle;
      rate = rateAtRoot;
      if (!(rate > 0) && !Elongation(e, t, elongation, rate, notes)) {
        failedAt = t;
        return false;
      }
    }
  }

 private:
  // The elongation (degrees) at jd in the scan's coordinate, and its rate.
  bool Elongation(Ephemeris& e, double jd, double& elongation, double& rate, BodyNotes& notes) {
    const Position moon = e.At(jd, kMoon, false, coordinate_, &notes);
    Position other;
    if (in_.pairMode == 0) {
      other.value = in_.zodiacDegree;
    } else if (!in_.transit) {
      other.value = in_.natalLongitudes[static_cast<size_t>(partner_)];
    } else {
      other = e.At(jd, partner_, in_.p2Helio, coordinate_, &notes);
    }
    if (!moon.ok || !other.ok) return false;
    elongation = Wrapped360(moon.value - other.value);
    rate = moon.speed - other.speed;
    return true;
  }

  // The root of the elongation's target near t + step, by Newton's method
  // from there; Brent's method between the bounds where a step strays.
  bool Settle(Ephemeris& e, double t, double step, double earliest, double latest, double angle, double& root,
              double& rateAtRoot, BodyNotes& notes) {
    rateAtRoot = 0;
    double x = t + step;
    for (int n = 0; n < kMaxSteps; ++n) {
      double elongation = 0, rate = 0;
      if (!Elongation(e, x, elongation, rate, notes)) return false;
      const double g = Wrapped180(elongation - angle);
      if (!(rate > 0)) break;
      const double correction = g / rate;
      const double next = x - correction;
      if (!(next >= earliest - 1.0 && next <= latest + 1.0)) break;
      x = next;
      if (std::fabs(correction) < kLastCorrection) {
        root = x;
        rateAtRoot = rate;
        return true;
      }
    }
    bool ok = true;
    const auto g = [&](double jd) {
      double elongation = 0, rate = 0;
      ok = Elongation(e, jd, elongation, rate, notes) && ok;
      return Wrapped180(elongation - angle);
    };
    const double a = earliest - kOneSecond, b = latest + kOneSecond;
    root = BrentRoot(g, a, b, g(a), g(b), kTolerance);
    return ok && std::isfinite(root);
  }

  const SearchInputs& in_;
  const int16_t partner_;
  const Coordinate coordinate_;
  const double low_, high_;
  const std::vector<Target>& targets_;
};

}  // namespace

std::optional<SearchRun> WalkMoon(const SearchInputs& in, const RunControl& control) {
  if (in.p1Helio) return std::nullopt;
  for (int16_t b = 0; b <= kLastBodyIndex; ++b)
    if (in.p1[static_cast<size_t>(b)] == 1 && b != kMoon) return std::nullopt;
  if (in.calcMode == CalcMode::kInfluence) return std::nullopt;

  SearchRun run = LongitudeRunOf(in);
  ScanDriver driver(in.ephemeris, control);
  driver.Unit(0);
  const std::vector<std::pair<int16_t, int16_t>> pairs = LongitudeScanPairs(in, driver.ephemeris(0), &run.notes);

  // Each pair's bounds of the Moon's lead over its partner.
  struct Walked {
    int16_t partner = 0;
    Coordinate coordinate = Coordinate::kLongitude;
    double low = 0, high = 0;
  };
  const double moonFastest = LongitudeSpeedBound(*in.ephemeris, kMoon, false);
  if (!(moonFastest > 0)) return std::nullopt;
  std::vector<Walked> walked;
  for (const auto& [p1, p2] : pairs) {
    Walked w;
    w.partner = p2;
    w.coordinate = PairScanCoordinate(in, p1, p2);
    const bool moving = in.pairMode == 1 && in.transit;
    const double partnerBound = moving ? LongitudeSpeedBound(*in.ephemeris, p2, in.p2Helio) : 0.0;
    if (moving && !(partnerBound > 0)) return std::nullopt;  // a chart angle, a body without a bound
    w.low = kMoonSlowest - partnerBound;
    w.high = moonFastest + partnerBound;
    if (w.low < kLeastOutrun) return std::nullopt;
    walked.push_back(w);
  }
  std::vector<Target> targets;
  for (int16_t k = 0; k <= kCustomSlot; ++k) {
    if (in.aspects[static_cast<size_t>(k)] != 1) continue;
    const double angle = static_cast<double>(in.angles[static_cast<size_t>(k)]);
    if (!std::isfinite(angle)) return std::nullopt;
    const double a = Wrapped360(angle);
    targets.push_back({a, k});
    if (a != 0.0 && a != 180.0) targets.push_back({Wrapped360(-angle), k});
  }

  const double from = in.startJd, to = RangeEnd(in);
  const size_t pieces = std::max<size_t>(1, static_cast<size_t>(std::ceil((to - from) / kPieceDays)));
  struct Piece {
    std::vector<Crossing> crossings;
    BodyNotes notes;
    double failedAt = 0;
    bool failed = false;
  };
  std::vector<Piece> done(walked.size() * pieces);
  std::atomic<size_t> finished{0};
  driver.pool().ForEach(done.size(), [&](size_t item, int worker) {
    if (control.Cancelled()) return;
    const size_t w = item / pieces, p = item % pieces;
    const double a = from + static_cast<double>(p) * kPieceDays;
    const double b = p + 1 == pieces ? to : std::min(to, a + kPieceDays);
    Ephemeris& e = driver.Unit(worker);
    Piece& piece = done[item];
    PairPiece walk(in, walked[w].partner, walked[w].coordinate, walked[w].low, walked[w].high, targets);
    piece.failed = !walk.Walk(e, a, b, piece.crossings, piece.notes, piece.failedAt);
    if (control.progress)
      control.progress(static_cast<double>(++finished) / static_cast<double>(done.size()));
  });
  if (control.Cancelled()) {
    run.cancelled = true;
    return run;
  }
  // Each pair's crossings in time order, a root met at a piece's edge once,
  // then their events (in units of the pieces again, so that the positions
  // recorded are those of a fresh library too).
  std::vector<std::vector<Crossing>> kept(done.size());
  for (size_t w = 0; w < walked.size(); ++w) {
    std::vector<double> last(kAspectCount, -1e300);
    for (size_t p = 0; p < pieces; ++p) {
      Piece& piece = done[w * pieces + p];
      std::sort(piece.crossings.begin(), piece.crossings.end(),
                [](const Crossing& x, const Crossing& y) { return x.jd < y.jd; });
      for (const Crossing& c : piece.crossings) {
        double& previous = last[static_cast<size_t>(c.slot)];
        if (std::fabs(c.jd - previous) < kOneSecond) continue;
        previous = c.jd;
        kept[w * pieces + p].push_back(c);
      }
    }
  }
  std::vector<std::vector<Event>> events(done.size());
  std::vector<BodyNotes> recordNotes(done.size());
  driver.pool().ForEach(done.size(), [&](size_t item, int worker) {
    if (control.Cancelled()) return;
    Ephemeris& e = driver.Unit(worker);
    const int16_t partner = walked[item / pieces].partner;
    for (const Crossing& c : kept[item])
      events[item].push_back(PairEventAt(e, in, kMoon, partner, c.jd, c.slot, false, &recordNotes[item]));
  });
  if (control.Cancelled()) {
    run.cancelled = true;
    return run;
  }
  for (size_t w = 0; w < walked.size(); ++w) {
    std::vector<Event> pairEvents;
    BodyNotes notes;
    bool failed = false;
    double failedFrom = 0;
    for (size_t p = 0; p < pieces; ++p) {
      const size_t item = w * pieces + p;
      notes.insert(done[item].notes.begin(), done[item].notes.end());
      notes.insert(recordNotes[item].begin(), recordNotes[item].end());
      if (!failed && (done[item].failed || !recordNotes[item].empty())) {
        failed = true;
        failedFrom = done[item].failed ? done[item].failedAt : from + static_cast<double>(p) * kPieceDays;
      }
      pairEvents.insert(pairEvents.end(), events[item].begin(), events[item].end());
    }
    KeepWalk(pairEvents, notes, failed, failedFrom, run);
  }
  KeepWithinRange(run, in);
  return run;
}

}  // namespace quenfar
