/*
 * Reads text files from outside the program into memory and splits them into lines and comma
 * items. ReadFileHead opens regular files only and reads up to a byte bound. ReadTextFile adds the
 * plain-text check of TextContentProblem and drops a UTF-8 byte-order mark. ReadCatalogueFile
 * wraps ReadTextFile and reports only files that exist. SplitCommaItems goes through
 * SplitTextLines and TrimBlanks to give the items of each non-blank line in order.
 */
#include "astro/comma_items.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace quenfar {

std::string TrimBlanks(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return s.substr(b, e - b);
}

std::string_view WithoutByteOrderMark(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  return text;
}

std::vector<std::string> SplitTextLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
    // A CR directly followed by LF ends a single line, so "a\r\nb" gives "a" and "b" with no empty
    // line between; "\n\n" still gives two empty lines.
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
  return lines;
}

std::vector<std::string> SplitCommaItems(const std::string& text) {
  std::vector<std::string> items;
  // A text editor may put a byte-order mark before the first item.
  for (const std::string& line : SplitTextLines(WithoutByteOrderMark(text))) {
    // Only lines made of blanks and tabs alone are skipped; an empty item inside a line, as in "a,
    // ,b", is kept as "".
    if (TrimBlanks(line).empty()) continue;
    size_t i = 0;
    while (true) {
      while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
      std::string item;
      if (i < line.size() && line[i] == '"') {
        size_t close = line.find('"', i + 1);
        if (close == std::string::npos) close = line.size();
        item = line.substr(i + 1, close - i - 1);
        i = close + 1;
        // Anything between the closing quote and the next comma is dropped, so "x" y, z gives x
        // and z; a quote that never closes takes the rest of the line.
        size_t comma = line.find(',', i < line.size() ? i : line.size());
        i = comma;
      } else {
        size_t comma = line.find(',', i);
        item = TrimBlanks(line.substr(i, comma == std::string::npos ? std::string::npos : comma - i));
        i = comma;
      }
      items.push_back(item);
      // A line ending in a comma yields one more empty item, since the next pass finds no comma
      // and takes the empty rest of the line.
      if (i == std::string::npos || i >= line.size()) break;
      ++i;  // past the comma
    }
  }
  return items;
}

std::string TextContentProblem(std::string_view text) {
  if (text.substr(0, 2) == "\xFF\xFE" || text.substr(0, 2) == "\xFE\xFF" ||
      text.substr(0, 4) == std::string_view("\0\0\xFE\xFF", 4))
    return "it is UTF-16 or UTF-32 text, not plain text";
  if (text.find('\0') != std::string_view::npos)
    return "it holds NUL bytes (UTF-16 or UTF-32 text, or no text at all)";
  return std::string();
}

std::optional<std::string> ReadFileHead(const std::string& path, size_t maxBytes, std::string* problem,
                                        size_t* sizeAtOpen) {
  auto fail = [&](const std::string& cause) -> std::optional<std::string> {
    if (problem) *problem = "The file " + path + " cannot be read: " + cause + ".";
    return std::nullopt;
  };
  // Not blocking on the open: a named pipe without a writer would wait for good.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return fail(std::strerror(errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    // When fstat itself fails, st stays zeroed, so S_ISDIR is false and the general reason is
    // given.
    const bool folder = S_ISDIR(st.st_mode);
    ::close(fd);
    return fail(folder ? "it is a folder" : "it is not a regular file");
  }
  if (sizeAtOpen) *sizeAtOpen = static_cast<size_t>(std::max<off_t>(st.st_size, 0));
  std::string text;
  // One byte more than the size at open lets a file that kept its size end on a read of 0 without
  // growing the buffer: a 10-byte file gets 11 bytes, reads 10, then 0.
  text.resize(std::min(maxBytes, static_cast<size_t>(std::max<off_t>(st.st_size, 0)) + 1));
  size_t got = 0;
  while (got < maxBytes) {
    if (got == text.size()) text.resize(std::min(maxBytes, text.size() * 2 + 4096));  // it grew while read
    const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      ::close(fd);
      return fail(std::strerror(err));
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  text.resize(got);
  return text;
}

std::optional<std::string> ReadCatalogueFile(const std::string& path, size_t maxBytes, std::string* problem) {
  std::string why;
  auto text = ReadTextFile(path, maxBytes, &why);
  // A file that cannot be opened has the program's own words; only one
  // that is there but not text is named here.
  if (!text && problem && ReadFileHead(path, 1)) *problem = why;
  return text;
}

std::optional<std::string> ReadTextFile(const std::string& path, size_t maxBytes, std::string* problem) {
  auto text = ReadFileHead(path, maxBytes, problem);
  if (!text) return std::nullopt;
  const std::string content = TextContentProblem(*text);
  if (!content.empty()) {
    if (problem) *problem = "The file " + path + " is not read: " + content + ". Nothing was changed.";
    return std::nullopt;
  }
  const std::string_view unmarked = WithoutByteOrderMark(*text);
  // The sizes differ only when the three-byte mark was skipped, so exactly those bytes are erased.
  if (unmarked.size() != text->size()) text->erase(0, 3);
  return text;
}

}  // namespace quenfar
