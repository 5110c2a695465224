// Numbers as the program reads and writes them in its texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quenfar {

// Value of the leading number of a text: leading blanks skipped, an optional
// sign, digits with an optional "." and fraction, an optional exponent. A text
// without a leading number gives 0, and so does a number too large for a
// double ("1e999"). "inf", "nan" and "0x10" are not numbers here ("0x10" reads 0).
double Val(std::string_view text);

// Whether a text starts (after blanks) with a number Val can read.
bool HasLeadingNumber(std::string_view text);

// Whether the leading number of a text is beyond a double ("1e999", a
// whole number of 310 digits), which Val reads as 0.
bool LeadingNumberOverflows(std::string_view text);

// The value of a text that is one number and nothing else, blanks around
// it aside, in the form Val reads; nothing for an empty text, a text with
// anything after its number ("16.43h", "1.2.3") or a number beyond a double.
std::optional<double> NumberAlone(std::string_view text);

// The zodiac degree a text names: its leading number (Val) taken modulo
// 360, from 0 up to but not including 360 ("540" is 180, "-90" is 270).
double ZodiacDegreeOf(std::string_view text);

// A degree on the circle (from 0 up to 360) as a picture format or the
// general number text shows it, rounded on the circle: a degree that rounds
// to 360 in the digits shown is shown as 0 ("359.9999999999" with "0.000"
// is "0.000", never "360.000").
std::string CircleDegreePicture(double degree, std::string_view pattern);
std::string CircleDegreeText(double degree);

// Nearest whole number, halves to the even neighbour, held in 16 bits
// (values beyond the range are clamped).
int16_t ToInt16HalfEven(double value);

// Picture format: every "0" is a digit always shown, the value is rounded to
// the decimals shown (a value exactly half way rounds away from zero),
// negatives get a leading minus (not when the shown value is all zeros),
// "." separates decimals.
// Patterns: "0.0000", "000", "00", "0000000.00000000", "000.0000" and the like.
std::string FormatPicture(double value, std::string_view pattern);

// A longitude (0 up to 360 degrees) in a picture format, one value for
// 0 Aries: a longitude that the pattern's decimals round up to 360 is
// written as 0 ("0.0000" for 359.99999).
std::string FormatLongitude(double degrees, std::string_view pattern);

// General decimal text of a double: up to 15 significant digits, exponent
// form ("1.2345E-05") for very small or very large magnitudes, "." separator.
std::string GeneralNumberText(double value);

// Plain decimal text of an integer.
std::string IntegerText(long long value);

}  // namespace quenfar
