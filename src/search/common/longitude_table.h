// A body's longitude between the library's positions: the cubic Hermite
// interpolant through its longitudes and speeds at the nodes of a fixed grid
// (the grid's origin plus whole multiples of its step, see
// Ephemeris::SetGridOrigin). The nodes are asked of the library once per
// command and thread (Ephemeris::GridAt), or taken from what the command's
// scan asked for, so a search that looks at a body again and again over
// months, as the influence window does for every aspect, costs a handful of
// positions.
#pragma once

#include <cstdint>

#include "astro/ephemeris.h"

namespace quenfar {

// Grid step (days) of a body's table, in the frame: 0 for a body without
// one (the walk then asks the library at every moment). The table is a
// guide, not the answer: it is off the library by up to about 2e-4 degrees
// for the Moon and a few thousandths for the outer planets (more where the
// library's speed at a node is off), so what is found on it is settled on
// the library.
double LongitudeTableStep(int16_t body, bool helio);

// The body's longitude (0..360) and its rate (degrees per day) at jd (UT) on
// its table of the given step; not ok, with the library's reason in *notes,
// when the library gives either node around jd no position.
Position TableLongitude(Ephemeris& ephemeris, int16_t body, bool helio, double step, double jd, BodyNotes* notes);

// How far (degrees per day) the table's rate may be off the rate of the
// library's positions at jd: the gap between the table's rate and that of
// the cubic through the positions alone at the four nodes around jd. Where
// the library's speeds agree with its positions, the gap is several times
// the table's own error, which is why it can stand for it; a speed at a
// node that is off the positions' shows in it in full. Infinity where a
// node cannot be had.
double TableRateGap(Ephemeris& ephemeris, int16_t body, bool helio, double step, double jd, BodyNotes* notes);

}  // namespace quenfar
