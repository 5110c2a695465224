#include "form/date_format.h"

#include <langinfo.h>

#include <algorithm>
#include <cctype>

#include "astro/time_conversions.h"

namespace quenfar {

void DateOrderFromPattern(const std::string& pattern, int16_t& mode, char& separator) {
  mode = 0;
  separator = '/';
  if (pattern.find("%D") != std::string::npos) return;  // %m/%d/%y
  if (pattern.find("%F") != std::string::npos) {       // %Y-%m-%d
    mode = 2;
    separator = '-';
    return;
  }
  size_t d = pattern.find("%d");
  if (d == std::string::npos) d = pattern.find("%e");
  const size_t m = pattern.find("%m");
  size_t y = pattern.find("%Y");
  if (y == std::string::npos) y = pattern.find("%y");
  if (d == std::string::npos || m == std::string::npos || y == std::string::npos) return;
  if (y < m && m < d) mode = 2;
  else if (d < m) mode = 1;
  else mode = 0;
  // The separator is the first character after the first field, when it is
  // a single ASCII sign ("/", ".", "-"); a blank or a word of the language
  // (such as the year sign of an East Asian pattern, several bytes of UTF-8)
  // leaves "/", so that every date the program writes can be read back.
  const size_t first = std::min(d, std::min(m, y));
  if (first + 2 < pattern.size()) {
    const unsigned char c = static_cast<unsigned char>(pattern[first + 2]);
    if (c < 0x80 && std::ispunct(c) && c != '%') separator = static_cast<char>(c);
  }
}

void DetectDateFormat(Quenfar& q) {
  const char* fmt = nl_langinfo(D_FMT);
  DateOrderFromPattern(fmt ? fmt : "%m/%d/%y", q.dateFormatMode, q.dateSeparator);
  if (q.chkUse_ddmmyyyy_formatting == 1) q.dateFormatMode = 1;
  if (q.chkUse_yyyymmdd_formatting == 1) q.dateFormatMode = 2;
}

void SetDdmmyyyyBox(Quenfar& q, CheckValue value) {
  q.chkUse_ddmmyyyy_formatting = value;
  if (value == 1) q.chkUse_yyyymmdd_formatting = 0;
}

void SetYyyymmddBox(Quenfar& q, CheckValue value) {
  q.chkUse_yyyymmdd_formatting = value;
  if (value == 1) q.chkUse_ddmmyyyy_formatting = 0;
}

void ClickDateFormatBox(Quenfar& q, bool yyyymmddBox, CheckValue value) {
  if (yyyymmddBox) SetYyyymmddBox(q, value);
  else SetDdmmyyyyBox(q, value);
  const DateStyle before = q.dateStyle();  // the old order of the dates
  DetectDateFormat(q);
  if (q.dateFormatMode == before.mode && q.dateSeparator == before.separator) return;
  for (std::string* box : {&q.txtStartdate, &q.txtEndDate, &q.txtNatalDate}) {
    const auto date = ParseDateText(before, *box);
    if (date) *box = FormatDateByMode(q.dateStyle(), *date);
  }
}

std::string DateTextForFile(const Quenfar& q, const std::string& boxText) {
  const auto date = ParseDateText(q.dateStyle(), boxText);
  return date ? FormatIsoDate(*date) : boxText;
}

std::string DateTextFromFile(const Quenfar& q, const std::string& fileText) {
  size_t at = fileText.find_first_not_of(' ');
  if (at == std::string::npos) at = fileText.size();
  const bool yearFirst = fileText.size() > at + 4 && fileText[at + 4] == '-' &&
                         std::all_of(fileText.begin() + static_cast<std::ptrdiff_t>(at),
                                     fileText.begin() + static_cast<std::ptrdiff_t>(at + 4),
                                     [](unsigned char c) { return std::isdigit(c) != 0; });
  const auto date = yearFirst ? ParseDateText(q.dateStyle(), fileText) : std::nullopt;
  return date ? FormatDateByMode(q.dateStyle(), *date) : fileText;
}

}  // namespace quenfar
