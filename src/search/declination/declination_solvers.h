// The time finders of the declination searches: the sign-change members
// (zero crossings and extremes of a body's declination, to the second), the
// period checks that decide whether a scan step holds such a change, the sort
// of a step's split points, and the secant solvers of parallels,
// contra-parallels and the 30-degree mirror.
//
// Frames: 0 geocentric (Get_1_Planet_decl), 1 heliocentric
// (Get_1_Planet_latitude), anything else a constant 0. With "Use latitudes"
// both give the ecliptic latitude, and everything here works on latitudes.
#pragma once

#include <cstdint>

#include "base/quenfar_state.h"

namespace quenfar {

// Hemisphere of a declination (degrees): north when >= 0, so 0 counts as north.
bool NorthOfEquator(double declination);

// Declination (degrees) of a body at jd in a frame; leaves its declination
// speed (degrees per day) in q.bodySpeed.
double DeclinationInFrame(Quenfar& q, double jd, int16_t body, int16_t frame);

// Start (jd) of the second in which the body's declination changes sign,
// searched from t up to a day ahead; 0 when none.
double Get_exact_time_of_zero_crossing(Quenfar& q, double t, int16_t body, int16_t frame);
// Start (jd) of the second in which the body's declination speed changes
// sign (a declination extreme), searched from t; 0 when none.
double Get_exact_time_of_max_decl_2(Quenfar& q, double t, int16_t body, int16_t frame);
// The same two for p1Body in the frame of the P1 "Helio" box.
double Get_exact_time_of_zero_decl_crossing(Quenfar& q, double t);
double Get_exact_time_of_max_decl(Quenfar& q, double t);

// Period checks over a scan step [t1, t2] (jd): when the sign of the watched
// quantity at t2 differs from that at t1, the search from t1; else 0. Two
// changes inside one period cancel out and are not seen.
double Find_if_zero_cross_during_time_period(Quenfar& q, double t1, double t2, int16_t body, int16_t frame);
double Find_if_max_declination_during_time_period(Quenfar& q, double t1, double t2, int16_t body, int16_t frame);
// For p1Body in the P1 frame; the result also goes to q.exactJd.
void Get_decl_today_and_tomorrow_zero_cross(Quenfar& q, double t1, double t2);
void Get_decl_today_and_tomorrow_max_decl(Quenfar& q, double t1, double t2);

// Sorts q.stepBreaks(1..stepBreakCount) ascending in place (exchange sort;
// equal times keep their order).
void Sort_the_JDs(Quenfar& q);

// Exact time (jd) of a parallel (slot 16: equal declinations, same
// hemisphere) or contra-parallel (slot 17: equal sizes, opposite
// hemispheres) of p1Body and p2Body, by the secant method from jd1 and jd2;
// tolerance in days. The P2 body is the moving one, or its natal
// declination in transit-to-natal mode. The last correction is applied
// before the hemisphere test (0 counts as north), so the time is exact to
// the second. Sets q.exactJd (0 when the solve fails or the hemisphere test
// rejects it) and q.p1ExactSpeed (P1 declination speed at the last iterate).
void SecantMethod_Declination(Quenfar& q, double jd1, double jd2, double tolerance, int16_t maxIterations,
                              int16_t slot);

// Exact time (jd) at which |P2 - P1| = 30 degrees with the two declinations
// in opposite hemispheres (the 30-degree mirror), moving P2 body always;
// otherwise as SecantMethod_Declination. The slot is not read.
void SecantMethod_Declination_30(Quenfar& q, double jd1, double jd2, double tolerance, int16_t maxIterations,
                                 int16_t slot);

}  // namespace quenfar
