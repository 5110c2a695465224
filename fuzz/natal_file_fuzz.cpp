// Natal data files (.dat): read from a file, then the check a search makes
// of the natal date, natal time and time zone it left.
#include "form/settings_files.h"
#include "commands/command_dates.h"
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
  (void)DatesProblem(RequestOf(q), true);
  return 0;
}
