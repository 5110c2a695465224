/*
 * Gives the fuzz targets a scratch folder of their own, a way to put input bytes there as a file,
 * a program state started once and shared, and an abort when a property fails. StartedState passes
 * FuzzFolder() as the data folder, so the folder is made first, and both last for the whole
 * process.
 */
#include "fuzz_support.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "form/startup.h"

namespace quenfar::fuzz {

const std::string& FuzzFolder() {
  static const std::string folder = [] {
    // A file system in memory where there is one: every input is a file.
    std::error_code ec;
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::string pattern = (base / "quenfar_fuzz_XXXXXX").string();
    // mkdtemp fills in the XXXXXX of the buffer in place; if no folder can be made, no input could
    // be written, so the process stops.
    if (!::mkdtemp(pattern.data())) std::abort();
    // An atexit handler takes no captures, so the path is kept in a function-local static it can
    // still reach.
    static const std::string made = pattern;
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(made, ignored);
    });
    return pattern;
  }();
  return folder;
}

std::string WriteInputFile(const std::string& name, const uint8_t* data, size_t size) {
  const std::string path = FuzzFolder() + "/" + name;
  // The bytes go to a ".new" file beside the target and are then renamed over it, so each input
  // lands at the same name under a new inode.
  const std::string fresh = path + ".new";
  {
    std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  std::rename(fresh.c_str(), path.c_str());
  return path;
}

const Quenfar& StartedState() {
  static const Quenfar started = [] {
    Quenfar q;
    const std::string fatal = StartProgram(q, ExecutableFolder(), FuzzFolder(), false);
    // Any startup problem ends the process, because every target copies this state for each input.
    if (!fatal.empty()) {
      std::fprintf(stderr, "the fuzz target cannot start: %s\n", fatal.c_str());
      std::abort();
    }
    return q;
  }();
  return started;
}

void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "property does not hold: %s\n", what);
  std::abort();
}

}  // namespace quenfar::fuzz
