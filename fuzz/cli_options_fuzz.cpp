// quenfar-cli's command line: the input is the arguments separated by NUL
// bytes; they are parsed and applied to the started state, and the inputs
// they leave are checked as before a search (no search runs).
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "commands/input_checks.h"
#include "commands/request_checks.h"
#include "form/form_request.h"
#include "fuzz_support.h"

using namespace quenfar;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args{"quenfar-cli"};
  std::string current;
  for (size_t i = 0; i < size && args.size() < 64; ++i) {
    if (data[i] == 0) {
      args.push_back(current);
      current.clear();
    } else {
      current += static_cast<char>(data[i]);
    }
  }
  if (args.size() < 64) args.push_back(current);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  cli::Invocation inv;
  const std::string usage = cli::ParseArguments(static_cast<int>(args.size()), argv.data(), inv);
  if (inv.help || !usage.empty()) return 0;
  Quenfar q = fuzz::StartedState();
  if (!cli::ApplyOptions(q, inv).empty()) return 0;
  (void)DatesProblem(RequestOf(q), true);
  for (CheckValue v : q.chkP1Planets) fuzz::Require(v == 0 || v == 1, "--p1 ticks or clears");
  return 0;
}
