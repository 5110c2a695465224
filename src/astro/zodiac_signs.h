// Signs of the zodiac by number, 1 (Aries) to 12 (Pisces), in whatever
// zodiac (tropical or sidereal) and frame the longitudes are taken.
#pragma once

namespace quenfar {

// Sign number of a longitude (degrees, 0 <= longitude < 360): the integer
// part of longitude / 30, plus 1.
int SignOfLongitude(double longitude);

// The sign a body is in just after it reaches the longitude `crossed`
// (degrees) moving at `speed` (degrees per day): for a sign's first degree
// (a multiple of 30, to a ten-millionth of a degree) the sign that begins
// there when the body moves forward and the sign that ends there when it
// moves back; for any other longitude the sign that holds it. Taken from
// the point reached and the direction, never from a longitude the solver
// happened to stop at a hair before or after a sign's edge.
int SignEntered(double crossed, double speed);

}  // namespace quenfar
