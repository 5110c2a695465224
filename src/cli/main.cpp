// quenfar-cli: runs any command of the main window from the shell.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <optional>
#include <random>
#include <ctime>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "commands/commands.h"
#include "output/event_export.h"
#include "form/run_command.h"
#include "app/program_info.h"
#include "commands/scan_runs.h"
#include "form/settings_files.h"
#include "app/named_output.h"
#include "form/startup.h"
#include "form/user_folders.h"
#include "astro/comma_items.h"
#include "astro/time_zone.h"
#include "cli/cli_options.h"
#include "cli/plot_loader.h"

namespace {

// Ctrl-C (SIGINT) and SIGTERM stop the search: the signal is kept and the
// run's cancel flag set; a second signal ends the program at once.
std::atomic<int> g_signal{0};
std::atomic<bool>* g_cancel = nullptr;

void StopSearch(int signal) {
  g_signal.store(signal);
  if (g_cancel) g_cancel->store(true);
}

void CatchStopSignals(std::atomic<bool>* cancel) {
  g_cancel = cancel;
  struct sigaction action {};
  action.sa_handler = StopSearch;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

// Exit code 1 with a message when the text could not be written.
int PrintOrFail(std::string_view text) {
  const std::string error = quenfar::WriteToDescriptor(STDOUT_FILENO, text);
  if (error.empty()) return 0;
  std::cerr << "quenfar-cli: cannot write to standard output: " << error << "\n";
  return 1;
}

// The same for what a command shows: its text, then its listing, written a
// piece at a time as it is made, then what follows it.
int PrintShownOrFail(const quenfar::Result& outcome, const std::string& after) {
  std::string error = quenfar::WriteToDescriptorUnsynced(STDOUT_FILENO, outcome.text);
  outcome.listing.Write(outcome.runs, [&error](std::string_view piece) {
    if (error.empty()) error = quenfar::WriteToDescriptorUnsynced(STDOUT_FILENO, piece);
  });
  if (error.empty()) error = quenfar::WriteToDescriptor(STDOUT_FILENO, after);
  if (error.empty()) return 0;
  std::cerr << "quenfar-cli: cannot write to standard output: " << error << "\n";
  return 1;
}

int RunCli(int argc, char** argv);

}  // namespace

// The events of a long run wait in a temporary file while the outputs are
// written; where it cannot be read back (an input/output error of its
// disk) the run ends with the cause and exit code 1, every file not yet
// whole left unwritten.
int main(int argc, char** argv) {
  try {
    return RunCli(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "quenfar-cli: " << e.what() << "\n";
    return 1;
  }
}

namespace {

int RunCli(int argc, char** argv) {
  using namespace quenfar;
  quenfar::HoldClosedStandardDescriptors();
  std::setlocale(LC_TIME, "");
  // A reader that has gone (quenfar-cli ... | head) makes a write fail with
  // "Broken pipe" like a full disk, instead of ending the program unheard:
  // the other outputs are still written and the exit code is 1.
  ::signal(SIGPIPE, SIG_IGN);

  cli::Invocation inv;
  const std::string usage = cli::ParseArguments(argc, argv, inv);
  if (inv.help) return PrintOrFail(cli::HelpText());
  if (inv.version && usage.empty()) return PrintOrFail(VersionText("quenfar-cli"));
  if (inv.listZones && usage.empty()) {
    std::string names;
    for (const std::string& name : ZoneNames()) names += name + "\n";
    if (names.empty()) {
      std::cerr << "quenfar-cli: this system has no time zone database; install the tzdata package\n";
      return 1;
    }
    return PrintOrFail(names);
  }
  if (!usage.empty()) {
    std::cerr << "quenfar-cli: " << usage << "\n" << "Try quenfar-cli --help\n";
    return 2;
  }

  Quenfar q;
  const std::string fatal = StartProgram(q, ExecutableFolder(), inv.outDir);
  if (!fatal.empty()) {
    std::cerr << kFatalErrorTitle << ": " << fatal << "\n";
    return 1;
  }
  if (!q.startupSettingsProblem.empty()) std::cerr << "quenfar-cli: " << q.startupSettingsProblem << "\n";
  for (size_t from = 0; from < q.ephemerisPathProblem.size();) {  // one line for each folder left out
    const size_t end = std::min(q.ephemerisPathProblem.find('\n', from), q.ephemerisPathProblem.size());
    std::cerr << "quenfar-cli: " << q.ephemerisPathProblem.substr(from, end - from) << "\n";
    from = end + 1;
  }
  if (!inv.settingsFile.empty()) {
    // Read as the window's "Load settings" reads it: the first megabyte of a
    // regular file of plain text.
    const std::string problem = LoadSettingsFile(q, inv.settingsFile);
    if (!problem.empty()) {
      std::cerr << "quenfar-cli: " << problem << "\n";
      return 1;
    }
  }
  std::vector<std::string> optionNotes;
  const std::string optionError = cli::ApplyOptions(q, inv, &optionNotes);
  if (!optionError.empty()) {
    std::cerr << "quenfar-cli: " << optionError << "\n" << "Try quenfar-cli --help\n";
    return 2;
  }
  for (const std::string& note : optionNotes) std::cerr << "quenfar-cli: " << note << "\n";
  // A text "Quenfar.ini" or --settings gave that its box does not take, and
  // that no option replaced, stops the run: it is never taken as 0.
  if (!q.refusedValues.empty()) {
    for (const RefusedValue& refused : q.refusedValues) std::cerr << "quenfar-cli: " << refused.message << "\n";
    std::cerr << "quenfar-cli: nothing was computed or written; correct the file or give the value as an option\n";
    return 1;
  }

  // The series is read before the search: a file that cannot be used stops
  // the run before anything is written.
  std::optional<Series> series;
  if (!inv.study.seriesFile.empty()) {
    SeriesFormat format;
    format.dateFormatMode = q.dateFormatMode;
    format.dateSeparator = q.dateSeparator;
    format.column = inv.study.column;
    SeriesRead read = ReadSeriesFile(inv.study.seriesFile, format);
    if (!read.series) {
      std::cerr << "quenfar-cli: " << read.problem << "\n";
      return 1;
    }
    series = std::move(read.series);
    // A series the run's own outputs would replace.
    const std::string replaced = cli::SeriesOutputProblem(
        inv, {q.outputFolder + "/data_output", q.outputFolder + "/write_to_file"});
    if (!replaced.empty()) {
      std::cerr << "quenfar-cli: " << replaced << "\n" << "Try quenfar-cli --help\n";
      return 2;
    }
    // Options the series cannot be studied with stop the run before the search too.
    const StudyResult check = RunStudy(*series, StudyEvents{}, inv.study.options);
    if (!check.ok()) {
      std::cerr << "quenfar-cli: the series file " << inv.study.seriesFile << " cannot be studied so: " << check.problem << "\n";
      return 1;
    }
    if (!inv.study.seedGiven) inv.study.options.seed = std::random_device{}() % 1000000000u;
    inv.study.options.threads = q.run.threads;
  }

  const bool showProgress = ::isatty(2);
  if (showProgress) {
    q.run.progress = [](double done) {
      std::fprintf(stderr, "\rSearching... %3d%%", static_cast<int>(done * 100.0 + 0.5));
      std::fflush(stderr);
    };
  }
  static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);
  CatchStopSignals(q.run.cancel.get());

  const CommandInfo& command = *FindCommand(inv.command);
  if (!IsNatalReport(command)) {  // the data files' folders
    for (const std::string& note : {PrepareOutputFolders(q), TakeUserFolderNotice(q)})
      if (!note.empty()) std::cerr << "quenfar-cli: " << note << "\n";
  }
  // The listing is written out as it is made, after the search (never held whole).
  const Result outcome = RunCommand(q, command, DataFiles::kWrite, ListingText::kLeftToCaller);
  if (showProgress) std::fprintf(stderr, "\r                 \r");
  // A stop during the search ends the run with nothing written. Once the
  // search is over the outputs are being written: a stop then lets every one
  // of them finish (the data files, the listing, --json, --ics and --plot)
  // and the exit code says it was stopped. A second signal ends the program
  // at once; the files written whole keep their names, the others are left
  // as they were.
  if (outcome.cancelled) {
    const int signal = g_signal.load();
    std::cerr << "quenfar-cli: stopped by " << (signal == SIGTERM ? "SIGTERM" : "SIGINT")
              << "; nothing was written\n";
    return 128 + (signal != 0 ? signal : SIGINT);
  }
  if (!outcome.ephemerisNotice.empty()) std::cerr << "quenfar-cli: " << outcome.ephemerisNotice << "\n";
  if (!outcome.ok) {
    std::cerr << outcome.error << "\n";
    return 1;
  }
  std::string shownAfter;  // what follows the listing on standard output
  std::string studyNote;
  std::string studyErrors;
  std::vector<std::string> exported;  // the files written besides the data files
  StudyResult study;
  if (series) studyErrors = cli::WriteStudy(outcome, inv, *series, &shownAfter, &studyNote, &exported, &study);
  int code = PrintShownOrFail(outcome, shownAfter);
  if (!outcome.warnings.empty()) std::cerr << outcome.warnings;
  if (!studyErrors.empty()) {
    std::cerr << studyErrors;
    code = 1;
  }
  std::cerr << studyNote;
  // A data file that could not be written is a failure of the run.
  if (outcome.filesFailed || outcome.libraryFailed) code = 1;
  const std::string clash = cli::OutputClashesWithDataFiles(outcome, inv);
  if (!clash.empty()) {
    std::cerr << "quenfar-cli: " << clash << "\n";
    return 2;
  }
  const std::string exportErrors = cli::WriteExports(outcome, inv, NowAsICalendarStamp(), &exported);
  if (!exportErrors.empty()) {
    std::cerr << exportErrors;
    code = 1;
  }
  // Every file the run wrote, one line each, so that the user sees where they went.
  for (const FileStatus& file : outcome.files)
    if (file.ok()) std::cerr << "quenfar-cli: wrote " << file.path << "\n";
  for (const std::string& path : exported) std::cerr << "quenfar-cli: wrote " << path << "\n";
  if (!inv.plotFile.empty() && KeepFilesAfterLibraryFailure(outcome)) {
    std::cerr << "The file " << inv.plotFile
              << " (--plot) was left as it was: the ephemeris library failed and nothing was found to write.\n";
  } else if (!inv.plotFile.empty()) {
    // With a series, the graph is the study's: the average path of a group.
    std::string error, what;
    if (series) {
      const int group = study.ok() ? cli::GraphedGroup(study, inv, &error) : -1;
      if (!study.ok()) error = "no study to draw into " + inv.plotFile;
      else if (group < 0) error = "nothing was drawn into " + inv.plotFile + ": " + error;
      else {
        what = " (the average path of " + study.groups[static_cast<size_t>(group)].name + ")";
        error = cli::DrawStudyGraph(PlanStudyGraph(study, group, cli::StudiedSeries(inv, *series)), inv.plotFile);
      }
    } else {
      error = cli::DrawCommandChart(outcome, inv.plotFile, inv.modulo, q.run.threads);
    }
    if (!error.empty()) {
      std::cerr << "quenfar-cli: " << error << "\n";
      code = 1;
    } else {
      std::cerr << "quenfar-cli: wrote " << inv.plotFile << what << "\n";
    }
  }
  if (const int signal = g_signal.load(); signal != 0) {
    std::cerr << "quenfar-cli: stopped by " << (signal == SIGTERM ? "SIGTERM" : "SIGINT")
              << " while the outputs were written; "
              << (code == 0 ? "every output was written whole" : "the outputs named above were not written")
              << "\n";
    return 128 + signal;
  }
  return code;
}

}  // namespace
