/*
 * Runs the shared declination pair scan with the mirror settings: whole-day steps, no
 * zero-crossing splits, the contra-parallel slot alone whatever its box says, and the mirror
 * target.
 */
#include "search/declination/mirror_scan.h"

#include "search/declination/declination_scan.h"

namespace quenfar {
namespace {

double WholeDay(int16_t, int16_t) { return 1.0; }

const DeclinationPairScan kMirrorScan{WholeDay, false, kContraParallelSlot, kContraParallelSlot, false, true};

}  // namespace

SearchRun Start_Calcs_Declination_30(const SearchInputs& in, const RunControl& control) {
  return RunDeclinationPairScan(in, kMirrorScan, control);
}

}  // namespace quenfar
