/*
 * Keeps one process-wide start form, which StartForms resets and fills from a data folder and
 * which each run copies, so a run's options never change the next run's starting point. RunWords
 * follows quenfar-cli's path: parsing, settings file, options, command, then the shell's output
 * checks and exports, each way out setting the end and message. ListedEvents flattens a result's
 * runs into listing order while keeping each event's place in found order.
 */
#include "python/python_search.h"

#include <ctime>
#include <sstream>

#include "commands/commands.h"
#include "output/event_export.h"
#include "form/run_command.h"
#include "form/settings_files.h"
#include "form/startup.h"
#include "form/user_folders.h"

namespace quenfar::python {
namespace {

Quenfar& TheStartForm() {
  static Quenfar form;
  return form;
}

// The lines of a text, without empty ones.
void AddLines(const std::string& text, std::vector<std::string>& lines) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line))
    if (!line.empty()) lines.push_back(line);
}

}  // namespace

std::string StartForms(const std::string& dataFolder) {
  Quenfar& form = TheStartForm();
  // Reset first, so nothing from an earlier start stays in the form.
  form = Quenfar{};
  return StartProgramWithoutFolders(form, dataFolder);
}

const Quenfar& StartForm() { return TheStartForm(); }

SearchRun RunWords(const std::vector<std::string>& words, const std::shared_ptr<std::atomic<bool>>& cancel) {
  SearchRun out;
  // ParseArguments reads argv as a program's, so the first entry stands as the program name and
  // the words follow it.
  std::vector<std::string> arguments{"quenfar-cli"};
  arguments.insert(arguments.end(), words.begin(), words.end());
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  cli::Invocation inv;
  out.message = cli::ParseArguments(static_cast<int>(argv.size()), argv.data(), inv);
  if (!out.message.empty()) {
    out.end = RunEnd::kUsage;
    return out;
  }
  out.command = inv.command;
  out.words = words;

  // A copy of the start form, with a fresh run control carrying the caller's cancel flag.
  Quenfar q = StartForm();
  q.run = RunControl{};
  q.run.cancel = cancel;
  if (!inv.settingsFile.empty()) {
    out.message = LoadSettingsFile(q, inv.settingsFile);
    if (!out.message.empty()) {
      out.end = RunEnd::kRefused;
      return out;
    }
  }
  out.message = cli::ApplyOptions(q, inv, &out.notes);
  if (!out.message.empty()) {
    // Notes gathered by a refused ApplyOptions are dropped.
    out.notes.clear();
    out.end = RunEnd::kUsage;
    return out;
  }
  out.dateFormatMode = q.dateFormatMode;
  out.dateSeparator = q.dateSeparator;
  out.threads = q.run.threads;

  const CommandInfo& command = *FindCommand(inv.command);
  // The data files only where asked: --out names their folder.
  DataFiles files = DataFiles::kKeepInMemory;
  // Natal reports never write data files, even with --out; a folder that cannot be prepared only
  // adds a note.
  if (!inv.outDir.empty() && !IsNatalReport(command)) {
    files = DataFiles::kWrite;
    q.outputFolder = inv.outDir;
    const std::string problem = PrepareOutputFolders(q);
    if (!problem.empty()) out.notes.push_back(problem);
  }
  const Result outcome = RunCommand(q, command, files);
  // The result is kept from here on, even when the run was cancelled or refused.
  out.result = std::make_shared<const Result>(outcome);
  if (outcome.cancelled) {
    out.end = RunEnd::kCancelled;
    return out;
  }
  if (!outcome.ephemerisNotice.empty()) out.notes.push_back(outcome.ephemerisNotice);
  if (!outcome.ok) {
    out.end = RunEnd::kRefused;
    out.message = outcome.error;
    return out;
  }
  std::string failures;
  // When the library or a file failed, the warnings become part of the failure message instead of
  // notes.
  if (outcome.filesFailed || outcome.libraryFailed) failures = outcome.warnings;
  else AddLines(outcome.warnings, out.notes);
  out.libraryFailed = outcome.libraryFailed;
  out.filesFailed = outcome.filesFailed;
  for (const FileStatus& file : outcome.files)
    if (file.ok()) out.written.push_back(file.path);
  const std::string clash = cli::OutputClashesWithDataFiles(outcome, inv);
  if (!clash.empty()) {
    out.end = RunEnd::kUsage;
    out.message = clash;
    return out;
  }
  const std::string exportErrors = cli::WriteExports(outcome, inv, NowAsICalendarStamp(), &out.written);
  if (!exportErrors.empty()) out.filesFailed = true;
  failures += exportErrors;
  if (!failures.empty()) {
    out.end = RunEnd::kFailed;
    while (!failures.empty() && failures.back() == '\n') failures.pop_back();
    out.message = failures;
  }
  return out;
}

std::vector<ListedEvent> ListedEvents(const Result& result) {
  std::vector<ListedEvent> listed;
  size_t found = 0;
  for (size_t run = 0; run < result.runs.size(); ++run) {
    const EventPass& pass = result.runs[run];
    // foundOrder adds the events of all earlier runs: with 3 events in run 0 and byTime [1, 0] in
    // run 1, run 1's rows get 4 and 3.
    for (int32_t i : pass.byTime) listed.push_back({run, static_cast<size_t>(i), found + static_cast<size_t>(i)});
    found += pass.events.size();
  }
  return listed;
}

}  // namespace quenfar::python
