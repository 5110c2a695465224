// The asteroid specification file: read from a file, then every body
// resolved as a search would ask the library for it.
#include "form/form_readers.h"
#include "astro/body_catalogue.h"
#include "fuzz_support.h"

using namespace quenfar;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Quenfar q = fuzz::StartedState();
  // The written path is also stored as the asteroid file's path, so the reader opens this input
  // and the refusal can be checked for naming it.
  q.asteroidFilePath = fuzz::WriteInputFile("asteroid_specification.txt", data, size);
  std::string problem;
  const bool read = Get_asteroid_data(q, &problem);
  fuzz::Require(read == problem.empty(), "a regular file is read, or named as no plain text");
  if (!read) {
    fuzz::Require(problem.find(q.asteroidFilePath) != std::string::npos, "the file refused is named");
    return 0;
  }
  // Each body index is resolved against the table just read, and a fixed star must carry a lookup
  // name or a problem, never neither.
  for (int16_t body = 0; body <= kLastBodyIndex; ++body) {
    const BodyIdentity id = ResolveBody(q.asteroidTable, body);
    fuzz::Require(!id.fixedStar || !id.lookupName.empty() || !id.problem.empty(), "a star without a name is a problem");
  }
  // For bodies 21 to 36, the first and second sets must show the same caption after the read.
  for (int16_t body = 21; body <= 36; ++body)
    fuzz::Require(q.chkP1PlanetsCaption[static_cast<size_t>(body)] == q.chkP2PlanetsCaption[static_cast<size_t>(body)],
                  "both sets show one caption");
  return 0;
}
