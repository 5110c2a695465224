/*
 * Runs a command line through the program's startup, argument parsing, option handling and command
 * lookup, then gathers every output into one map: the results text followed by the listing, the
 * messages, optionally the events as JSON Lines, and the bytes of each file written under the
 * temporary output folder. CollectFiles reads files whole in binary, and FirstDifference turns a
 * mismatch into a readable line-by-line message.
 */
#include "support/command_line_runs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/cli_options.h"
#include "commands/commands.h"
#include "form/run_command.h"
#include "form/startup.h"
#include "output/event_export.h"
#include "support/test_program.h"

namespace quenfar::testing {
namespace fs = std::filesystem;

namespace {

std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

void CollectFiles(const std::string& root, FileSet& into, const std::string& prefix) {
  if (!fs::is_directory(root)) return;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file()) into[prefix + fs::relative(entry.path(), root).string()] = ReadBytes(entry.path());
}

FileSet RunCommandLine(const std::vector<std::string>& args, int threads, bool json) {
  const std::string out = MakeTempFolder();
  Quenfar q;
  // The fixed settings below are applied before ApplyOptions, so an option given on the command
  // line can still change them.
  EXPECT_EQ(StartProgram(q, ProgramFolder(), out, false), "");
  q.dateFormatMode = 0;
  q.dateSeparator = '/';
  for (size_t row = 1; row <= 12; ++row) q.asteroidTable[row][2] = "109999";
  std::vector<std::string> words = {"quenfar-cli"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // argv points into the strings held by words, so words must stay alive and unchanged until
  // parsing is done.
  for (auto& w : words) argv.push_back(w.data());
  cli::Invocation inv;
  EXPECT_EQ(cli::ParseArguments(static_cast<int>(argv.size()), argv.data(), inv), "");
  EXPECT_EQ(cli::ApplyOptions(q, inv), "");
  // Set after ApplyOptions, so the threads argument wins over any thread setting from the command
  // line.
  q.run.threads = threads;
  const CommandInfo* command = FindCommand(inv.command);
  FileSet files;
  if (!command) return files;
  // The listing written out a piece at a time, as quenfar-cli writes it.
  const Result o = RunCommand(q, *command, DataFiles::kWrite, ListingText::kLeftToCaller);
  // The results entry starts with the result text, and then each piece of the listing is appended
  // in the order Write produces it.
  std::string& shown = files["results.txt"];
  shown = o.text;
  o.listing.Write(o.runs, [&shown](std::string_view piece) { shown += piece; });
  // Holds an error line only when the run failed, followed by the warnings, so a clean run gives
  // an empty text.
  files["messages.txt"] = (o.ok ? std::string() : "error: " + o.error + "\n") + o.warnings;
  if (json) files["events.jsonl"] = EventsAsJsonLines(o.runs, o.style.captions(), o.style.zone);
  CollectFiles((fs::path(out) / "data_output").string(), files, "data_output/");
  CollectFiles((fs::path(out) / "write_to_file").string(), files, "write_to_file/");
  fs::remove_all(out);
  return files;
}

std::string FirstDifference(const std::string& expected, const std::string& actual) {
  std::istringstream e(expected), a(actual);
  std::string le, la;
  // When only one text runs out, the he != ha test reports "<end>" for it. If both end together,
  // every line matched and only bytes that getline drops can differ.
  for (int line = 1;; ++line) {
    const bool he = static_cast<bool>(std::getline(e, le));
    const bool ha = static_cast<bool>(std::getline(a, la));
    if (!he && !ha) return "same lines, different bytes";
    if (le != la || he != ha)
      return "line " + std::to_string(line) + ":\n  expected: " + (he ? le : "<end>") + "\n  actual:   " +
             (ha ? la : "<end>");
  }
}

}  // namespace quenfar::testing
