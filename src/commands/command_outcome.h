// What a command leaves for its front end besides the state it changed.
#pragma once

#include <string>

namespace quenfar {

struct CommandOutcome {
  bool ok = true;         // false: an input could not be used, nothing was written
  std::string error;      // the message for the user when !ok
  std::string warnings;   // things the user should know after a successful run
  std::string text;       // what the command shows (results box or report text)
  bool cancelled = false; // stopped by its run control before the end: nothing was shown or written
  // "" or the one note of the run on ephemeris files the library could not
  // open, whose positions came from its built-in analytical ephemeris.
  std::string ephemerisNotice;
  // The library failed on a file that is there, or stopped giving a body
  // part-way through the range: the run failed, though what it found is kept.
  bool libraryFailed = false;
  // A data file could not be written (its message is among the warnings).
  bool filesFailed = false;
};

}  // namespace quenfar
