// Every command of the main window by the name the shell front end uses for
// it, with the control that runs it in the window.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/run_control.h"
#include "commands/command_result.h"
#include "commands/request.h"

namespace quenfar {

using CommandFunction = Result (*)(const Request& r, const RunControl& control);
// What a command changes in its request before it runs (transit to transit,
// the ingresses' slots and degree): a copy is changed, never the user's form.
using RequestAdjustment = void (*)(Request& r);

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
  bool zodiacDegree = false;  // it reads the zodiac degree box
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
  RequestAdjustment adjust = nullptr;
};

// Transit to transit with "Ignore duplicates", whatever the form says: the
// pair searches that decide for themselves, the declination and station commands.
void ForTransitToTransit(Request& r);

const std::vector<CommandInfo>& Commands();
// The searches of the "More searches" menu (its entries' object names in `control`).
const std::vector<CommandInfo>& MoreSearchCommands();
// A command of either table by its shell name.
// The note for files the library could not open while a command ran
// (swe::TakeFallbacks); "" for none.
std::string FallbackNotice(const std::set<std::string>& files);

const CommandInfo* FindCommand(std::string_view cliName);

// Runs a command on a request read and checked from the form (ReadRequest):
// its adjustment, the command, then the note about bodies the library could
// not compute among the warnings and the note on files it could not open.
// The text is what the results box shows afterwards (or the report of the
// natal commands).
Result Run(const CommandInfo& command, const Request& request, const RunControl& control);

// Whether a command is one of the natal reports (no search, no data files).
bool IsNatalReport(const CommandInfo& command);


}  // namespace quenfar
