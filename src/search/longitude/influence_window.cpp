#include "search/longitude/influence_window.h"

#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <limits>

#include "astro/time_conversions.h"
#include "search/common/bracketing_solver.h"
#include "search/common/longitude_table.h"

namespace quenfar {
namespace {

// The edges are found to this (days, under two hundredths of a second).
constexpr double kTolerance = 2e-7;
constexpr int kMaxIterations = 100;
// Room kept on top of what P1's speed bound allows, days.
constexpr double kRoom = 0.01;
// The longest piece of time looked into at once where a crossing may be
// near, days: P1 moves less than half a turn over it (for the chart angles,
// which turn once a day, 20 minutes).
constexpr double kPiece = 1.0;
constexpr double kAnglePiece = 1.0 / 72.0;
// A crossing on the table is settled on the library's own positions: by
// secant steps from the table's rate (see Polished), or, where they stray,
// by Newton's method with the library's speeds, which a step under this
// (days, under a second) ends, the error after it being of the order of its
// square.
constexpr double kCloseEnough = 1e-5;
// A step longer than this (days) means the table's crossing is not the
// library's: the crossing is then sought in the piece on the library. (The
// table of a slow planet can be an hour or so off the library's moment
// where the planet barely moves; the steps still end there in two or three.)
constexpr double kFarFromTable = 0.05;
// Within this (degrees of longitude) of the Sun, the light of a planet is
// bent by an amount that changes too fast for the table (see NearTheSun);
// at 3 degrees the bending changes Neptune's speed by a three-thousandth.
constexpr double kNearTheSun = 3.0;
// The error (days, under a thousandth of a second) a step may leave for the
// walk to take its end.
constexpr double kLeftAfterStep = 1e-9;

// Whether the speed bound can pass over time: P1 reaches none of the
// crossing points before it has moved their distance. Not for a body
// without a bound, nor for the small angles kept from passing over before.
bool BoundHolds(const InfluenceQuestion& q) {
  if (!(q.speedBound > 0)) return false;
  const double a = static_cast<double>(q.angle);
  return a == 0.0 || a == 180.0 || (a >= 10.0 && a <= 170.0);
}

// An angle brought into (-180, 180].
double Wrapped(double degrees) {
  double d = std::fmod(degrees, 360.0);
  if (d <= -180.0) d += 360.0;
  if (d > 180.0) d -= 360.0;
  return d;
}

// The arc (0..360) from a longitude to a point, going the way of a motion's sign.
double ArcTo(double from, double point, double way) {
  double d = std::fmod((point - from) * way, 360.0);
  if (d < 0) d += 360.0;
  return d;
}

// P1 at a moment: its longitude and speed.
struct Sample {
  double jd = 0;
  Position p;
};

// One side of the window (start or end): walks from the exact time, back
// for the start and forward for the end, to the first moment P1 makes the
// aspect exactly to either of the two targets (u - orb and u + orb: P1 at a
// target plus or minus the angle), and then, when the second target's
// moment came first, on to the end of its local calendar day for the
// first target's, which wins a tie (find_start_or_end_of_influence twice).
class SideWalk {
 public:
  SideWalk(Ephemeris& ephemeris, const InfluenceQuestion& q, double firstTarget, double secondTarget, bool start,
           BodyNotes* notes)
      : e_(ephemeris), q_(q), start_(start), notes_(notes), s_(start ? -1.0 : 1.0),
        boundHolds_(BoundHolds(q)), piece_(q.p1 >= kAscendant ? kAnglePiece : kPiece),
        step_(LongitudeTableStep(q.p1, q.helio)) {
    targets_[0] = firstTarget;
    targets_[1] = secondTarget;
  }

  double Run() {
    // A second of slack behind the exact time lets the exact moment itself
    // be found when the orb is 0. The start is sought up to 368 days back,
    // the end up to 369 days on.
    const double from = q_.exactJd - s_ * kOneSecond;
    const double limit = q_.exactJd + s_ * (start_ ? 368.0 : 369.0);
    Sample a = At(from);
    while (a.p.ok && Ahead(a.jd, limit) && !(found_[1] != 0 && Past(a.jd))) {
      // Time over which P1 cannot reach a crossing point is passed over.
      if (boundHolds_) {
        const double reach = Distance(a.p.value) / q_.speedBound - kRoom;
        if (reach >= piece_) {
          a = At(Ahead(a.jd + s_ * reach, limit) ? a.jd + s_ * reach : limit);
          continue;
        }
      }
      const double next = Ahead(a.jd + s_ * piece_, limit) ? a.jd + s_ * piece_ : limit;
      const Sample b = At(next);
      if (!b.p.ok) break;
      // A piece over which P1 turns is cut where it turns, so that P1 moves
      // one way over each part.
      const bool turns = (a.p.speed > 0 && b.p.speed < 0) || (a.p.speed < 0 && b.p.speed > 0);
      double station = 0;
      if (turns)
        station = BrentRoot([&](double x) { return At(x).p.speed; }, a.jd, b.jd, a.p.speed, b.p.speed, kTolerance,
                            kMaxIterations);
      if (turns && std::isfinite(station) && station != a.jd && station != b.jd) {
        const Sample m = At(station);
        if (Part(a, m) || Part(m, b)) break;
      } else if (Part(a, b)) {
        break;
      }
      a = b;
    }
    return Nearer();
  }

 private:
  bool Ahead(double jd, double limit) const { return start_ ? jd > limit : jd < limit; }

  // P1 at a moment: on the table when it has one, else from the library.
  Sample At(double jd) {
    if (step_ > 0) return Sample{jd, TableLongitude(e_, q_.p1, q_.helio, step_, jd, notes_)};
    return Sample{jd, e_.At(jd, q_.p1, q_.helio, Coordinate::kLongitude, notes_)};
  }

  // The moment P1 is at the point, on the library's positions, from the
  // crossing the table gives at x in the piece from..to (days, in the walk's
  // order): Newton's method with the library's speeds, or, where that
  // strays, Brent's method on the library over the piece, widened by what
  // the table may be off (a crossing a hair past the piece's end on the
  // library is still this piece's).
  double Polished(double x, double point, double way, double from, double to) {
    from -= s_ * kFarFromTable;
    to += s_ * kFarFromTable;
    const double low = std::fmin(from, to), high = std::fmax(from, to);
    auto f = [&](double jd) {
      const Position p = e_.At(jd, q_.p1, q_.helio, Coordinate::kLongitude, notes_);
      return p.ok ? way * Wrapped(p.value - point) : NAN;
    };
    // The crossing on the table is settled with positions of the library
    // without their speeds, which cost it a fifth less: a first step on the
    // table's rate, then secant steps. The table's rate is off by no more
    // than its gap (TableRateGap, counted ten times over), and a step on it
    // leaves that fraction of its length; a secant step leaves about
    // |acceleration / (2 speed)| times the product of the last two steps,
    // again counted ten times.
    const Position onTable = At(x).p;
    const bool nearSun = NearTheSun(x, onTable);
    if (onTable.ok && onTable.speed != 0.0 && !nearSun) {
      const double rate = std::fabs(onTable.speed);
      const double gap = TableRateGap(e_, q_.p1, q_.helio, step_, x, notes_);
      double x0 = x, g0 = Off(x0, point);
      double step = -g0 / onTable.speed;
      double left = std::fabs(step) * 10.0 * gap / rate;
      for (int i = 0; i < 4 && std::isfinite(step) && std::fabs(step) < kFarFromTable; ++i) {
        const double x1 = x0 + step;
        if (x1 < low || x1 > high) break;
        if (left < kLeftAfterStep) return x1;
        const double g1 = Off(x1, point);
        if (g1 == 0.0) return x1;
        if (!std::isfinite(g1) || g1 == g0) break;
        const double next = -g1 * (x1 - x0) / (g1 - g0);
        left = 10.0 * std::fabs(Acceleration(x1) / (2.0 * rate)) * std::fabs(step) * std::fabs(next);
        x0 = x1;
        g0 = g1;
        step = next;
      }
    }
    for (int i = 0; i < 8; ++i) {
      const Position p = e_.At(x, q_.p1, q_.helio, Coordinate::kLongitude, notes_);
      if (!p.ok || p.speed == 0.0) break;
      const double step = -Wrapped(p.value - point) / p.speed;
      if (!(std::fabs(step) < kFarFromTable)) break;
      x += step;
      if (x < low || x > high) break;
      if (std::fabs(step) < kCloseEnough || (!nearSun && NewtonDoneAfter(x, step, p.speed))) return x;
    }
    return BrentRoot(f, from, to, f(from), f(to), kTolerance, kMaxIterations);
  }

  // Whether a Newton step of the given length (days), at P1's speed, has
  // left an error under 1e-9 day: the error after it is about
  // |acceleration / (2 speed)| step squared, counted ten times over.
  bool NewtonDoneAfter(double x, double step, double speed) {
    return 10.0 * std::fabs(Acceleration(x) / (2.0 * speed)) * step * step < kLeftAfterStep;
  }

  // Whether the library bends P1's light (p1: P1 on its table at x) by the
  // Sun's gravity at x by an amount that changes within hours: a planet seen
  // from the Earth within kNearTheSun degrees of longitude of the Sun. Its positions then turn
  // faster than any table of days can follow (Neptune's speed changes by a
  // quarter within an hour of its conjunction), so neither the table's rate
  // nor its acceleration says how far a step is off.
  bool NearTheSun(double x, const Position& p1) {
    if (q_.helio || q_.p1 < 2 || q_.p1 > 9) return false;  // the Sun and the Moon are not bent
    const double sunStep = LongitudeTableStep(0, false);
    const Position sun = TableLongitude(e_, 0, false, sunStep, x, nullptr);
    return !sun.ok || !p1.ok || std::fabs(Wrapped(p1.value - sun.value)) < kNearTheSun;
  }

  // P1's acceleration at x (degrees per day per day), on the table.
  double Acceleration(double x) {
    constexpr double kH = 0.01;  // days
    return (At(x + kH).p.speed - At(x - kH).p.speed) / (2.0 * kH);
  }

  // How far (degrees, -180..180) the library has P1 past the point at jd,
  // from its position alone; NaN where it gives none.
  double Off(double jd, double point) {
    const Position p = e_.LongitudeOnly(jd, q_.p1, q_.helio, notes_);
    return p.ok ? Wrapped(p.value - point) : NAN;
  }

  // How far P1 must move to reach a crossing point of a target still
  // sought: the angular distance, or, for a body that only moves one way,
  // the arc that way (in the walk's direction of time).
  double Distance(double lon) const {
    double d = 360.0;
    for (int k = 0; k < 2; ++k) {
      if (!Sought(k)) continue;
      for (double point : {targets_[k] + static_cast<double>(q_.angle), targets_[k] - static_cast<double>(q_.angle)}) {
        const double either = std::fabs(Wrapped(point - lon));
        if (q_.oneWay == 0) {
          d = std::min(d, either);
          continue;
        }
        double arc = ArcTo(lon, point, static_cast<double>(q_.oneWay) * s_);
        if (arc > 360.0 - q_.speedBound * kRoom) arc = 0.0;
        d = std::min(d, std::max(arc, either));
      }
    }
    return d;
  }

  bool Sought(int k) const {
    if (found_[k] != 0) return false;
    return k == 0 || found_[0] == 0;
  }

  // Looks for crossings in a part over which P1 moves one way, from a to b
  // in the walk's order. Returns true when the walk is over.
  bool Part(const Sample& a, const Sample& b) {
    const double change = Wrapped(b.p.value - a.p.value);  // the motion from a to b, degrees
    if (change == 0.0) return Past(b.jd);
    const double way = change > 0 ? 1.0 : -1.0;
    // The crossing point P1 meets first, of every target still sought.
    double firstArc = 1e300, firstPoint = 0;
    int firstTarget = -1;
    for (int k = 0; k < 2; ++k) {
      if (!Sought(k)) continue;
      for (double point : {targets_[k] + static_cast<double>(q_.angle), targets_[k] - static_cast<double>(q_.angle)}) {
        const double arc = ArcTo(a.p.value, point, way);
        if (arc <= std::fabs(change) && arc < firstArc) {
          firstArc = arc;
          firstPoint = point;
          firstTarget = k;
        }
      }
    }
    if (firstTarget < 0) return Past(b.jd);
    double root =
        BrentRoot([&](double x) { return way * Wrapped(At(x).p.value - firstPoint); }, a.jd, b.jd, -firstArc,
                  std::fabs(change) - firstArc, step_ > 0 ? 1e-9 : kTolerance, kMaxIterations);
    if (step_ > 0 && std::isfinite(root)) root = Polished(root, firstPoint, way, a.jd, b.jd);
    if (!std::isfinite(root)) return Past(b.jd);
    found_[firstTarget] = root;
    if (firstTarget == 0) return true;
    // The second target's moment came first: the first target's wins if it
    // falls on the same local calendar day.
    dayLimit_ = EventLocalTime(root, q_.timeZone).dayNumber;
    // The rest of this part may hold it.
    if (s_ * (b.jd - root) <= 2.0 * kTolerance) return Past(b.jd);
    return Part(At(root + s_ * kTolerance), b) || Past(b.jd);
  }

  // The nearer of the two targets' moments in local calendar days, the
  // first on a tie; one not found loses; 0 when neither is found.
  double Nearer() const {
    const bool a = found_[0] != 0, b = found_[1] != 0;
    if (a && !b) return found_[0];
    if (!a) return found_[1];
    const long day = EventLocalTime(q_.exactJd, q_.timeZone).dayNumber;
    const long da = std::labs(EventLocalTime(found_[0], q_.timeZone).dayNumber - day);
    const long db = std::labs(EventLocalTime(found_[1], q_.timeZone).dayNumber - day);
    return da <= db ? found_[0] : found_[1];
  }

  // Whether the walk, having reached jd, can stop: once the second target is
  // found, as soon as jd lies on a later local calendar day than its moment.
  bool Past(double jd) const {
    if (found_[1] == 0 || found_[0] != 0) return found_[0] != 0;
    return EventLocalTime(jd, q_.timeZone).dayNumber != dayLimit_;
  }

  Ephemeris& e_;
  const InfluenceQuestion& q_;
  const bool start_;
  BodyNotes* notes_;
  const double s_;
  bool boundHolds_;
  const double piece_;  // days
  const double step_;   // of P1's table, days; 0 for none
  double targets_[2] = {0, 0};
  double found_[2] = {0, 0};
  long dayLimit_ = 0;
};

double SearchSide(Ephemeris& e, const InfluenceQuestion& q, double firstTarget, double secondTarget, bool start,
                  BodyNotes* notes) {
  SideWalk walk(e, q, firstTarget, secondTarget, start, notes);
  return walk.Run();
}

}  // namespace

double FindInfluenceEdge(Ephemeris& ephemeris, const InfluenceQuestion& q, bool start, BodyNotes* notes) {
  const double u = q.u, orb = q.orb;
  const double before = q.direct ? u - orb : u + orb, after = q.direct ? u + orb : u - orb;
  return start ? SearchSide(ephemeris, q, before, after, true, notes)
               : SearchSide(ephemeris, q, after, before, false, notes);
}

InfluenceWindow find_start_and_end_of_influence(Ephemeris& ephemeris, const InfluenceQuestion& q,
                                                BodyNotes* notes) {
  InfluenceWindow w;
  w.start = FindInfluenceEdge(ephemeris, q, true, notes);
  w.end = FindInfluenceEdge(ephemeris, q, false, notes);
  return w;
}

}  // namespace quenfar
