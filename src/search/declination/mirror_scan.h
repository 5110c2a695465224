// The 30-degree mirror scan: moments at which a moving P1 body and a moving
// P2 body stand on opposite sides of the celestial equator with declinations
// whose sizes add up to 30 degrees (|P2 - P1| = 30, opposite hemispheres).
#pragma once

#include <cstdint>

#include "base/quenfar_state.h"

namespace quenfar {

// Bracket test of the whole step from the snapshot: with dA = |p2Decl -
// p1Decl| at the step start and dB = |p2DeclNext - p1DeclNext| at its end
// (degrees), 0.99 when the distance passes 30 (dA <= 30 < dB or dA >= 30 >
// dB), else 100. The slot is not read.
double Get_separation_for_this_aspect_30(Quenfar& q, int16_t slot);

// The declination pair scan with whole-day steps, split only at the bodies'
// declination extremes, slot 17 whatever its box says, the mirror solver,
// and "c30" in event-table column 1 (data-output aspect code 7).
void Start_Calcs_Declination_30(Quenfar& q);

}  // namespace quenfar
