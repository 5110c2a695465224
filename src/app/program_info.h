// What the two programs say about themselves: the text of --version of
// quenfar and quenfar-cli, the window's About box, and the --help text of
// the window program (its manual page is made from it).
#pragma once

#include <string>

namespace quenfar {

// "PROGRAM (Quenfar) VERSION", then what the program does, its licence and
// the absence of warranty, one line each, each ending in "\n".
std::string VersionText(const std::string& programName);

// The text of the window's About box: "Quenfar VERSION", what it does, the
// ephemeris library it uses and the licence, in paragraphs.
std::string AboutText();

// The text of quenfar --help: how to start the window, its options, the files
// it reads and writes, and where to look next.
std::string WindowHelpText();

// How to type a program's path (absolute) in a shell whose working folder
// and PATH are given: its bare name where PATH finds this very file under
// that name first, its path from the working folder where it lies below it
// ("build/bin/quenfar-cli", "./quenfar-cli"), else the absolute path.
std::string CommandToRun(const std::string& program, const std::string& workingFolder, const std::string& searchPath);

}  // namespace quenfar
