/*
 * Builds the fixed texts the programs print about themselves from shared sentences and
 * kVersionText, and works out how a user would type the program's path in a shell.
 */
#include "app/program_info.h"

#include <filesystem>
#include <system_error>

#include "base/program_text.h"

namespace quenfar {
namespace {

constexpr const char* kWhatItDoes =
    "Finds astrological cycle events (aspects, ingresses, stations, declination events) to the second.";
constexpr const char* kLicence =
    "Licence: GNU Affero General Public License, version 3 or any later version (AGPL-3.0-or-later).";

}  // namespace

std::string VersionText(const std::string& programName) {
  return programName + " (Quenfar) " + kVersionText + "\n" + kWhatItDoes + "\n" + kLicence + "\n" +
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

std::string AboutText() {
  return std::string("Quenfar ") + kVersionText + "\n\n" + kWhatItDoes +
         "\n\nAll positions come from the Swiss Ephemeris library.\n\n" + kLicence;
}

std::string WindowHelpText() {
  return "Usage: quenfar [OPTIONS]\n\n"
         "Opens the Quenfar main window: fill in a date range, tick bodies and aspects, and press a\n"
         "command button; the events are listed to the second and written as data files. The\n"
         "window's Help menu shows the full help text (help.txt). quenfar-cli runs the same\n"
         "commands from the shell, without a display.\n\n"
         "Options:\n"
         "  --help                  show this text and exit\n"
         "  --version               show the version and exit\n"
         "  -platform NAME          the Qt platform plugin to show the window on (for example xcb\n"
         "                          or wayland); the window needs a display\n\n"
         "Files:\n"
         "  asteroid_specification.txt, aspect_definitions.txt, set_geographic_lng_lat.txt and\n"
         "  help.txt are read beside the program, or, for an installed program, from\n"
         "  PREFIX/share/quenfar. Quenfar.ini (the inputs of the last session), data_output/ and\n"
         "  write_to_file/ are kept beside the program when it runs from the folder it was built\n"
         "  or unpacked in, and in the user's data folder ($XDG_DATA_HOME/Quenfar, or\n"
         "  ~/.local/share/Quenfar) for an installed program or a folder that cannot be written.\n";
}

std::string CommandToRun(const std::string& program, const std::string& workingFolder, const std::string& searchPath) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path file(program);
  const std::string name = file.filename().string();
  // The first folder of PATH that has a program of that name decides what the bare name runs.
  size_t from = 0;
  // "<=" lets a PATH ending in ":" give one last, empty folder, which is skipped like any empty
  // entry.
  while (from <= searchPath.size()) {
    size_t end = searchPath.find(':', from);
    if (end == std::string::npos) end = searchPath.size();
    const std::string folder = searchPath.substr(from, end - from);
    from = end + 1;
    if (folder.empty() || folder[0] != '/') continue;  // a relative folder of PATH runs different programs in different places
    const fs::path candidate = fs::path(folder) / name;
    // A folder without that name, or with a folder under that name, does not stop the search; an
    // exists failure counts as absent.
    if (!fs::exists(candidate, error) || fs::is_directory(candidate, error)) continue;
    if (fs::equivalent(candidate, file, error)) return name;
    // The first folder holding a file of that name is what the shell would run, so if it is
    // another file the bare name is not offered.
    break;
  }
  if (workingFolder.size() > 1 && workingFolder[0] == '/') {  // from "/" the absolute path reads better
    // Example: program "/opt/q/build/bin/quenfar-cli" from "/opt/q" gives "build/bin/quenfar-cli";
    // from "/opt/q/build/bin" it gives "quenfar-cli", which becomes "./quenfar-cli" so the shell
    // does not look it up in PATH.
    const fs::path relative = file.lexically_normal().lexically_relative(fs::path(workingFolder).lexically_normal());
    const std::string text = relative.string();
    // A path starting ".." lies outside the working folder, and an empty one names the folder
    // itself; both fall back to the absolute path.
    if (!relative.empty() && text.rfind("..", 0) != 0)
      return text.find('/') == std::string::npos ? "./" + text : text;
  }
  return program;
}

}  // namespace quenfar
