#include "search/longitude/midpoints.h"

#include <array>
#include <cmath>
#include <memory>

#include "astro/body_catalogue.h"
#include "astro/time_conversions.h"
#include "search/common/event_order.h"
#include "search/common/scan_driver.h"
#include "search/common/separation.h"
#include "search/common/separation_roots.h"
#include "search/common/single_body_scan.h"
#include "search/longitude/longitude_scan.h"

namespace quenfar {
namespace {

constexpr double kTolerance = 1e-7;  // days, under a hundredth of a second
constexpr int kMaxIterations = 100;
constexpr double kExact = 1e-4;      // degrees: the separation at a kept root

// Step of a body against a pair: the finest of its two pairings.
double MidpointStep(int16_t p1, const MidpointPair& pair) {
  return std::min(PairScanStep(p1, pair.a), PairScanStep(p1, pair.b));
}

class MidpointTrack : public BodyTrack {
 public:
  MidpointTrack(const SearchInputs& in, int16_t p1, MidpointPair pair) : BodyTrack(p1), in_(in), pair_(pair) {}

  void Register(ScanDriver& driver) {
    grid = driver.Grid(in_.startJd, MidpointStep(body_, pair_));
    last = RangeEnd(in_);  // steps reach past the end; KeepWithinRange drops what lies beyond
    key1_ = driver.Need(grid, {body_, in_.p1Helio, Coordinate::kLongitude});
    keyA_ = driver.Need(grid, {pair_.a, in_.p2Helio, Coordinate::kLongitude});
    keyB_ = driver.Need(grid, {pair_.b, in_.p2Helio, Coordinate::kLongitude});
  }

  void Step(const ScanGrid& g, size_t i, Ephemeris& e) override {
    // All three ends are read, and each failure noted, before the step is judged.
    const bool bodyEnds = Ends(g, key1_, body_, i);
    const bool aEnds = Ends(g, keyA_, pair_.a, i);
    const bool bEnds = Ends(g, keyB_, pair_.b, i);
    if (!(bodyEnds && aEnds && bEnds)) {
      Fail();
      return;
    }
    const size_t notesBefore = notes.size();
    const double t0 = g.Time(i), t1 = g.Time(i + 1);
    const Position& x0 = g.At(key1_, i);
    const Position& x1 = g.At(key1_, i + 1);
    const double a0 = x0.value, a1 = x1.value;
    const double m0 = NearerMidpoint(g.At(keyA_, i).value, g.At(keyB_, i).value);
    const double m1 = NearerMidpoint(g.At(keyA_, i + 1).value, g.At(keyB_, i + 1).value);
    // The body's speed against the midpoint's (the mean of the pair's) at the ends.
    const double r0 = x0.speed - (g.At(keyA_, i).speed + g.At(keyB_, i).speed) / 2.0;
    const double r1 = x1.speed - (g.At(keyA_, i + 1).speed + g.At(keyB_, i + 1).speed) / 2.0;
    for (int16_t k = 0; k <= kCustomSlot; ++k) {
      if (in_.aspects[static_cast<size_t>(k)] != 1) continue;
      const float angle = in_.angles[static_cast<size_t>(k)];
      const auto separation = [&](double jd) {
        const double x = jd == t0 ? a0 : jd == t1 ? a1 : e.At(jd, body_, in_.p1Helio, Coordinate::kLongitude, &notes).value;
        const double m = jd == t0 ? m0 : jd == t1 ? m1 : Midpoint(e, jd).value;
        return SignedSeparation(x, m, angle);
      };
      const auto rate = [&](double jd) {
        return e.At(jd, body_, in_.p1Helio, Coordinate::kLongitude, &notes).speed - Midpoint(e, jd).speed;
      };
      for (const double root : SeparationRoots(separation, rate, {t0, SignedSeparation(a0, m0, angle), r0},
                                               {t1, SignedSeparation(a1, m1, angle), r1}, kTolerance,
                                               kMaxIterations))
        Keep(e, root, k, angle, separation);
    }
    if (notes.size() != notesBefore) Fail();
  }

 private:
  // Records the root of slot k unless it is no aspect of the nearer midpoint
  // or was recorded from the step before.
  template <typename F>
  void Keep(Ephemeris& e, double root, int16_t k, float angle, F&& separation) {
    if (std::fabs(separation(root)) > kExact) return;  // the midpoint's jump, not an aspect
    if (Opposite(e, root)) return;  // no nearer midpoint: a body of the pair touches 90 there, no more
    double& lastRecorded = lastRecorded_[static_cast<size_t>(k)];
    if (lastRecorded != 0 && std::fabs(root - lastRecorded) < kOneSecond) return;
    lastRecorded = root;
    events.push_back(Record(e, root, k, angle));
  }

  // Whether both ends of step i of a key are positions the library gave;
  // a failure notes the body it belongs to.
  bool Ends(const ScanGrid& g, int key, int16_t body, size_t i) {
    bool ok = true;
    for (size_t at : {i, i + 1}) {
      if (g.At(key, at).ok) continue;
      notes.insert({body, g.Failure(key, at)});
      ok = false;
    }
    return ok;
  }

  // Whether the pair stands opposite at jd (within a thousandth of a
  // degree), where the nearer midpoint is not defined and jumps.
  bool Opposite(Ephemeris& e, double jd) {
    const double a = e.At(jd, pair_.a, in_.p2Helio, Coordinate::kLongitude, &notes).value;
    const double b = e.At(jd, pair_.b, in_.p2Helio, Coordinate::kLongitude, &notes).value;
    return AngularDistance(a, b) > 180.0 - 1e-3;
  }

  // The nearer midpoint of the pair at jd in a frame, with its speed.
  Position Midpoint(Ephemeris& e, double jd, bool geocentric = false) {
    const bool helio = geocentric ? false : in_.p2Helio;
    const Position a = e.At(jd, pair_.a, helio, Coordinate::kLongitude, &notes);
    const Position b = e.At(jd, pair_.b, helio, Coordinate::kLongitude, &notes);
    Position m;
    m.value = NearerMidpoint(a.value, b.value);
    m.speed = (a.speed + b.speed) / 2.0;
    m.ok = a.ok && b.ok;
    return m;
  }

  Event Record(Ephemeris& e, double jd, int16_t slot, float angle) {
    Event ev;
    ev.kind = EventKind::kMidpoint;
    ev.jd = jd;
    ev.p1 = body_;
    ev.p2 = -1;
    ev.pair = {pair_.a, pair_.b};
    ev.slot = slot;
    ev.angle = angle;
    const Position own = e.At(jd, body_, in_.p1Helio, Coordinate::kLongitude, &notes);
    ev.lon1 = own.value;
    ev.speed1 = ev.solverSpeed = own.speed;
    const Position m = Midpoint(e, jd);
    ev.lon2 = m.value;
    ev.speed2 = m.speed;
    const Position geo = e.At(jd, body_, false, Coordinate::kLongitude, &notes);
    ev.geoLon1 = geo.value;
    ev.geoSpeed1 = geo.speed;
    ev.geoDecl1 = ev.decl1 = e.At(jd, body_, false, Coordinate::kDeclination, &notes).value;
    const Position geoMid = Midpoint(e, jd, true);
    ev.geoLon2 = geoMid.value;
    ev.geoSpeed2 = geoMid.speed;
    return ev;
  }

  const SearchInputs& in_;
  const MidpointPair pair_;
  int key1_ = -1, keyA_ = -1, keyB_ = -1;
  std::array<double, kAspectCount> lastRecorded_{};
};

}  // namespace

double NearerMidpoint(double a, double b) {
  double d = std::fmod(b - a, 360.0);
  if (d > 180.0) d -= 360.0;
  if (d <= -180.0) d += 360.0;
  double m = std::fmod(a + d / 2.0, 360.0);
  if (m < 0) m += 360.0;
  return m;
}

SearchRun SearchMidpoints(const SearchInputs& in, const std::vector<MidpointPair>& pairs,
                                const RunControl& control) {
  SearchRun run;
  run.pass.calcMode = in.calcMode;
  run.pass.pairMode = 1;
  ScanDriver driver(in.ephemeris, control);
  Ephemeris& first = driver.ephemeris(0);
  std::vector<std::unique_ptr<MidpointTrack>> tracks;
  for (int16_t p1 = 0; p1 <= kLastBodyIndex; ++p1) {
    if (in.p1[static_cast<size_t>(p1)] != 1 || !PassesFrameClass(p1, in.p1HelioBox)) continue;
    if (!first.Computable(in.startJd, p1, in.p1Helio, &run.notes)) continue;
    for (const MidpointPair& pair : pairs) {
      if (!first.Computable(in.startJd, pair.a, in.p2Helio, &run.notes) ||
          !first.Computable(in.startJd, pair.b, in.p2Helio, &run.notes))
        continue;
      tracks.push_back(std::make_unique<MidpointTrack>(in, p1, pair));
      tracks.back()->Register(driver);
    }
  }
  if (!CollectBodyTracks(driver, tracks, run)) return run;
  KeepWithinRange(run, in);
  return run;
}

}  // namespace quenfar
