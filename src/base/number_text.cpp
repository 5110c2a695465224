#include "base/number_text.h"

#include <cctype>
#include <charconv>
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <utility>

namespace quenfar {

namespace {
// Start and end of the leading number of a text (blanks skipped, optional
// sign, digits with an optional fraction, an optional exponent); start ==
// end when the text has no leading number.
std::pair<size_t, size_t> LeadingNumber(std::string_view text) {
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
  if (digits == 0) return {start, start};
  size_t end = i;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
    size_t expDigits = 0;
    while (j < n && std::isdigit(static_cast<unsigned char>(text[j]))) { ++j; ++expDigits; }
    if (expDigits > 0) end = j;
  }
  return {start, end};
}
}  // namespace

double Val(std::string_view text) {
  const auto [start, end] = LeadingNumber(text);
  if (start == end) return 0.0;
  std::string number(text.substr(start, end - start));
  double v = std::strtod(number.c_str(), nullptr);
  if (!std::isfinite(v)) return 0.0;
  return v;
}

bool HasLeadingNumber(std::string_view text) {
  const auto [start, end] = LeadingNumber(text);
  return start != end;
}

bool LeadingNumberOverflows(std::string_view text) {
  const auto [start, end] = LeadingNumber(text);
  if (start == end) return false;
  const std::string number(text.substr(start, end - start));
  return !std::isfinite(std::strtod(number.c_str(), nullptr));
}

std::optional<double> NumberAlone(std::string_view text) {
  const auto [start, end] = LeadingNumber(text);
  if (start == end || LeadingNumberOverflows(text)) return std::nullopt;
  for (size_t i = end; i < text.size(); ++i)
    if (text[i] != ' ' && text[i] != '\t') return std::nullopt;
  return Val(text);
}

double ZodiacDegreeOf(std::string_view text) {
  const double degree = std::fmod(Val(text), 360.0);  // Val is finite; fmod keeps its sign
  const double onCircle = degree < 0.0 ? degree + 360.0 : degree;
  return onCircle >= 360.0 ? 0.0 : onCircle;  // -1e-20 + 360 rounds to 360
}

std::string CircleDegreePicture(double degree, std::string_view pattern) {
  const std::string shown = FormatPicture(degree, pattern);
  return Val(shown) >= 360.0 ? FormatPicture(0.0, pattern) : shown;
}

std::string CircleDegreeText(double degree) {
  const std::string shown = GeneralNumberText(degree);
  return Val(shown) >= 360.0 ? "0" : shown;
}

int16_t ToInt16HalfEven(double value) {
  if (std::isnan(value)) return 0;
  double r = std::nearbyint(value);  // the default rounding mode sends halves to even
  if (r > std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
  if (r < std::numeric_limits<int16_t>::min()) return std::numeric_limits<int16_t>::min();
  return static_cast<int16_t>(r);
}

std::string FormatLongitude(double degrees, std::string_view pattern) {
  const size_t point = pattern.find('.');
  const size_t decimals = point == std::string_view::npos ? 0 : pattern.size() - point - 1;
  const double halfUnit = 0.5 * std::pow(10.0, -static_cast<double>(decimals));
  if (degrees >= 360.0 - halfUnit && degrees < 360.0 + halfUnit) degrees = 0.0;
  return FormatPicture(degrees, pattern);
}

std::string FormatPicture(double value, std::string_view pattern) {
  if (!std::isfinite(value)) value = 0.0;
  const size_t dot = pattern.find('.');
  const size_t intDigits = dot == std::string_view::npos ? pattern.size() : dot;
  const int decimals = dot == std::string_view::npos ? 0 : static_cast<int>(pattern.size() - dot - 1);
  // The exact decimal digits of the value, well past the last digit shown,
  // so that a value exactly half way rounds away from zero as a picture
  // format does (2.5 with "0" gives 3, 0.125 with "0.00" gives 0.13).
  const int extra = 30;
  const double magnitude = std::fabs(value);
  std::string exact(320 + static_cast<size_t>(decimals + extra), '\0');  // 309 digits at most before the point
  const auto written = std::to_chars(exact.data(), exact.data() + exact.size(), magnitude,
                                     std::chars_format::fixed, decimals + extra);
  exact.resize(static_cast<size_t>(written.ptr - exact.data()));
  const size_t exactDot = exact.find('.');
  std::string digits = exact.substr(0, exactDot) + exact.substr(exactDot + 1, static_cast<size_t>(decimals));
  const bool roundUp = exact[exactDot + 1 + static_cast<size_t>(decimals)] >= '5';
  if (roundUp) {
    size_t i = digits.size();
    while (i > 0) {
      --i;
      if (digits[i] == '9') {
        digits[i] = '0';
        continue;
      }
      ++digits[i];
      break;
    }
    if (i == 0 && digits[0] == '0') digits.insert(0, "1");  // 9.99 -> 10.0
  }
  size_t have = digits.size() - static_cast<size_t>(decimals);
  std::string body = digits.substr(0, have);
  // Leading zeros beyond what the pattern asks for are dropped, missing ones added.
  while (body.size() > 1 && body[0] == '0' && body.size() > intDigits) body.erase(0, 1);
  if (body.size() < intDigits) body.insert(0, intDigits - body.size(), '0');
  if (intDigits == 0 && body == "0" && decimals > 0) body.clear();
  if (decimals > 0) body += "." + digits.substr(have);
  // A value that rounds to zero shows no minus sign.
  bool allZero = true;
  for (char c : body)
    if (c != '0' && c != '.') {
      allZero = false;
      break;
    }
  if (value < 0 && !allZero) body.insert(0, "-");
  return body;
}

std::string GeneralNumberText(double value) {
  if (!std::isfinite(value)) return "0";
  if (value == 0.0) return "0";
  // A whole number below 10^15 is its digits, as "%.15G" writes it.
  if (std::fabs(value) < 1e15 && std::trunc(value) == value) return IntegerText(static_cast<long long>(value));
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15G", value);
  std::string s(buf);
  // "%G" keeps the exponent's sign and at least two digits: 1.2345E-05.
  return s;
}

std::string IntegerText(long long value) { return std::to_string(value); }

}  // namespace quenfar
