#include "search/declination/mirror_scan.h"

#include <cmath>
#include <string>

#include "search/declination/declination_scan.h"
#include "search/declination/declination_solvers.h"

namespace quenfar {
namespace {

double WholeDay(int16_t, int16_t) { return 1.0; }

std::string MirrorText(int16_t) { return "c30"; }

const DeclinationPairScan kMirrorScan{WholeDay,
                                      false,
                                      kContraParallelSlot,
                                      kContraParallelSlot,
                                      false,
                                      Get_separation_for_this_aspect_30,
                                      SecantMethod_Declination_30,
                                      MirrorText};

}  // namespace

double Get_separation_for_this_aspect_30(Quenfar& q, int16_t /*slot*/) {
  const double dA = std::fabs(q.p2Decl - q.p1Decl);
  const double dB = std::fabs(q.p2DeclNext - q.p1DeclNext);
  return ((dA <= 30.0 && dB > 30.0) || (dA >= 30.0 && dB < 30.0)) ? 0.99 : 100.0;
}

void Start_Calcs_Declination_30(Quenfar& q) { RunDeclinationPairScan(q, kMirrorScan); }

}  // namespace quenfar
