// Natal data files (.dat): read from a file, each of its three boxes then
// holding a text it takes, and the check a search makes of them.
#include "form/form_inputs.h"
#include "form/settings_files.h"
#include "commands/input_checks.h"
#include "commands/request_checks.h"
#include "form/form_request.h"
#include "fuzz_support.h"

using namespace quenfar;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Quenfar q = fuzz::StartedState();
  const std::string problem = LoadNatalDataFile(q, fuzz::WriteInputFile("natal.dat", data, size));
  if (!problem.empty()) {
    fuzz::Require(q.txtNatalDate == fuzz::StartedState().txtNatalDate, "a refused file changes nothing");
    return 0;
  }
  for (TextInput input : {TextInput::kNatalDate, TextInput::kNatalTime, TextInput::kTimeZone})
    fuzz::Require(CheckTextInput(input, BoxOf(q, input), q.dateStyle()).ok(), "a box holds a text it takes");
  (void)DatesProblem(RequestOf(q), true);
  return 0;
}
