// The influence window of a longitude aspect: the moments the P1 body enters
// and leaves the orb of the aspect, with the P2 side held at its longitude at
// the exact time.
#pragma once

#include <cstdint>

#include "astro/ephemeris.h"
#include "astro/time_zone.h"

namespace quenfar {

struct InfluenceQuestion {
  int16_t p1 = 0;        // the moving body
  bool helio = false;    // its frame
  double exactJd = 0;    // the exact aspect, UT
  double u = 0;          // the P2 side's longitude at the exact time, degrees
  float angle = 0;       // the aspect angle, degrees
  double orb = 0;        // the slot's orb, degrees
  bool direct = true;    // P1's speed at the exact time is 0 or more
  TimeZone timeZone;     // the nearer of two candidates is counted in local calendar days
  double speedBound = 0; // LongitudeSpeedBound of P1 (0: none)
  int oneWay = 0;        // OneWayMotion of P1
};

struct InfluenceWindow {
  double start = 0;  // Julian day (UT) of entering the orb; 0 when not found
  double end = 0;    // of leaving it
};

// The start is the first moment back from the exact time, up to 368 days,
// at which P1 makes the aspect exactly to u - orb or to u + orb (the side it
// comes from first: u - orb for a direct body); the end the first moment
// forward, up to 369 days, the side it goes to first. Of the two targets'
// moments the nearer in local calendar days is taken, the first on a tie;
// one not found loses. A second of slack lets the exact moment itself count
// when the orb is 0. Time over which P1's speed bound shows it cannot reach
// a crossing is passed over; the rest is looked into a day at a time (20
// minutes for the chart angles), cut where P1 turns, and each crossing is
// found to well under a second: for Sun..Pluto on the body's longitude
// table (a cubic between the library's positions at fixed nodes) and then
// on the library's positions: secant steps from the table's rate, or, where
// that rate cannot be trusted (a planet within a few degrees of the Sun,
// whose light the Sun bends by an amount that changes within hours), Newton's
// method with the library's speeds; for the others by Brent's method on the
// library.
// One side of the window: the start (start true) or the end.
double FindInfluenceEdge(Ephemeris& ephemeris, const InfluenceQuestion& question, bool start, BodyNotes* notes);

InfluenceWindow find_start_and_end_of_influence(Ephemeris& ephemeris, const InfluenceQuestion& question,
                                                BodyNotes* notes);

}  // namespace quenfar
