// The place file of the Ascendant and Midheaven: read from a file, then the
// two chart angles computed from it.
#include <cmath>

#include "app/positions.h"
#include "fuzz_support.h"

using namespace quenfar;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Quenfar q = fuzz::StartedState();
  q.programFolder = fuzz::FuzzFolder();
  fuzz::WriteInputFile("set_geographic_lng_lat.txt", data, size);
  const double jd = 2453705.5;
  const double asc = Get_1_Planet_geo(q, jd, kAscendant);
  const double mc = Get_1_Planet_geo(q, jd, kMidheaven);
  fuzz::Require(std::isfinite(asc) && std::isfinite(mc), "the chart angles are numbers");
  (void)Get_1_Planet_decl(q, jd, kAscendant);
  return 0;
}
