#include "search/declination/declination_solvers.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "astro/positions.h"
#include "search/common/sign_change_search.h"
#include "search/common/position_snapshot.h"

namespace quenfar {

bool NorthOfEquator(double declination) { return declination >= 0.0; }

double DeclinationInFrame(Quenfar& q, double jd, int16_t body, int16_t frame) {
  return Get_correct_planet_calculation(q, jd, body, frame);
}

namespace {

// The declination value, or the declination speed that the same call leaves.
double WatchedValue(Quenfar& q, double jd, int16_t body, int16_t frame, bool speed) {
  const double value = DeclinationInFrame(q, jd, body, frame);
  return speed ? q.bodySpeed : value;
}

double SearchFrom(Quenfar& q, double t, int16_t body, int16_t frame, bool speed) {
  return FindSignChangeSecond(t, [&](double jd) { return WatchedValue(q, jd, body, frame, speed); });
}

// p1Body in the frame of the P1 "Helio" box, read at every comparison.
double SearchP1From(Quenfar& q, double t, bool speed) {
  return FindSignChangeSecond(
      t, [&](double jd) { return WatchedValue(q, jd, q.p1Body, q.chkP1Planets_G_or_H, speed); });
}

bool SignChangesOver(Quenfar& q, double t1, double t2, int16_t body, int16_t frame, bool speed) {
  const double atEnd = WatchedValue(q, t2, body, frame, speed);
  const double atStart = WatchedValue(q, t1, body, frame, speed);
  return SignOf(atEnd) != SignOf(atStart);
}

}  // namespace

double Get_exact_time_of_zero_crossing(Quenfar& q, double t, int16_t body, int16_t frame) {
  return SearchFrom(q, t, body, frame, false);
}

double Get_exact_time_of_max_decl_2(Quenfar& q, double t, int16_t body, int16_t frame) {
  return SearchFrom(q, t, body, frame, true);
}

double Get_exact_time_of_zero_decl_crossing(Quenfar& q, double t) { return SearchP1From(q, t, false); }

double Get_exact_time_of_max_decl(Quenfar& q, double t) { return SearchP1From(q, t, true); }

double Find_if_zero_cross_during_time_period(Quenfar& q, double t1, double t2, int16_t body, int16_t frame) {
  return SignChangesOver(q, t1, t2, body, frame, false) ? Get_exact_time_of_zero_crossing(q, t1, body, frame) : 0.0;
}

double Find_if_max_declination_during_time_period(Quenfar& q, double t1, double t2, int16_t body, int16_t frame) {
  return SignChangesOver(q, t1, t2, body, frame, true) ? Get_exact_time_of_max_decl_2(q, t1, body, frame) : 0.0;
}

void Get_decl_today_and_tomorrow_zero_cross(Quenfar& q, double t1, double t2) {
  q.exactJd = SignChangesOver(q, t1, t2, q.p1Body, q.chkP1Planets_G_or_H, false)
                  ? Get_exact_time_of_zero_decl_crossing(q, t1)
                  : 0.0;
}

void Get_decl_today_and_tomorrow_max_decl(Quenfar& q, double t1, double t2) {
  q.exactJd = SignChangesOver(q, t1, t2, q.p1Body, q.chkP1Planets_G_or_H, true) ? Get_exact_time_of_max_decl(q, t1)
                                                                                 : 0.0;
}

void Sort_the_JDs(Quenfar& q) {
  const int16_t n = std::min<int16_t>(q.stepBreakCount, static_cast<int16_t>(q.stepBreaks.size() - 1));
  for (int16_t i = 1; i < n; ++i)
    for (int16_t j = static_cast<int16_t>(i + 1); j <= n; ++j)
      if (q.stepBreaks[static_cast<size_t>(j)] < q.stepBreaks[static_cast<size_t>(i)])
        std::swap(q.stepBreaks[static_cast<size_t>(j)], q.stepBreaks[static_cast<size_t>(i)]);
}

namespace {

// What a declination secant solve looks for: the function of the two
// declinations (degrees) that is zero at the event, and the hemisphere test
// at the found time.
struct DeclinationTarget {
  double (*g)(double p1Decl, double p2Decl);
  bool (*accept)(double p1Decl, double p2Decl);
  bool natalP2;  // P2 is the natal declination of p2Body
};

double ParallelG(double p1, double p2) { return p2 - p1; }
double ContraParallelG(double p1, double p2) { return std::fabs(p2) - std::fabs(p1); }
double MirrorG(double p1, double p2) { return std::fabs(p2 - p1) - 30.0; }
bool SameHemisphere(double p1, double p2) { return NorthOfEquator(p1) == NorthOfEquator(p2); }
bool OppositeHemispheres(double p1, double p2) { return NorthOfEquator(p1) != NorthOfEquator(p2); }

// P1 declination at x in the P1 frame; with keepSpeed the P1 declination
// speed it leaves goes to p1ExactSpeed.
double P1At(Quenfar& q, double x, bool keepSpeed) {
  const double d = SetDeclination(q, x, q.p1Body, q.chkP1Planets_G_or_H);
  if (keepSpeed) q.p1ExactSpeed = q.bodySpeed;
  return d;
}

double P2At(Quenfar& q, double x, const DeclinationTarget& target) {
  if (target.natalP2) return q.natalDeclinations[static_cast<size_t>(q.p2Body)];
  return SetDeclination(q, x, q.p2Body, q.chkP2Planets_G_or_H);
}

// The secant skeleton shared by both declination solvers: from x0 = jd1 and
// x1 = jd2 (jd), each iteration corrects x1 by f = g(x1)(x1 - x0)/(g(x1) -
// g(x0)) days; equal values take the midpoint as converged; a jump of g by
// more than 20 degrees from the second iteration on, or a correction of
// 1.001 day or more, fails. At |f| < tolerance the correction is applied and
// the hemisphere test decides. Returns the time (jd) or 0.
double SolveDeclinationSecant(Quenfar& q, double jd1, double jd2, double tolerance, int16_t maxIterations,
                              const DeclinationTarget& target) {
  double x0 = jd1;
  double x1 = jd2;
  for (int i = 1; i <= maxIterations; ++i) {
    const double p1x1 = P1At(q, x1, true);
    const double p1x0 = P1At(q, x0, false);
    const double p2x1 = P2At(q, x1, target);
    const double p2x0 = P2At(q, x0, target);
    const double g1 = target.g(p1x1, p2x1);
    const double g0 = target.g(p1x0, p2x0);
    double f = 0.0;
    if (g1 != g0) {
      f = g1 * (x1 - x0) / (g1 - g0);
    } else {
      x1 = (x0 + x1) / 2.0;
    }
    if (std::fabs(g1 - g0) > 20.0 && i >= 2) return 0.0;
    if (std::fabs(f) >= tolerance) {
      if (std::fabs(f) >= 1.001) return 0.0;
      x0 = x1;
      x1 -= f;
      continue;
    }
    x1 -= f;  // the last correction: the time is exact to well within a second
    const double p1 = P1At(q, x1, true);
    const double p2 = P2At(q, x1, target);
    return target.accept(p1, p2) ? x1 : 0.0;
  }
  return 0.0;
}

}  // namespace

void SecantMethod_Declination(Quenfar& q, double jd1, double jd2, double tolerance, int16_t maxIterations,
                              int16_t slot) {
  const bool natal = !q.optNatal_Transit_Progressed[1];  // "Transit to natal planets"
  const DeclinationTarget target = slot == kParallelSlot
                                       ? DeclinationTarget{ParallelG, SameHemisphere, natal}
                                       : DeclinationTarget{ContraParallelG, OppositeHemispheres, natal};
  q.exactJd = SolveDeclinationSecant(q, jd1, jd2, tolerance, maxIterations, target);
}

void SecantMethod_Declination_30(Quenfar& q, double jd1, double jd2, double tolerance, int16_t maxIterations,
                                 int16_t /*slot*/) {
  const DeclinationTarget target{MirrorG, OppositeHemispheres, false};
  q.exactJd = SolveDeclinationSecant(q, jd1, jd2, tolerance, maxIterations, target);
}

}  // namespace quenfar
