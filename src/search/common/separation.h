// How far a pair stands from an aspect, and whether a step brackets it.
#pragma once

namespace quenfar {

// Signed separation (degrees) of P1 at longitude a and the P2 side at b
// from the aspect angle: continuous through the exact aspect, negative
// while b lies 0..180 degrees ahead of a. The angle is held in single
// precision, as the slots hold it.
double SignedSeparation(double a, double b, float aspectAngle);

// The angular distance of two longitudes, 0..180 degrees.
double AngularDistance(double a, double b);

// The crossing ratio of a step from its separations at the start and the end:
// sepEnd / (sepEnd - sepStart), 1000 when the two are equal. A step is
// solved when the ratio lies below 1.001 in size (Get_separation_for_this_aspect).
double CrossingRatio(double sepStart, double sepEnd);

// Whether a ratio asks for a solve (never for one that is not a number).
inline bool Brackets(double ratio) { return ratio < 1.001 && ratio > -1.001; }

}  // namespace quenfar
