// Outputs named by the user, written as streams: the input is written
// through "/dev/fd/N" of a pipe and read back whole, in order; the input's
// first line is also looked at as an output name (only looked at: nothing
// is written to a name the fuzzer makes).
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "app/named_output.h"
#include "fuzz_support.h"

using namespace quenfar;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const OutputTarget named = TargetOfOutput(text.substr(0, text.find('\n')));
  fuzz::Require(named.kind != OutputKind::kDescriptor || named.descriptor >= 0, "a descriptor name gives its number");

  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return 0;
  std::string read;
  std::thread reader([&] {
    char buffer[4096];
    for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) != 0;) {
      if (n < 0) break;
      read.append(buffer, static_cast<size_t>(n));
    }
  });
  const std::string path = "/dev/fd/" + std::to_string(ends[1]);
  fuzz::Require(TargetOfOutput(path).kind == OutputKind::kDescriptor, "/dev/fd/N is written in place");
  const std::string error = WriteNamedOutput(path, text);
  ::close(ends[1]);
  reader.join();
  ::close(ends[0]);
  fuzz::Require(error.empty(), "a pipe that is read takes the whole text");
  fuzz::Require(read == text, "the stream carries the text whole and in order");
  return 0;
}
