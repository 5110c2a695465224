#include "astro/comma_items.h"

#include <fstream>
#include <sstream>

namespace quenfar {
namespace {
std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return s.substr(b, e - b);
}
}  // namespace

std::vector<std::string> SplitCommaItems(const std::string& text) {
  std::vector<std::string> items;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (Trim(line).empty()) continue;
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
        item = Trim(line.substr(i, comma == std::string::npos ? std::string::npos : comma - i));
        i = comma;
      }
      items.push_back(item);
      if (i == std::string::npos || i >= line.size()) break;
      ++i;  // past the comma
    }
  }
  return items;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return std::nullopt;
  std::ostringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

}  // namespace quenfar
