// Reader of the comma-separated item files (asteroid specification, aspect
// definitions): items are separated by commas or line ends, surrounding
// double quotes are removed, blanks around unquoted items are dropped, and
// empty lines are skipped.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace quenfar {

// Items of a text, in order (a UTF-8 byte-order mark at its start is skipped).
std::vector<std::string> SplitCommaItems(const std::string& text);

// Whole content of a file, or nothing when it cannot be opened for reading
// (a folder counts as missing).
std::optional<std::string> ReadWholeFile(const std::string& path);

// The first maxBytes bytes of a file (all of a shorter one), or nothing when
// it cannot be opened for reading.
std::optional<std::string> ReadFileHead(const std::string& path, size_t maxBytes);

// A text without the blanks and tabs around it.
std::string TrimBlanks(const std::string& s);

}  // namespace quenfar
