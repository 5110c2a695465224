// Runs a quenfar-cli command line through the program's own option reading
// and entry point, into a fresh output folder, and gathers every output it
// made: the results box, the messages, the data files and the events as
// JSON Lines. For tests that compare whole outputs.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace quenfar::testing {

// Path below the output folder (or "results.txt", "messages.txt",
// "events.jsonl") -> bytes.
using FileSet = std::map<std::string, std::string>;

// Every regular file below a folder, by its path relative to it, after prefix.
void CollectFiles(const std::string& root, FileSet& into, const std::string& prefix = std::string());

// The outputs of `quenfar-cli args...` on the given number of threads; empty
// for an unknown command. The minor planets of the catalogue get a number
// no ephemeris file has, so that the outputs do not depend on which files a
// machine holds. With json, "events.jsonl" holds the command's --json.
FileSet RunCommandLine(const std::vector<std::string>& args, int threads, bool json = false);

// The first line (CR LF or LF separated) where two texts differ, for a message.
std::string FirstDifference(const std::string& expected, const std::string& actual);

}  // namespace quenfar::testing
