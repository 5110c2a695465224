// The aspect definitions file: read from a file, then every slot's angle,
// orb and code, and the check of the angles before a search.
#include <cmath>

#include "form/form_readers.h"
#include "astro/aspect_catalogue.h"
#include "commands/input_checks.h"
#include "commands/request_checks.h"
#include "form/form_request.h"
#include "fuzz_support.h"

using namespace quenfar;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Quenfar q = fuzz::StartedState();
  q.programFolder = fuzz::FuzzFolder();
  fuzz::WriteInputFile("aspect_definitions.txt", data, size);
  std::string problem;
  const bool read = Get_aspect_data(q, &problem);
  fuzz::Require(read == problem.empty(), "a regular file is read, or named as no plain text");
  if (!read) {
    fuzz::Require(problem.find("aspect_definitions.txt") != std::string::npos, "the file refused is named");
    return 0;
  }
  q.chkAspects.fill(1);
  bool allFinite = true;
  for (int16_t k = 0; k <= kLastAspectIndex; ++k) {
    if (k <= kCustomSlot && !std::isfinite(AspectAngle(q.chkAspectsCaption, k))) allFinite = false;
    (void)AspectOrb(q.txtAspOrb, k);
    (void)AspectCode(q.txtAspectCode, k);
  }
  fuzz::Require(CheckAspectAngles(q.chkAspectsCaption, q.chkAspects).empty() == allFinite, "every slot without a finite angle is refused");
  // A command takes the custom slot's angle from its box, the others from the file.
  SlotTexts commanded = q.chkAspectsCaption;
  commanded[kCustomSlot] = q.txtUserDefinedAngle;
  bool commandFinite = true;
  for (int16_t k = 0; k <= kCustomSlot; ++k)
    if (!std::isfinite(AspectAngle(commanded, k))) commandFinite = false;
  fuzz::Require(DatesProblem(RequestOf(q), true).empty() == commandFinite, "the command check refuses it too");
  return 0;
}
