/*
 * Converts between numbers and text. Val reads a text's leading number and gives 0 where there is
 * none or it overflows. ToInt16HalfEven rounds halves to even and clamps to 16 bits. FormatPicture
 * writes a value to a digit pattern, and GeneralNumberText writes it with up to 15 significant
 * digits.
 */
#include "app/number_text.h"

#include <cctype>
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace quenfar {

double Val(std::string_view text) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
  const size_t start = i;
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  size_t digits = 0;
  while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) { ++i; ++digits; }
  if (i < n && text[i] == '.') {
    ++i;
    while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) { ++i; ++digits; }
  }
  // A sign or dot with no digit, as in "-." or "abc", gives 0.
  if (digits == 0) return 0.0;
  size_t end = i;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
    size_t expDigits = 0;
    while (j < n && std::isdigit(static_cast<unsigned char>(text[j]))) { ++j; ++expDigits; }
    // An exponent counts only with digits after it: "2.5e" and "2.5e+" both read as 2.5.
    if (expDigits > 0) end = j;
  }
  std::string number(text.substr(start, end - start));
  double v = std::strtod(number.c_str(), nullptr);
  // A result beyond double range, such as "1e999", gives 0.
  if (!std::isfinite(v)) return 0.0;
  return v;
}

int16_t ToInt16HalfEven(double value) {
  if (std::isnan(value)) return 0;
  double r = std::nearbyint(value);  // the default rounding mode sends halves to even
  // Out-of-range values clamp: 40000.4 gives 32767.
  if (r > std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
  if (r < std::numeric_limits<int16_t>::min()) return std::numeric_limits<int16_t>::min();
  return static_cast<int16_t>(r);
}

std::string FormatPicture(double value, std::string_view pattern) {
  if (!std::isfinite(value)) value = 0.0;
  const size_t dot = pattern.find('.');
  const int intDigits = static_cast<int>(dot == std::string_view::npos ? pattern.size() : dot);
  // Only the pattern's lengths before and after the dot count, not its characters. Example:
  // -3.14159 with "000.00" prints "3.14" to two decimals, pads it to "003.14" and gives "-003.14".
  const int decimals = dot == std::string_view::npos ? 0 : static_cast<int>(pattern.size() - dot - 1);
  char buf[128];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, std::fabs(value));
  std::string body(buf);
  const size_t bodyDot = body.find('.');
  const int have = static_cast<int>(bodyDot == std::string::npos ? body.size() : bodyDot);
  if (have < intDigits) body.insert(0, static_cast<size_t>(intDigits - have), '0');
  // A value that rounds to zero shows no minus sign.
  bool allZero = true;
  for (char c : body) if (c != '0' && c != '.') { allZero = false; break; }
  if (value < 0 && !allZero) body.insert(0, "-");
  return body;
}

std::string GeneralNumberText(double value) {
  if (!std::isfinite(value)) return "0";
  if (value == 0.0) return "0";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15G", value);
  std::string s(buf);
  // "%G" keeps the exponent's sign and at least two digits: 1.2345E-05.
  return s;
}

std::string IntegerText(long long value) { return std::to_string(value); }

}  // namespace quenfar
