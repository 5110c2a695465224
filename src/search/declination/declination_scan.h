// The declination pair scans: parallels and contra-parallels between the P1
// and P2 bodies (Start_Calcs_Declination and its ZV twin), and the walk over
// pairs and steps they share with the 30-degree mirror scan.
#pragma once

#include <cstdint>
#include <string>

#include "base/quenfar_state.h"

namespace quenfar {

// What distinguishes one declination pair scan from another: the step of a
// pair, which moments split a step, the slots tried, the whole-step bracket
// test, the solver, and the text of event-table column 1.
struct DeclinationPairScan {
  double (*stepOf)(int16_t p1Body, int16_t p2Body);  // days
  bool zeroCrossingsSplit;   // declination zero crossings cut the step (extremes always do)
  int16_t firstSlot;         // slots firstSlot..lastSlot are tried per sub-interval
  int16_t lastSlot;
  bool slotMustBeTicked;     // a slot is tried only when its aspect box is ticked
  double (*bracket)(Quenfar& q, int16_t slot);  // the solver runs when |result| < 1.001
  void (*solve)(Quenfar& q, double jd1, double jd2, double tolerance, int16_t maxIterations, int16_t slot);
  std::string (*slotText)(int16_t slot);
};

// Reads the window, walks every P1/P2 pair that passes the body and pair
// filters over [startJd, endJd] and records each accepted exact time once:
// one event-table row and (pairMode 1) one data-output row. Then sorts the
// table and lists it with Display_Aspects. Returns at once, changing nothing,
// when a date text does not read.
void RunDeclinationPairScan(Quenfar& q, const DeclinationPairScan& scan);

// Step of a parallel scan: 1 day, or 1/72 day when either body is the
// Ascendant or the Midheaven.
double DeclinationStep(int16_t p1Body, int16_t p2Body);

// Parallels (slot 16) and contra-parallels (slot 17) of the P1 and P2
// bodies; the ZV variant is the same scan under its own name.
void Start_Calcs_Declination(Quenfar& q);
void Start_Calcs_Declination_ZV(Quenfar& q);

}  // namespace quenfar
