// The reading of numbers typed in boxes and given as options: the input is
// one text, read by the number readers and given to each number option of
// quenfar-cli; an option takes what its box takes, and what is accepted
// must be a number in the option's range.
#include <cmath>
#include <string>
#include <utility>

#include "astro/comma_items.h"
#include "astro/time_conversions.h"
#include "astro/time_zone.h"
#include "base/number_text.h"
#include "cli/cli_options.h"
#include "commands/input_checks.h"
#include "commands/request_checks.h"
#include "form/form_request.h"
#include "fuzz_support.h"

using namespace quenfar;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const double value = Val(text);
  fuzz::Require(std::isfinite(value), "Val gives a finite number");
  const double degree = ZodiacDegreeOf(text);
  fuzz::Require(degree >= 0.0 && degree < 360.0, "the zodiac degree lies in [0, 360)");
  const bool overflows = LeadingNumberOverflows(text);
  fuzz::Require(!overflows || value == 0.0, "a number beyond a double reads as 0");
  if (overflows)
    for (TextInput input : {TextInput::kTimeZone, TextInput::kNatalTime, TextInput::kZodiacDegree, TextInput::kCustomAngle})
      fuzz::Require(!CheckTextInput(input, text, DateStyle{}).ok(), "every source refuses what overflows");
  if (const auto whole = NumberAlone(text)) {
    fuzz::Require(!overflows && HasLeadingNumber(text), "a whole number is a leading number that fits");
    fuzz::Require(*whole == value, "a whole number reads as Val reads it");
  }

  // Each number option of quenfar-cli with the text as its value, as far as
  // an argument can hold it (an argument ends at its first NUL).
  const std::string argument = text.substr(0, text.find('\0'));
  const std::pair<const char*, TextInput> options[] = {{"--tz", TextInput::kTimeZone},
                                                        {"--natal-time", TextInput::kNatalTime},
                                                        {"--degree", TextInput::kZodiacDegree},
                                                        {"--custom-angle", TextInput::kCustomAngle},
                                                        {"--aspect-code", TextInput::kAspectCode}};
  for (const auto& [option, input] : options) {
    std::string args[] = {"quenfar-cli", "ingresses", option, argument};
    char* argv[] = {args[0].data(), args[1].data(), args[2].data(), args[3].data(), nullptr};
    cli::Invocation inv;
    if (!cli::ParseArguments(4, argv, inv).empty()) continue;
    Quenfar q = fuzz::StartedState();
    const bool taken = cli::ApplyOptions(q, inv).empty();
    fuzz::Require(taken == CheckTextInput(input, argument, q.dateStyle()).ok(), "an option takes what its box takes");
    if (!taken) continue;
    const std::string o = option;
    if (o == "--tz" && IsZoneName(argument)) {
      // A time zone may be a zone's name: one the database has.
      fuzz::Require(TimeZone::Named(TrimBlanks(argument)).has_value(), "an accepted zone name names a zone");
      continue;
    }
    const auto accepted = NumberAlone(argument);
    fuzz::Require(accepted.has_value(), "an accepted number option is one whole number");
    if (o == "--tz") fuzz::Require(std::fabs(*accepted) <= 24.0, "--tz from -24 to 24 hours");
    if (o == "--natal-time") {
      fuzz::Require(*accepted >= 0.0 && *accepted < 24.0, "--natal-time from 0 to under 24");
      const double hours = DecodeNatalHours(argument);
      fuzz::Require(hours >= 0.0 && hours < 24.0, "a natal time taken is a time of the day");
    }
  }
  return 0;
}
