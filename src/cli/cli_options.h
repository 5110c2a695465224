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
  bool help = false;
  std::vector<std::pair<std::string, std::string>> options;  // name, value ("" for flags)
};

// Parses argv; returns an error text for a usage error.
std::string ParseArguments(int argc, char** argv, Invocation& inv);

// Applies the options to the state; returns an error text for a usage error.
std::string ApplyOptions(Quenfar& q, const Invocation& inv);

std::string HelpText();

}  // namespace quenfar::cli
