// Every command of the main window by the name the shell front end uses for
// it, with the control that runs it in the window.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "commands/command_outcome.h"
#include "base/quenfar_state.h"

namespace quenfar {

using CommandFunction = CommandOutcome (*)(Quenfar&);

// What a search needs ticked to have anything to look for.
enum class SlotNeed : uint8_t {
  kNone,         // the command chooses its slots itself
  kLongitude,    // a longitude slot (000 .. 180 or the custom angle)
  kDeclination,  // "par" or "c.p"
  kEither,       // one or the other
};
struct CommandNeeds {
  bool search = false;      // a search over the date range (not a natal report)
  bool natalDate = false;   // it reads the natal date
  bool p2 = false;          // a P2 body, besides a P1 body
  SlotNeed aspectSlots = SlotNeed::kNone;
  bool turningBody = false;  // a P1 body from Mercury on (stations)
};

// Pair searches that run transit to transit whatever "Transit to natal
// planets" says; some add a transit-to-natal run with "Do transit to natal too".
enum class TransitToTransit : uint8_t {
  kAsTicked,  // the option decides (or no pairs at all)
  kNatalToo,  // always; a transit-to-natal run after it with "natal too"
  kOnly,      // always, and only
};

struct CommandInfo {
  const char* cliName;     // "aspectarian"
  const char* control;     // "cmdAspectarian"
  const char* caption;     // "1 - Calc longitude aspectarian"
  const char* summary;     // one line for --help
  CommandFunction run;
  CommandNeeds needs = {};
  TransitToTransit transit = TransitToTransit::kAsTicked;
};

const std::vector<CommandInfo>& Commands();
// The searches of the "More searches" menu (its entries' object names in `control`).
const std::vector<CommandInfo>& MoreSearchCommands();
// A command of either table by its shell name.
// The note for files the library could not open while a command ran
// (swe::TakeFallbacks); "" for none.
std::string FallbackNotice(const std::set<std::string>& files);

const CommandInfo* FindCommand(std::string_view cliName);

// Runs a command: refuses a search with nothing to look for (an end date
// before the start date, no body or slot ticked that it needs) with a message
// and without changing anything; else clears the list of bodies the library
// could not compute, runs it, and adds the note about such bodies to the
// warnings. The text is what the results box shows afterwards (or the report
// of the natal commands).
CommandOutcome RunCommand(Quenfar& q, const CommandInfo& command);

// The message that refuses a search with nothing to look for, or "".
std::string NothingToSearchFor(const Quenfar& q, const CommandInfo& command);

// The natal report commands without their window.
CommandOutcome NatalLongitudeCommand(Quenfar& q);
CommandOutcome NatalDeclLatCommand(Quenfar& q);

}  // namespace quenfar
