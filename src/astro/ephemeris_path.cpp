#include "astro/ephemeris_path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace quenfar {
namespace {

constexpr const char* kNoFolder = "/dev/null";

// The library's text files it opens by name besides its ".se1" files.
constexpr const char* kTextFiles[] = {"sefstars.txt", "seorbel.txt",  "seleapsec.txt", "sedeltat.txt",
                                      "swe_deltat.txt", "seasnam.txt", "fixstars.cat"};

bool EndsIn(const std::string& name, const std::string& end) {
  return name.size() >= end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
}

bool EphemerisFileName(const std::string& name) {
  if (EndsIn(name, ".se1") || EndsIn(name, ".eph")) return true;
  return std::any_of(std::begin(kTextFiles), std::end(kTextFiles), [&](const char* t) { return name == t; });
}

// "ast0" .. "ast999": the library's folders of minor planet files.
bool AsteroidFolderName(const std::string& name) {
  return name.size() > 3 && name.size() <= 6 && name.compare(0, 3, "ast") == 0 &&
         std::all_of(name.begin() + 3, name.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// What a file that is not a regular file is, for the message; "" for a
// regular file, a folder, or a name that cannot be followed (the library
// cannot open it either, and says so).
std::string Kind(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::string();
  if (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) return std::string();
  if (S_ISFIFO(st.st_mode)) return "a named pipe";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device";
  if (S_ISSOCK(st.st_mode)) return "a socket";
  return "a file of another kind";
}

// The first ephemeris file of a folder (and of its minor planet folders)
// that is no regular file, as "name" and its kind; empty when there is none.
std::pair<std::string, std::string> FirstIrregularFile(const std::string& folder, int depth = 0) {
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
  if (!dir) return {};
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(dir.get())) names.emplace_back(entry->d_name);
  std::sort(names.begin(), names.end());  // the same file named on every machine
  for (const std::string& name : names) {
    const std::string path = folder + "/" + name;
    if (EphemerisFileName(name)) {
      if (std::string kind = Kind(path); !kind.empty()) return {name, kind};
    } else if (depth == 0 && AsteroidFolderName(name)) {
      const auto [inner, kind] = FirstIrregularFile(path, depth + 1);
      if (!inner.empty()) return {name + "/" + inner, kind};
    }
  }
  return {};
}

std::vector<std::string> Folders(const std::string& path) {
  std::vector<std::string> folders;
  size_t from = 0;
  while (from <= path.size()) {
    const size_t to = path.find_first_of(":;", from);
    const std::string folder = path.substr(from, to == std::string::npos ? std::string::npos : to - from);
    if (!folder.empty()) folders.push_back(folder);
    if (to == std::string::npos) break;
    from = to + 1;
  }
  return folders;
}

std::string Joined(const std::vector<std::string>& folders) {
  std::string text;
  for (const std::string& f : folders) text += (text.empty() ? "" : ", ") + f;
  return text;
}

}  // namespace

CheckedEphemerisPath CheckEphemerisPath(const std::string& given, const char* environment) {
  CheckedEphemerisPath checked;
  checked.fromEnvironment = environment != nullptr && environment[0] != '\0';
  for (const std::string& folder : Folders(checked.fromEnvironment ? std::string(environment) : given)) {
    const auto [file, kind] = FirstIrregularFile(folder);
    if (file.empty()) {
      checked.folders.push_back(folder);
      continue;
    }
    checked.skipped.push_back("The ephemeris folder " + folder + " is not searched: its file " + file + " is " + kind +
                              ", not a regular file, and reading it could wait for ever. Remove " + file +
                              " from the folder to have the folder searched again.");
  }
  checked.path = checked.folders.empty() ? std::string(kNoFolder) : std::string();
  for (const std::string& folder : checked.folders) checked.path += (checked.path.empty() ? "" : ":") + folder;
  return checked;
}

std::string EphemerisFoldersWording(const CheckedEphemerisPath& path) {
  if (path.fromEnvironment)
    return path.folders.empty() ? std::string("no folder (every folder of SE_EPHE_PATH was left out)")
                                : "the folders of SE_EPHE_PATH (" + Joined(path.folders) + ")";
  if (path.skipped.empty()) return "the program folder or the system's ephemeris folder";
  return path.folders.empty() ? std::string("no folder (every ephemeris folder was left out)")
                              : "the folders " + Joined(path.folders);
}

}  // namespace quenfar
