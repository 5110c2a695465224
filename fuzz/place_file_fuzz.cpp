// The place file of the Ascendant and Midheaven: read from a file, then the
// two chart angles computed from it.
#include <cmath>

#include "form/form_readers.h"
#include "astro/positions.h"
#include "fuzz_support.h"

using namespace quenfar;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Quenfar q = fuzz::StartedState();
  q.programFolder = fuzz::FuzzFolder();
  fuzz::WriteInputFile("set_geographic_lng_lat.txt", data, size);
  const double jd = 2453705.5;
  Ephemeris ephemeris(ReadEphemerisSettings(q));
  BodyNotes notes;
  const double asc = Get_1_Planet_geo(ephemeris, jd, kAscendant, &notes).value;
  const double mc = Get_1_Planet_geo(ephemeris, jd, kMidheaven, &notes).value;
  fuzz::Require(std::isfinite(asc) && std::isfinite(mc), "the chart angles are numbers");
  const Position decl = Get_1_Planet_decl(ephemeris, jd, kAscendant, &notes);
  fuzz::Require(std::isfinite(decl.value) && std::isfinite(decl.speed), "the Ascendant's declination is a number");
  return 0;
}
