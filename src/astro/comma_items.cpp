#include "astro/comma_items.h"

#include <filesystem>
#include <fstream>
#include <system_error>
#include <sstream>

namespace quenfar {
std::string TrimBlanks(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return s.substr(b, e - b);
}

std::vector<std::string> SplitCommaItems(const std::string& text) {
  std::vector<std::string> items;
  // A text editor may put a byte-order mark before the first item.
  const bool marked = text.rfind("\xEF\xBB\xBF", 0) == 0;
  std::istringstream in(marked ? text.substr(3) : text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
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
        size_t comma = line.find(',', i < line.size() ? i : line.size());
        i = comma;
      } else {
        size_t comma = line.find(',', i);
        item = TrimBlanks(line.substr(i, comma == std::string::npos ? std::string::npos : comma - i));
        i = comma;
      }
      items.push_back(item);
      if (i == std::string::npos || i >= line.size()) break;
      ++i;  // past the comma
    }
  }
  return items;
}

namespace {
// A folder opens like a file but has no text: it counts as missing.
bool IsFolder(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_directory(path, ec);
}
}  // namespace

std::optional<std::string> ReadWholeFile(const std::string& path) {
  if (IsFolder(path)) return std::nullopt;
  std::ifstream f(path, std::ios::binary);
  if (!f) return std::nullopt;
  std::ostringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

std::optional<std::string> ReadFileHead(const std::string& path, size_t maxBytes) {
  if (IsFolder(path)) return std::nullopt;
  std::ifstream f(path, std::ios::binary);
  if (!f) return std::nullopt;
  std::string text(maxBytes, '\0');
  f.read(text.data(), static_cast<std::streamsize>(maxBytes));
  text.resize(static_cast<size_t>(f.gcount()));
  return text;
}

}  // namespace quenfar
