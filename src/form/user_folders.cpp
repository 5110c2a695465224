/*
 * Decides where the program reads its catalogue files and where it writes its own. DataFilesFolder
 * looks for a catalogue beside the executables and otherwise falls back to the installed share
 * folder; IsInstalledProgram is true exactly when the two differ. ChooseWritableFolder must run
 * first: it sets writableFolder, outputFolder, unwritableProgramFolder and installedProgram.
 * PrepareOutputFolders and TakeUserFolderNotice both read those fields. The userFolderNamed flag,
 * shared by all three, makes sure the user's folder is named in at most one message per session.
 */
#include "form/user_folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifndef QUENFAR_DATA_FROM_BIN
// The data folder relative to the executables' folder, e.g. "/usr/bin" gives "/usr/share/quenfar".
#define QUENFAR_DATA_FROM_BIN "../share/quenfar"
#endif

namespace quenfar {
namespace {

// A null or relative path counts as not absolute.
bool IsAbsolute(const char* path) { return path && path[0] == '/'; }

// A folder path without the slashes at its end ("/" stays "/").
std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

bool IsFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Why the files are not kept beside the program (no full stop).
std::string WhyFilesAreElsewhere(const Quenfar& q) {
  if (q.installedProgram) return "The program in " + q.unwritableProgramFolder + " is an installed one";
  return "The program folder " + q.unwritableProgramFolder + " cannot be written";
}

}  // namespace

std::string UserDataFolderFor(const char* xdgDataHome, const char* home) {
  // A relative XDG_DATA_HOME is ignored, and trailing slashes are trimmed. For example, "/data/"
  // gives "/data/Quenfar".
  if (IsAbsolute(xdgDataHome)) return WithoutTrailingSlash(xdgDataHome) + "/" + kUserFolderName;
  if (IsAbsolute(home)) {
    const std::string base = WithoutTrailingSlash(home);
    // A home of "/" gives "/.local/share/Quenfar" rather than a path starting with a doubled
    // slash.
    return (base == "/" ? std::string() : base) + "/.local/share/" + kUserFolderName;
  }
  return std::string();
}

std::string UserDataFolder() {
  const char* home = std::getenv("HOME");
  // An unset or relative HOME falls back to the account's home folder from the password database.
  if (!IsAbsolute(home)) {
    const struct passwd* account = ::getpwuid(::getuid());
    if (account) home = account->pw_dir;
  }
  return UserDataFolderFor(std::getenv("XDG_DATA_HOME"), home);
}

std::string InstalledDataFolder(const std::string& executableFolder) {
  const std::filesystem::path folder =
      (std::filesystem::path(executableFolder) / QUENFAR_DATA_FROM_BIN).lexically_normal();
  return WithoutTrailingSlash(folder.string());
}

std::string DataFilesFolder(const std::string& executableFolder) {
  // Either catalogue file is enough to keep the data files beside the executables.
  for (const char* catalogue : {"/asteroid_specification.txt", "/aspect_definitions.txt"})
    if (IsFile(executableFolder + catalogue)) return executableFolder;
  const std::string installed = InstalledDataFolder(executableFolder);
  return IsFolder(installed) ? installed : executableFolder;
}

bool IsInstalledProgram(const std::string& executableFolder) {
  return DataFilesFolder(executableFolder) != executableFolder;
}

bool CanWriteInFolder(const std::string& folder) {
  // mkstemp replaces the Xs with a unique name, so no existing file is touched. The probe file is
  // removed again at once.
  std::string probe = folder + "/.quenfar_write_test_XXXXXX";
  const int fd = ::mkstemp(probe.data());
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

std::string MakeFolders(const std::string& folder) {
  if (folder.empty()) return "Cannot create a folder without a name.";
  // Every step of the path from its first part down to the folder itself.
  for (size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
    const std::string step = folder.substr(0, end);
    const bool last = end == std::string::npos;
    // Empty steps, and steps ending in a slash from doubled slashes such as "/a//b", are skipped.
    if (!step.empty() && step.back() != '/') {
      int error = 0;
      struct stat st {};
      if (::stat(step.c_str(), &st) == 0) {
        if (!S_ISDIR(st.st_mode)) error = ENOTDIR;
      } else if (::mkdir(step.c_str(), 0777) != 0 && !(errno == EEXIST && IsFolder(step))) {
        error = errno;
      }
      if (error != 0) {
        std::string message = "Cannot create the folder " + folder + ": " + std::strerror(error);
        // The failing step is named only when it is a parent, not the folder itself.
        if (step != WithoutTrailingSlash(folder)) message += " (at " + step + ")";
        return message;
      }
    }
    if (last) break;
  }
  return std::string();
}

std::string ChooseWritableFolder(Quenfar& q, const std::string& executableFolder, const std::string& userFolder) {
  // Whether the caller chose an output folder is taken before it can be overwritten with the
  // default below.
  const bool outputChosen = !q.outputFolder.empty();
  q.writableFolder = executableFolder;
  q.unwritableProgramFolder.clear();
  q.installedProgram = IsInstalledProgram(executableFolder);
  q.userFolderNamed = false;
  std::string problem;
  // An installed program goes to the user's folder even when its own folder can be written.
  if (q.installedProgram || !CanWriteInFolder(executableFolder)) {
    q.unwritableProgramFolder = executableFolder;
    // Without a user folder, writableFolder stays equal to unwritableProgramFolder.
    // PrepareOutputFolders reads that equality as having no user folder.
    if (userFolder.empty()) {
      problem = WhyFilesAreElsewhere(q) + ", and there is no home folder for the user's files (HOME is not set).";
    } else {
      q.writableFolder = userFolder;
      problem = MakeFolders(userFolder);
    }
  }
  if (!outputChosen) q.outputFolder = q.writableFolder;
  // The output subfolders are made only when the folder choice itself raised no problem.
  if (problem.empty()) problem = PrepareOutputFolders(q);
  return problem;
}

std::string PrepareOutputFolders(Quenfar& q) {
  // The folders count as the user's only when the program folder was refused and the output goes
  // to the writable folder rather than to a folder the user chose.
  const bool inUsersFolder = !q.unwritableProgramFolder.empty() && q.outputFolder == q.writableFolder;
  const bool noUsersFolder = inUsersFolder && q.writableFolder == q.unwritableProgramFolder;
  // Only an installed program refuses outright; an unwritable uninstalled one still tries to make
  // the subfolders, and any failure message mentions the missing home.
  if (noUsersFolder && q.installedProgram) {
    // Nowhere to go: an installed program does not write beside itself.
    q.userFolderNamed = true;
    return "The data files are not written. " + WhyFilesAreElsewhere(q) +
           ", and there is no home folder for the user's files (HOME is not set).";
  }
  for (const char* sub : {"/data_output", "/write_to_file"}) {
    std::string problem = MakeFolders(q.outputFolder + sub);
    if (problem.empty()) continue;
    if (inUsersFolder) {
      q.userFolderNamed = true;  // this message names it
      problem += ". " + WhyFilesAreElsewhere(q);
      problem += noUsersFolder ? ", and there is no home folder for the user's files (HOME is not set)."
                               : ", so the program keeps its files in " + q.writableFolder + ".";
    }
    return problem;
  }
  return std::string();
}

std::string TakeUserFolderNotice(Quenfar& q) {
  // No notice when one was already given, when writing goes beside the program, when there is no
  // user folder, or when output goes to a chosen folder.
  if (q.userFolderNamed || q.unwritableProgramFolder.empty() || q.writableFolder == q.unwritableProgramFolder ||
      q.outputFolder != q.writableFolder)
    return std::string();
  q.userFolderNamed = true;
  return WhyFilesAreElsewhere(q) + ": the data files (data_output, write_to_file) and Quenfar.ini are kept in " +
         q.writableFolder + ".";
}

}  // namespace quenfar
