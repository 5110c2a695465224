// The folders the ephemeris library searches for its files, checked before
// it is handed them. The library opens its files by name in each folder in
// turn and reads them as they come: a named pipe or a device under an
// ephemeris file's name ("sepl_18.se1") would make it wait for ever, or read
// without end. Such a folder is left out of the path, and the reason said.
#pragma once

#include <string>
#include <vector>

namespace quenfar {

struct CheckedEphemerisPath {
  std::string path;                  // the folders to hand the library, ":"-separated
  std::vector<std::string> folders;  // the folders it then searches, in order
  // One message for each folder left out: the folder, its file that is no
  // regular file, and what it is.
  std::vector<std::string> skipped;
  // The folders are those of the environment variable SE_EPHE_PATH, which
  // the library takes before any path it is given.
  bool fromEnvironment = false;
};

// The path the library would search for `given` (its folders separated by
// ":" or ";") when the environment holds `environment` as SE_EPHE_PATH
// (nullptr or "" for none), less the folders that hold an ephemeris file
// (a name ending in ".se1" or ".eph", or one of the library's text files
// such as "sefstars.txt", also in the folders "ast0", "ast1"... within) that
// is no regular file. A path left with no folder is "/dev/null", a folder
// that holds no file.
CheckedEphemerisPath CheckEphemerisPath(const std::string& given, const char* environment);

// Where the files were looked for, for messages: "the program folder or the
// system's ephemeris folder" for the path the program gives, "the folders
// of SE_EPHE_PATH (/a, /b)" or "the folders /a, /b" otherwise.
std::string EphemerisFoldersWording(const CheckedEphemerisPath& path);

}  // namespace quenfar
