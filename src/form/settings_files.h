// Settings files (.opt, 107 lines: the whole search set-up of the window)
// and natal data files (.dat, 3 lines: natal date, natal time, time zone).
// Their dates are written as ISO 8601 "yyyy-mm-dd", which reads the same in
// every language; a file written before, with dates in the order of the
// language it was written in, reads as it always did (DateTextFromFile).
#pragma once

#include <cstddef>
#include <string>

#include "form/quenfar_state.h"

namespace quenfar {

// Settings, natal data and startup settings files are read no further than
// this many bytes: their real content is a few kilobytes, and a huge or
// endless file chosen by mistake must neither exhaust memory nor hang.
inline constexpr size_t kSettingsFileLimit = 1 << 20;

std::string SettingsFileText(const Quenfar& q);
// Applies the lines a settings text has, in the fixed order; a short text
// leaves the rest of the window as it was. A text line its box does not take
// (TakeFileText) leaves the box as it was and is refused in q.refusedValues,
// naming the file at path and the line.
void ApplySettingsFileText(Quenfar& q, const std::string& text, const std::string& path);

std::string NatalDataFileText(const Quenfar& q);
// The same for the three lines of a natal data file.
void ApplyNatalDataFileText(Quenfar& q, const std::string& text, const std::string& path);

// Selecting an option button acts like a click on it: "Transit to transit
// planets" (1) ticks "Ignore duplicates", "Transit to natal planets" (0) clears it.
void SelectTransitOption(Quenfar& q, int index);

// Splits a path at its last "/": sets q.lastFolder to the part before it and
// returns the part after it (the whole path when there is no "/").
std::string ParseFilenameOnly(Quenfar& q, const std::string& path);

// True when the file is a regular file that can be opened for reading (a
// folder, device or named pipe is none).
bool FileExists(const std::string& path);

// The file commands of the window. Loading reads the first
// kSettingsFileLimit bytes of a regular file (a UTF-8 byte-order mark is
// skipped; lines may end in CR LF, LF or CR); a file that cannot be read, or
// is UTF-16, UTF-32 or binary, changes nothing and gives the message that
// is returned ("" when the file was read). The texts of a file that was read
// and that their boxes do not take are in q.refusedValues. Saving writes the file whole or
// not at all and returns "" or a message naming the file.
std::string LoadSettingsFile(Quenfar& q, const std::string& path);
std::string SaveSettingsFile(const Quenfar& q, const std::string& path);
std::string LoadNatalDataFile(Quenfar& q, const std::string& path);
std::string SaveNatalDataFile(const Quenfar& q, const std::string& path);
// "Load new asteroid file": reads q.asteroidFilePath when it can be opened.
// A file that is there but no plain text changes nothing and is named in the
// message returned (empty otherwise).
std::string LoadNewAsteroidFile(Quenfar& q);

}  // namespace quenfar
