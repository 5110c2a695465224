// Positions of the current pair (p1Body, p2Body) at both ends of a scan step
// or at an exact event time, and the signed separation of the pair from the
// current aspect angle. The P2 side is the moving P2 body, its natal
// position, or the fixed zodiac degree (see P2Source).
#pragma once

#include <cstdint>

#include "base/quenfar_state.h"

namespace quenfar {

enum class P2Source { Moving, Natal, FixedDegree };

// pairMode 0: the degree of txtZodiacDegree; pairMode 1: the moving P2 body
// ("Transit to transit planets") or its natal position.
P2Source CurrentP2Source(const Quenfar& q);

// Longitude and declination (or latitude) of a body in its set's frame.
double SetLongitude(Quenfar& q, double jd, int16_t body, CheckValue helio);
double SetDeclination(Quenfar& q, double jd, int16_t body, CheckValue helio);

// Snapshot at t (p1Lon, p2Lon, p1Decl, p2Decl) and t2 (the ...Next fields).
// Without declinations only the four longitude fields are taken (the
// declination fields keep their values): all a longitude search reads.
void Get_Initial_Planet_Positions(Quenfar& q, double t, double t2, bool withDeclinations = true);

// Snapshot with speeds at an exact time: p1Lon, p1LonSpeed, p1Decl, p2Lon,
// p2LonSpeed, p2Decl (p2LonSpeed is kept as it was for a fixed degree).
void Get_Planet_Positions_at_Exact(Quenfar& q, int16_t p1, int16_t p2, double jd);

// Signed separation (degrees) of P1 at a and the P2 side at b from the
// aspect angle: continuous through the exact aspect, negative while b lies
// 0..180 degrees ahead of a.
double SignedSeparation(double a, double b, float aspectAngle);

// sepStart and sepEnd of slot k from the snapshot (longitude slots 0..15,
// parallel 16, contra-parallel 17), and the crossing ratio
// sepEnd / (sepEnd - sepStart), 1000 when the two are equal.
double Get_separation_for_this_aspect(Quenfar& q, int16_t k);

}  // namespace quenfar
