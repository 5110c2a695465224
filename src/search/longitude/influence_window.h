// The influence window of a longitude aspect: the moments the P1 body enters
// and leaves the orb of the aspect, with the P2 side held at its longitude at
// the exact time.
#pragma once

#include <cstdint>

#include "astro/ephemeris.h"

namespace quenfar {

struct InfluenceQuestion {
  int16_t p1 = 0;        // the moving body
  bool helio = false;    // its frame
  double exactJd = 0;    // the exact aspect, UT
  double u = 0;          // the P2 side's longitude at the exact time, degrees
  float angle = 0;       // the aspect angle, degrees
  double orb = 0;        // the slot's orb, degrees
  bool direct = true;    // P1's speed at the exact time is 0 or more
  double timeZone = 0;   // hours west: the nearer of two candidates is counted in local calendar days
  double speedBound = 0; // LongitudeSpeedBound of P1 (0: none)
  int oneWay = 0;        // OneWayMotion of P1
};

struct InfluenceWindow {
  double start = 0;  // Julian day (UT) of entering the orb; 0 when not found
  double end = 0;    // of leaving it
};

// The start is sought day by day back from the exact time, up to 367 days,
// for the moment P1 makes the aspect exactly to u - orb and to u + orb (the
// side it comes from first: u - orb for a direct body); the end forward up
// to 368 days, the side it goes to first. Of the two candidates the nearer
// in local calendar days is taken, the first on a tie; one not found loses.
// Each day is bracketed and solved as the longitude scan does (a second of
// slack at the day's near end). Days that P1's speed bound shows no crossing
// can fall in are passed over without asking the library, and the second
// side stops once it can no longer be nearer; both give the same moments
// as walking every day.
InfluenceWindow find_start_and_end_of_influence(Ephemeris& ephemeris, const InfluenceQuestion& question,
                                                BodyNotes* notes);

}  // namespace quenfar
