// The entry point the front ends call for a command: the form in, the
// result out. The front end shows the result; the form is left as the user
// filled it.
#pragma once

#include "form/quenfar_state.h"
#include "commands/command_result.h"
#include "commands/commands.h"

namespace quenfar {

// Whether a command writes its data files (and the event table file of "To
// file?"), or keeps its events in its result only.
enum class DataFiles { kWrite, kKeepInMemory };

// Whether a search's listing is made into the result's text, or left in
// Result::listing for the caller to write out a piece at a time.
enum class ListingText { kMade, kLeftToCaller };

// Reads the command's request from the form and runs it on the form's run
// control. A form the command cannot take gives a result that is not ok,
// with the reason as its error, and nothing is run.
Result RunCommand(const Quenfar& form, const CommandInfo& command, DataFiles files = DataFiles::kWrite,
                  ListingText listing = ListingText::kMade);

}  // namespace quenfar
