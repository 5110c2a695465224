// Reading the text files that come from outside the program: settings,
// natal data and startup settings files, the catalogue files and the place
// file. Every read stops at a bound and takes regular files only (a folder,
// device or named pipe is never read, so none can fill the memory or hang
// the program). Lines may end in CR LF, LF or CR alone.
//
// The comma-separated item files (asteroid specification, aspect
// definitions): items are separated by commas or line ends, surrounding
// double quotes are removed, blanks around unquoted items are dropped, and
// empty lines are skipped.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quenfar {

// Items of a text, in order (a UTF-8 byte-order mark at its start is skipped).
std::vector<std::string> SplitCommaItems(const std::string& text);

// Lines of a text without their ends; a line ends at CR LF, LF or a CR
// alone. A line end at the very end of the text starts no further line.
std::vector<std::string> SplitTextLines(std::string_view text);

// The text without the UTF-8 byte-order mark at its start, if it has one.
std::string_view WithoutByteOrderMark(std::string_view text);

// Why a text read from a file is no plain text ("" when it is): UTF-16 or
// UTF-32 (a byte-order mark of theirs, or NUL bytes), or binary (NUL bytes).
std::string TextContentProblem(std::string_view text);

// The first maxBytes bytes of a regular file (all of a shorter one), or
// nothing when it cannot be opened or is not a regular file. The reason
// goes to *problem when given ("the file PATH cannot be read: CAUSE").
// *sizeAtOpen, when given, gets the file's size when it was opened, so that
// a file cut short or grown while it was read can be told from a whole one.
std::optional<std::string> ReadFileHead(const std::string& path, size_t maxBytes,
                                        std::string* problem = nullptr, size_t* sizeAtOpen = nullptr);

// The first maxBytes bytes of a regular file as plain text, without a
// leading byte-order mark; nothing, with the message in *problem, when it
// cannot be read or is UTF-16, UTF-32 or binary.
std::optional<std::string> ReadTextFile(const std::string& path, size_t maxBytes, std::string* problem);

// A catalogue file (asteroid specification, aspect definitions) as plain
// text, read no further than maxBytes. Nothing when it cannot be read; when
// it can be read but is no plain text, *problem (when given) names the file and why.
std::optional<std::string> ReadCatalogueFile(const std::string& path, size_t maxBytes, std::string* problem);

// A text without the blanks and tabs around it.
std::string TrimBlanks(const std::string& s);

}  // namespace quenfar
