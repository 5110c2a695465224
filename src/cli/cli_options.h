// Options of quenfar-cli: they start from the window's defaults and
// "Quenfar.ini", then a settings file, then the options in order.
#pragma once

#include <string>
#include <vector>

#include "base/quenfar_state.h"

namespace quenfar::cli {

struct Invocation {
  std::string command;
  std::string settingsFile;
  std::string outDir;
  std::string plotFile;  // --plot: the graph of the command goes there (.svg or .png)
  int modulo = 0;        // --modulo: the graphic ephemeris folded so (0: the command's own graph)
  std::string jsonFile, icsFile;  // --json FILE, --ics FILE: the events for other programs
  bool help = false;
  std::vector<std::pair<std::string, std::string>> options;  // name, value ("" for flags)
};

// Parses argv; returns an error text for a usage error.
std::string ParseArguments(int argc, char** argv, Invocation& inv);

// Applies the options to the state; returns an error text for a usage error.
std::string ApplyOptions(Quenfar& q, const Invocation& inv);

std::string HelpText();

// After a search command has run to its end: the files of --json and --ics
// from its events (DTSTAMP of the calendar as given, "yyyymmddThhmmssZ").
// "" or the messages of the files that could not be written.
// "" or the usage error of an export (--json, --ics, --plot) that names a
// data file the command has just written.
std::string OutputClashesWithDataFiles(const Quenfar& q, const Invocation& inv);

std::string WriteExports(const Quenfar& q, const Invocation& inv, const std::string& dtstamp);

}  // namespace quenfar::cli
