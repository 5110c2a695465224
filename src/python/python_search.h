// A command run for the Python module: the shell's words in, the result and
// everything quenfar-cli would say about it out. The words go through the
// shell's own parsing and checks (cli::ParseArguments, cli::ApplyOptions),
// so that a keyword refused from Python is refused with the shell's message.
// Nothing here knows Python: the module (python_module.cpp) calls it with
// the interpreter's lock released.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "commands/command_result.h"
#include "form/quenfar_state.h"
#include "research/event_groups.h"

namespace quenfar::python {

// The form every run starts from: the window's defaults and the catalogue
// files of the data folder, read once; "Quenfar.ini" is not read, so that a
// script gives the same answer on every machine. "" or the fatal error.
std::string StartForms(const std::string& dataFolder);
const Quenfar& StartForm();

// How a run ended, in the shell's terms.
enum class RunEnd {
  kDone,          // exit 0 (notes and warnings aside)
  kUsage,         // exit 2 before anything ran: message
  kRefused,       // exit 1 before the search: an input could not be used
  kCancelled,     // stopped by its cancel flag: nothing was written
  kFailed,        // exit 1 after the search: the library failed, or a file was not written
};

struct SearchRun {
  RunEnd end = RunEnd::kDone;
  std::string message;              // for kUsage, kRefused and kFailed
  std::vector<std::string> notes;   // what the shell says on standard error besides (the natal moment, warnings)
  std::vector<std::string> written; // the files written whole, in the order the shell names them
  std::string command;
  std::vector<std::string> words;   // as given
  bool libraryFailed = false;       // the ephemeris library failed (the events found before are kept)
  bool filesFailed = false;         // a file asked for (out=, json=, ics=) was not written
  std::shared_ptr<const Result> result;  // the command's result (null before it ran)
  int16_t dateFormatMode = 0;       // the form's date order, for series files
  char dateSeparator = '/';
  int threads = 0;
};

// Parses the words and checks them (kUsage, kRefused), then runs the command
// with the control's cancel flag; data files only with --out. The words are
// the arguments of quenfar-cli after its name. `cancel` is the flag a
// caller sets from another thread to stop the search.
SearchRun RunWords(const std::vector<std::string>& words, const std::shared_ptr<std::atomic<bool>>& cancel);

// The events of a result in the order of its listing (run after run, each
// by local time), each with its group (as the study names it) and where it
// is found in the runs: the position among the events of all runs in the
// order they were found, which is the order a study takes them in.
struct ListedEvent {
  size_t run = 0, index = 0;  // runs[run].events[index]
  size_t foundOrder = 0;
};
std::vector<ListedEvent> ListedEvents(const Result& result);

}  // namespace quenfar::python
