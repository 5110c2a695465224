#include "search/declination/out_of_bounds.h"

#include <cmath>
#include <memory>
#include <vector>

#include "astro/body_catalogue.h"
#include "astro/time_conversions.h"
#include "search/common/event_order.h"
#include "search/common/scan_driver.h"
#include "search/common/bracketing_solver.h"
#include "search/common/sign_change_search.h"
#include "search/common/single_body_scan.h"

namespace quenfar {
namespace {

constexpr double kTolerance = 1e-9;  // days, about 0.1 ms
constexpr int kMaxIterations = 100;
constexpr int16_t kSun = 0, kMeanNode = 10, kTrueNode = 11, kEarth = 14;

// Points whose ecliptic latitude is zero by their definition: the Sun seen
// from the Earth (its greatest declination is the bound; it touches it at
// the solstices, within the seconds of arc the frames give), the Earth seen
// from the Sun, the lunar nodes, the Ascendant and the Midheaven. Their
// declination never exceeds the obliquity; their crossings would be noise.
bool OnTheEcliptic(int16_t body, bool helio) {
  if (helio) return body == kEarth;
  return body == kSun || body == kMeanNode || body == kTrueNode || body == kAscendant || body == kMidheaven;
}

class OutOfBoundsTrack : public BodyTrack {
 public:
  OutOfBoundsTrack(const SearchInputs& in, int16_t body) : BodyTrack(body), in_(in) {}

  void Register(ScanDriver& driver) {
    grid = driver.Grid(in_.startJd, body_ >= kAscendant ? 1.0 / 72.0 : 1.0);
    last = RangeEnd(in_);  // steps reach past the end; KeepWithinRange drops what lies beyond
    key_ = driver.Need(grid, {body_, in_.p1Helio, Coordinate::kDeclination}, SignChanges{false, true});
  }

  void Step(const ScanGrid& g, size_t i, Ephemeris& e) override {
    if (!ReadEnds(g, key_, i)) return;
    const size_t notesBefore = notes.size();
    const double t0 = g.Time(i), t1 = g.Time(i + 1);
    const double d0 = g.At(key_, i).value, d1 = g.At(key_, i + 1).value;
    if (!started_) {
      started_ = true;
      outside_ = Excess(e, t0, d0) > 0;
      if (outside_) {  // the spell began before the range: its greatest declination may lie before it too
        Candidate(t0, d0);
        GreatestBeyond(e, t0, -1.0);
      }
    }
    lastTime_ = t1;
    lastValue_ = d1;
    // Cut at the extreme: |declination| runs one way on each piece.
    const std::optional<double> extreme = g.Extreme(key_, i);
    if (extreme && *extreme > t0 && *extreme < t1) {
      const double x = *extreme;
      const double dx = Declination(e, x);
      Piece(e, t0, d0, x, dx);
      if (outside_) Candidate(x, dx);
      Piece(e, x, dx, t1, d1);
    } else {
      Piece(e, t0, d0, t1, d1);
    }
    if (notes.size() != notesBefore) Fail();
  }

  // After the walk: a spell still running at the range's end is closed
  // there; its greatest declination may lie after the range.
  void Finish(Ephemeris& e) {
    if (!outside_ || !started_) return;
    Candidate(lastTime_, lastValue_);
    e.FreshStart();  // what it finds is the question's alone, whichever units this thread took before
    GreatestBeyond(e, lastTime_, 1.0);
    CloseSpell(0);
  }

 private:
  double Declination(Ephemeris& e, double jd) { return e.At(jd, body_, in_.p1Helio, Coordinate::kDeclination, &notes).value; }
  double Excess(Ephemeris& e, double jd, double declination) { return std::fabs(declination) - e.Obliquity(jd); }

  // One piece [a, b] with the declinations at its ends.
  void Piece(Ephemeris& e, double a, double da, double b, double db) {
    const double fa = Excess(e, a, da), fb = Excess(e, b, db);
    if (SignOf(fa) == SignOf(fb) || fa == 0.0) return;
    const auto excess = [&](double jd) { return Excess(e, jd, Declination(e, jd)); };
    // The ends bracket the crossing: Brent's method cannot leave them.
    const double root = BrentRoot(excess, a, b, fa, fb, kTolerance, kMaxIterations);
    if (!(root >= a && root <= b)) return;
    if (lastRecorded_ != 0 && std::fabs(root - lastRecorded_) < kOneSecond) return;
    lastRecorded_ = root;
    Record(e, root, fb > 0);
  }

  // The greatest |declination| of the part of a spell beyond an edge of the
  // range, from `edge` on in the direction given (-1 back, +1 on), taken as
  // a candidate: day by day until the body is back in bounds (at most
  // kLongestSpell days), then the best day's neighbourhood (the edge's own
  // included) narrowed to a second by golden-section search.
  void GreatestBeyond(Ephemeris& e, double edge, double direction) {
    constexpr double kLongestSpell = 36525.0 * 2;  // days: the slowest bodies' spells last decades
    double bestJd = edge, best = std::fabs(Declination(e, edge));
    for (double day = 1.0; day <= kLongestSpell; day += 1.0) {
      const double jd = edge + direction * day;
      const BodyNotes before = notes;
      const double d = Declination(e, jd);
      if (notes != before) {  // beyond the ephemeris files: what was found stands, and no failure is noted
        notes = before;
        break;
      }
      if (Excess(e, jd, d) <= 0) break;
      if (std::fabs(d) > best) {
        best = std::fabs(d);
        bestJd = jd;
      }
    }
    // |declination| has one crest within a day either side of the best day
    // (on this side of the edge: the crest of the part inside the range is
    // the walk's own).
    const double golden = (std::sqrt(5.0) - 1.0) / 2.0;
    double a = bestJd - 1.0, b = bestJd + 1.0;
    if (direction < 0) b = std::min(b, edge);
    else a = std::max(a, edge);
    double x1 = b - golden * (b - a), x2 = a + golden * (b - a);
    double f1 = std::fabs(Declination(e, x1)), f2 = std::fabs(Declination(e, x2));
    while (b - a > kOneSecond) {
      if (f1 < f2) {
        a = x1;
        x1 = x2;
        f1 = f2;
        x2 = a + golden * (b - a);
        f2 = std::fabs(Declination(e, x2));
      } else {
        b = x2;
        x2 = x1;
        f2 = f1;
        x1 = b - golden * (b - a);
        f1 = std::fabs(Declination(e, x1));
      }
    }
    const double jd = (a + b) / 2.0;
    Candidate(jd, Declination(e, jd));
  }

  void Candidate(double jd, double declination) {
    if (std::fabs(declination) > std::fabs(peakValue_) || peakJd_ == 0) {
      peakJd_ = jd;
      peakValue_ = declination;
    }
  }

  void Record(Ephemeris& e, double jd, bool goesOut) {
    Event ev;
    ev.kind = EventKind::kOutOfBounds;
    ev.detail = goesOut ? event_detail::kGoesOut : event_detail::kComesBackIn;
    ev.jd = jd;
    ev.p1 = body_;
    const Position d = e.At(jd, body_, in_.p1Helio, Coordinate::kDeclination, &notes);
    ev.decl1 = d.value;
    ev.solverSpeed = d.speed;
    ev.obliquity = e.Obliquity(jd);
    const Position lon = e.At(jd, body_, in_.p1Helio, Coordinate::kLongitude, &notes);
    ev.lon1 = lon.value;
    ev.speed1 = lon.speed;
    const Position geo = e.At(jd, body_, false, Coordinate::kLongitude, &notes);
    ev.geoLon1 = geo.value;
    ev.geoSpeed1 = geo.speed;
    ev.geoDecl1 = e.At(jd, body_, false, Coordinate::kDeclination, &notes).value;
    ev.signAfter = static_cast<int8_t>(
        static_cast<int>(std::trunc(e.At(jd + 1.0 / 24.0, body_, false, Coordinate::kLongitude, &notes).value / 30.0)) +
        1);
    ev.northAfter = e.At(jd + 1.0 / 24.0, body_, false, Coordinate::kDeclination, &notes).value >= 0.0;
    if (goesOut) {
      outside_ = true;
      spellStart_ = jd;
      peakJd_ = 0;
      peakValue_ = 0;
      Candidate(jd, ev.decl1);
      events.push_back(ev);
      spellEvents_.push_back(events.size() - 1);
    } else {
      Candidate(jd, ev.decl1);
      events.push_back(ev);
      spellEvents_.push_back(events.size() - 1);
      CloseSpell(jd);
    }
  }

  // The events of the spell learn its bounds and its greatest declination.
  void CloseSpell(double end) {
    for (size_t n : spellEvents_) {
      events[n].influenceStart = spellStart_;
      events[n].influenceEnd = end;
      events[n].peakJd = peakJd_;
      events[n].peakValue = peakValue_;
    }
    spellEvents_.clear();
    outside_ = false;
    spellStart_ = 0;
    peakJd_ = 0;
    peakValue_ = 0;
  }

  const SearchInputs& in_;
  int key_ = -1;
  bool started_ = false, outside_ = false;
  double spellStart_ = 0, peakJd_ = 0, peakValue_ = 0;
  double lastRecorded_ = 0, lastTime_ = 0, lastValue_ = 0;
  std::vector<size_t> spellEvents_;
};

}  // namespace

SearchRun SearchOutOfBounds(const SearchInputs& given, const RunControl& control) {
  // Out of bounds is a matter of declination, whatever "Use latitudes" says.
  SearchInputs in = given;
  auto settings = std::make_shared<EphemerisSettings>(*given.ephemeris);
  settings->latitudes = false;
  in.ephemeris = settings;

  SearchRun run;
  run.pass.calcMode = in.calcMode;
  run.pass.pairMode = 1;
  ScanDriver driver(in.ephemeris, control);
  std::vector<std::unique_ptr<OutOfBoundsTrack>> bodies;
  std::vector<ScanTrack*> walk;
  for (int16_t body = 0; body <= kLastBodyIndex; ++body) {
    if (OnTheEcliptic(body, in.p1Helio)) continue;
    if (in.p1[static_cast<size_t>(body)] != 1 || !PassesFrameClass(body, in.p1HelioBox)) continue;
    if (!driver.ephemeris(0).Computable(in.startJd, body, in.p1Helio, &run.notes)) continue;
    bodies.push_back(std::make_unique<OutOfBoundsTrack>(in, body));
    bodies.back()->Register(driver);
    walk.push_back(bodies.back().get());
  }
  if (!driver.Run(walk)) {
    run.cancelled = true;
    return run;
  }
  for (const auto& t : bodies) {
    t->Finish(driver.ephemeris(0));
    KeepWalk(t->events, t->notes, t->failed, t->failedFrom, run);
  }
  KeepWithinRange(run, in);
  return run;
}

}  // namespace quenfar
