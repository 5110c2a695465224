#include "search/longitude/influence_window.h"

#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <limits>

#include "astro/time_conversions.h"
#include "search/common/secant_solver.h"
#include "search/common/separation.h"

namespace quenfar {
namespace {

constexpr double kTolerance = 7e-05;  // days, about six seconds
constexpr int kMaxIterations = 100;
// Room kept on top of what P1's speed bound allows, days: well beyond the
// solver's tolerance and the second of slack.
constexpr double kRoom = 0.01;

// Whether the speed bound can pass over days: the separation from the aspect
// must change no faster than P1 moves. It jumps where P1 passes the P2 side
// or its opposite point, by twice the angle or twice its difference from 180
// degrees; the solver takes a jump of 20 degrees or more for no root, but a
// smaller one can end a solve, so with such an angle every day is walked.
bool BoundHolds(const InfluenceQuestion& q) {
  if (!(q.speedBound > 0)) return false;
  const double a = static_cast<double>(q.angle);
  return a == 0.0 || a == 180.0 || (a >= 10.0 && a <= 170.0);
}

// One side's day-by-day walk from the exact time (find_start_or_end_of_influence).
class SideWalk {
 public:
  SideWalk(Ephemeris& ephemeris, const InfluenceQuestion& q, double target, bool start, BodyNotes* notes)
      : e_(ephemeris), q_(q), target_(target), start_(start), notes_(notes), s_(start ? -1.0 : 1.0),
        limit_(start ? q.exactJd - 367.0 : q.exactJd + 368.0), t_(q.exactJd), boundHolds_(BoundHolds(q)) {}

  bool finished() const { return finished_; }
  double found() const { return found_; }
  // Days walked so far from the exact time.
  long days() const { return days_; }

  // Walks on: over the days that cannot hold a crossing, then one day.
  void Advance() {
    if (finished_) return;
    if (!Within()) {
      finished_ = true;
      return;
    }
    const double lonAtT = Longitude(t_);
    // Days whose every moment lies farther from the aspect than P1 can move.
    if (boundHolds_) {
      const double distance = DistanceToAspect(lonAtT);
      const double reach = distance / q_.speedBound - kRoom;
      if (reach >= 1.0) {
        const long skip = static_cast<long>(std::floor(reach));
        for (long n = 0; n < skip && Within(); ++n) Next();
        return;
      }
    }
    const double next = Longitude(t_ + s_);
    const double ratio = CrossingRatio(SignedSeparation(lonAtT, target_, q_.angle),
                                       SignedSeparation(next, target_, q_.angle));
    if (Brackets(ratio)) {
      const double root = SecantMethod(
          [&](double x) { return SignedSeparation(Longitude(x), target_, q_.angle); }, t_, t_ + s_, kTolerance,
          kMaxIterations);
      // A second of slack at the day's near end lets the exact moment itself
      // be found when the orb is 0.
      const bool accepted = start_ ? (t_ - 1.0 <= root && root <= t_ + kOneSecond)
                                   : (t_ - kOneSecond <= root && root <= t_ + 1.0);
      if (accepted) {
        found_ = root;
        finished_ = true;
        return;
      }
    }
    Next();
  }

  // Stops the walk once it is past the given number of days.
  void StopBeyond(long days) {
    if (days_ > days) finished_ = true;
  }

 private:
  bool Within() const { return start_ ? t_ >= limit_ : t_ <= limit_; }

  // How far P1 must move to make the aspect to the target exactly: the
  // separation's size, or, for a body that only moves one way, the arc it
  // has to travel that way (in the walk's direction of time) to the nearer
  // of the two points at the angle from the target.
  double DistanceToAspect(double lon) const {
    const double either = std::fabs(SignedSeparation(lon, target_, q_.angle));
    if (q_.oneWay == 0) return either;
    const double a = static_cast<double>(q_.angle), way = static_cast<double>(q_.oneWay) * s_;
    // A point passed a moment ago still counts as reached: the walk accepts a
    // root a second behind the day's near end.
    const double behind = q_.speedBound * kRoom;
    double arc = 360.0;
    for (double point : {target_ + a, target_ - a}) {
      double d = std::fmod((point - lon) * way, 360.0);
      if (d < 0) d += 360.0;
      if (d > 360.0 - behind) d = 0.0;
      arc = std::min(arc, d);
    }
    return std::max(arc, either);
  }

  void Next() {
    t_ += s_;
    ++days_;
  }
  double Longitude(double jd) {
    const Position p = e_.At(jd, q_.p1, q_.helio, Coordinate::kLongitude, notes_);
    if (!p.ok) boundHolds_ = false;  // a position read as 0 moves without bound
    return p.value;
  }

  Ephemeris& e_;
  const InfluenceQuestion& q_;
  const double target_;
  const bool start_;
  BodyNotes* notes_;
  const double s_, limit_;
  double t_;
  long days_ = 0;
  bool finished_ = false;
  bool boundHolds_;
  double found_ = 0;
};

// The nearer of the two sides' moments in local calendar days, the first on a tie.
double Nearer(const SideWalk& first, const SideWalk& second, const InfluenceQuestion& q) {
  const bool a = first.found() != 0, b = second.found() != 0;
  if (a && !b) return first.found();
  if (!a && b) return second.found();
  if (!a) return 0;
  const long day = EventLocalTime(q.exactJd, q.timeZone).dayNumber;
  const long da = std::labs(EventLocalTime(first.found(), q.timeZone).dayNumber - day);
  const long db = std::labs(EventLocalTime(second.found(), q.timeZone).dayNumber - day);
  return da <= db ? first.found() : second.found();
}

// Walks both sides day by day, the one behind first; once one has found its
// moment, the other walks on only while a moment of its own could still be
// as near in calendar days (two days of room for the rounding to dates).
double SearchSide(Ephemeris& e, const InfluenceQuestion& q, double firstTarget, double secondTarget, bool start,
                  BodyNotes* notes) {
  SideWalk first(e, q, firstTarget, start, notes);
  SideWalk second(e, q, secondTarget, start, notes);
  while (!first.finished() || !second.finished()) {
    SideWalk& behind = first.finished() ? second
                       : second.finished() ? first
                       : (first.days() <= second.days() ? first : second);
    behind.Advance();
    if (first.found() != 0) second.StopBeyond(std::lround(std::fabs(first.found() - q.exactJd)) + 2);
    if (second.found() != 0) first.StopBeyond(std::lround(std::fabs(second.found() - q.exactJd)) + 2);
  }
  return Nearer(first, second, q);
}

}  // namespace

InfluenceWindow find_start_and_end_of_influence(Ephemeris& ephemeris, const InfluenceQuestion& q,
                                                BodyNotes* notes) {
  const double u = q.u, orb = q.orb;
  InfluenceWindow w;
  w.start = SearchSide(ephemeris, q, q.direct ? u - orb : u + orb, q.direct ? u + orb : u - orb, true, notes);
  w.end = SearchSide(ephemeris, q, q.direct ? u + orb : u - orb, q.direct ? u - orb : u + orb, false, notes);
  return w;
}

}  // namespace quenfar
