// quenfar-cli: runs any command of the main window from the shell.
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <clocale>
#include <ctime>
#include <cstdio>
#include <iostream>
#include <string>

#include "commands/commands.h"
#include "app/settings_files.h"
#include "app/startup.h"
#include "app/user_folders.h"
#include "astro/comma_items.h"
#include "cli/cli_options.h"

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

// The moment the calendar's DTSTAMP names: now, UTC.
std::string NowAsICalendarStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace quenfar;
  std::setlocale(LC_TIME, "");

  cli::Invocation inv;
  const std::string usage = cli::ParseArguments(argc, argv, inv);
  if (inv.help) {
    std::cout << cli::HelpText();
    return 0;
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
  if (!inv.settingsFile.empty()) {
    auto text = ReadWholeFile(inv.settingsFile);
    if (!text) {
      std::cerr << "quenfar-cli: cannot read the settings file " << inv.settingsFile << "\n";
      return 1;
    }
    ApplySettingsFileText(q, *text);
  }
  const std::string optionError = cli::ApplyOptions(q, inv);
  if (!optionError.empty()) {
    std::cerr << "quenfar-cli: " << optionError << "\n" << "Try quenfar-cli --help\n";
    return 2;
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
  if (command.run != NatalLongitudeCommand && command.run != NatalDeclLatCommand) {  // the data files' folders
    for (const std::string& note : {PrepareOutputFolders(q), TakeUserFolderNotice(q)})
      if (!note.empty()) std::cerr << "quenfar-cli: " << note << "\n";
  }
  const CommandOutcome outcome = RunCommand(q, command);
  if (showProgress) std::fprintf(stderr, "\r                 \r");
  if (const int signal = g_signal.load(); signal != 0 || outcome.cancelled) {
    std::cerr << "quenfar-cli: stopped by " << (signal == SIGTERM ? "SIGTERM" : "SIGINT")
              << (outcome.cancelled ? "; nothing was written" : "") << "\n";
    return 128 + (signal != 0 ? signal : SIGINT);
  }
  if (!outcome.ok) {
    std::cerr << outcome.error << "\n";
    return 1;
  }
  std::cout << outcome.text;
  std::cout.flush();
  if (!outcome.warnings.empty()) std::cerr << outcome.warnings;
  const std::string exportErrors = cli::WriteExports(q, inv, NowAsICalendarStamp());
  if (!exportErrors.empty()) {
    std::cerr << exportErrors;
    return 1;
  }
  return 0;
}
