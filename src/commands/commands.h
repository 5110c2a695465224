// Every command of the main window by the name the shell front end uses for
// it, with the control that runs it in the window.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "commands/command_outcome.h"
#include "base/quenfar_state.h"

namespace quenfar {

using CommandFunction = CommandOutcome (*)(Quenfar&);

struct CommandInfo {
  const char* cliName;     // "aspectarian"
  const char* control;     // "cmdAspectarian"
  const char* caption;     // "1 - Calc longitude aspectarian"
  const char* summary;     // one line for --help
  CommandFunction run;
};

const std::vector<CommandInfo>& Commands();
// The searches of the "More searches" menu (its entries' object names in `control`).
const std::vector<CommandInfo>& MoreSearchCommands();
// A command of either table by its shell name.
const CommandInfo* FindCommand(std::string_view cliName);

// Runs a command: clears the list of bodies the library could not compute,
// runs it, and adds the note about such bodies to the warnings. The text is
// what the results box shows afterwards (or the report of the natal commands).
CommandOutcome RunCommand(Quenfar& q, const CommandInfo& command);

// The natal report commands without their window.
CommandOutcome NatalLongitudeCommand(Quenfar& q);
CommandOutcome NatalDeclLatCommand(Quenfar& q);

}  // namespace quenfar
