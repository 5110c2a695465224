// quenfar-cli: runs any command of the main window from the shell.
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <iostream>

#include "commands/commands.h"
#include "app/settings_files.h"
#include "app/startup.h"
#include "app/user_folders.h"
#include "astro/comma_items.h"
#include "cli/cli_options.h"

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

  if (::isatty(2)) {
    q.run.progress = [](double done) {
      std::fprintf(stderr, "\rSearching... %3d%%", static_cast<int>(done * 100.0 + 0.5));
      if (done >= 1.0) std::fprintf(stderr, "\r                 \r");
      std::fflush(stderr);
    };
  }

  const CommandInfo& command = *FindCommand(inv.command);
  if (command.run != NatalLongitudeCommand && command.run != NatalDeclLatCommand) {  // the data files' folders
    for (const std::string& note : {PrepareOutputFolders(q), TakeUserFolderNotice(q)})
      if (!note.empty()) std::cerr << "quenfar-cli: " << note << "\n";
  }
  const CommandOutcome outcome = RunCommand(q, command);
  if (!outcome.ok) {
    std::cerr << outcome.error << "\n";
    return 1;
  }
  std::cout << outcome.text;
  std::cout.flush();
  if (!outcome.warnings.empty()) std::cerr << outcome.warnings;
  return 0;
}
