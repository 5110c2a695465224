// The declination pair scans: parallels and contra-parallels between the P1
// and P2 bodies (Start_Calcs_Declination and its ZV twin), and the walk over
// pairs and steps they share with the 30-degree mirror scan.
#pragma once

#include <cstdint>

#include "base/run_control.h"
#include "search/common/search_inputs.h"
#include "search/common/search_run.h"

namespace quenfar {

// What distinguishes one declination pair scan from another: the step of a
// pair, which moments split a step, the slots tried, and whether it seeks
// the 30-degree mirror instead of parallels and contra-parallels.
struct DeclinationPairScan {
  double (*stepOf)(int16_t p1Body, int16_t p2Body);  // days
  bool zeroCrossingsSplit;   // declination zero crossings cut the step (extremes always do)
  int16_t firstSlot;         // slots firstSlot..lastSlot are tried per piece of a step
  int16_t lastSlot;
  bool slotMustBeTicked;     // a slot is tried only when its aspect box is ticked
  bool mirror;               // the 30-degree mirror (slot 17, "c30")
};

// Walks every P1/P2 pair that passes the body and pair filters over
// [startJd, endJd + 1) (steps reach past its end; what lies beyond is left
// out) and records each accepted exact
// time once per pair and slot. A step is cut at the zero crossings and
// extremes of the moving bodies' declinations inside it; a slot is solved in
// a piece when the piece's own two ends bracket it. A pair one of whose bodies the
// library stops computing inside the range gives no events. Each unordered
// pair is walked once when both orders are listed.
SearchRun RunDeclinationPairScan(const SearchInputs& in, const DeclinationPairScan& scan, const RunControl& control);

// Step of a parallel scan: 1 day, or 1/72 day when either body is the
// Ascendant or the Midheaven.
double DeclinationStep(int16_t p1Body, int16_t p2Body);

// Parallels (slot 16) and contra-parallels (slot 17) of the P1 and P2
// bodies; the ZV variant is the same scan under its own name.
SearchRun Start_Calcs_Declination(const SearchInputs& in, const RunControl& control);
SearchRun Start_Calcs_Declination_ZV(const SearchInputs& in, const RunControl& control);

}  // namespace quenfar
