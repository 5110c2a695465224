// Numbers read from and written into the program's texts.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "base/number_text.h"

using namespace quenfar;

// Val reads the longest number at the start of the text: blanks, a sign, digits with an optional
// point, then an exponent only if it has digits, so "2e" reads as 2. Words such as inf and nan,
// hex, and a value beyond a double like 1e999 all give 0, not infinity.
TEST(Val, ReadsTheLeadingNumberOnly) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"8", 8},           {"  -5.5", -5.5},   {"\t+3", 3},        {"16.43", 16.43},
      {"179.331227xyz", 179.331227},          {"12/01/2005", 12}, {".5", 0.5},
      {"-.25", -0.25},    {"1e5", 100000},    {"1.5E-2", 0.015},  {"2e", 2},
      {"3e+", 3},         {"", 0},            {"   ", 0},         {"abc", 0},
      {"-", 0},           {"+.", 0},          {".", 0},           {"inf", 0},
      {"-inf", 0},        {"nan", 0},         {"infinity", 0},    {"0x10", 0},
      {"1e999", 0},       {"- 5", 0},         {"7 8", 7},         {"par", 0},
      {"c.p", 0},         {"51.43", 51.43},   {"000", 0},         {"0", 0},
  };
  // The text is streamed into the message so a failure names its case.
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(Val(c.text), c.value) << '"' << c.text << '"';
}

TEST(Val, AnyLengthOfText) {
  // All 100000 digits must count: (10^100000 - 1) × 10^-99990 is 1e10 within a double.
  EXPECT_DOUBLE_EQ(Val(std::string(100000, '9') + "e-99990"), 1e10);
  EXPECT_DOUBLE_EQ(Val(std::string(5000, ' ') + "42"), 42.0);
  EXPECT_DOUBLE_EQ(Val("0." + std::string(5000, '0') + "1"), 0.0);  // underflows to 0
}

// "0" is true while Val gives 0, so whether a number is there cannot be judged from Val's value.
TEST(HasLeadingNumber, AgreesWithVal) {
  EXPECT_TRUE(HasLeadingNumber(" 21"));
  EXPECT_TRUE(HasLeadingNumber("0"));
  EXPECT_TRUE(HasLeadingNumber("-.5x"));
  EXPECT_FALSE(HasLeadingNumber(""));
  EXPECT_FALSE(HasLeadingNumber("Body index"));
  EXPECT_FALSE(HasLeadingNumber("nan"));
  EXPECT_FALSE(HasLeadingNumber("-"));
}

// ToInt16HalfEven rounds a half to the even neighbour and clamps to the int16_t range of -32768 to
// 32767. For example, 2.5 gives 2 and 3.5 gives 4, while 40000 and 1e300 both give 32767.
TEST(ToInt16HalfEven, HalvesGoToTheEvenNeighbourAndTheRangeIsClamped) {
  struct Case {
    double value;
    int16_t expected;
  } cases[] = {
      {0.5, 0},       {1.5, 2},         {2.5, 2},        {3.5, 4},         {-0.5, 0},
      {-1.5, -2},     {-2.5, -2},       {2.4999, 2},     {2.5001, 3},      {-2.6, -3},
      {1.0, 1},       {32767.0, 32767}, {32767.4, 32767}, {40000.0, 32767}, {-32768.0, -32768},
      {-1e9, -32768}, {1e300, 32767},
  };
  for (const auto& c : cases) EXPECT_EQ(ToInt16HalfEven(c.value), c.expected) << c.value;
  // NaN gives 0, and the infinities clamp to the two ends of the range.
  EXPECT_EQ(ToInt16HalfEven(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(ToInt16HalfEven(std::numeric_limits<double>::infinity()), 32767);
  EXPECT_EQ(ToInt16HalfEven(-std::numeric_limits<double>::infinity()), -32768);
}

// Zeros before the point set the least number of integer digits, padded with leading zeros, and
// the integer part grows past them, as with 1234 under "00". Zeros after the point set the exact
// number of decimals. Unlike ToInt16HalfEven, halves round away from zero: 2.5 gives "3".
TEST(FormatPicture, DigitsAlwaysShownAndRounding) {
  struct Case {
    double value;
    const char* pattern;
    const char* text;
  } cases[] = {
      {179.331227, "0.0000", "179.3312"},
      {1.03125, "0.0000", "1.0313"},  // exactly half way (1 + 1/32): away from zero
      {0.125, "0.00", "0.13"},
      {-0.125, "0.00", "-0.13"},
      {2.5, "0", "3"},
      {3.5, "0", "4"},
      {-2.5, "0", "-3"},
      {5, "000", "005"},
      {9.6, "00", "10"},
      {99.5, "00", "100"},
      {1234, "00", "1234"},
      {0, "00", "00"},
      {7, "0.0000", "7.0000"},
      {9.99996, "0.0000", "10.0000"},
      {-5.25, "0.00000", "-5.25000"},
      {-0.00001, "0.0000", "0.0000"},  // no minus on a value shown as zero
      {-0.00006, "0.0000", "-0.0001"},
      {2453705.5, "0000000.00000000", "2453705.50000000"},
      {12.345678912, "0000000.00000000", "0000012.34567891"},
      {-12.5, "000.0000", "-012.5000"},
      {0.1, "0.000000", "0.100000"},
      {1e20, "0", "100000000000000000000"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatPicture(c.value, c.pattern), c.text) << c.value << " " << c.pattern;
}

TEST(FormatPicture, HugeAndNonFiniteValuesNeverOverrun) {
  // 1e308 has 309 integer digits; with the point and two decimals that makes 312 characters.
  const std::string huge = FormatPicture(1e308, "0.00");
  EXPECT_EQ(huge.size(), 309u + 3u);
  EXPECT_EQ(huge.substr(0, 2), "10");
  // A value that is not finite prints as the picture's zeros.
  EXPECT_EQ(FormatPicture(std::numeric_limits<double>::quiet_NaN(), "0.00"), "0.00");
  EXPECT_EQ(FormatPicture(std::numeric_limits<double>::infinity(), "000"), "000");
  // The result has 200 integer digits, a point and two decimals: 203 characters.
  EXPECT_EQ(FormatPicture(3.14159, std::string(200, '0') + ".00").size(), 203u);
}

TEST(GeneralNumberText, FifteenDigitsAndTheExponentForm) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {10001, "10001"},
      {1009999, "1009999"},
      {179.331227, "179.331227"},
      {-5.5, "-5.5"},
      {0.1 + 0.2, "0.3"},
      {1.0 / 3.0, "0.333333333333333"},
      {123456789012345.0, "123456789012345"},
      {1e15, "1E+15"},
      {0.0001, "0.0001"},
      {0.000012345, "1.2345E-05"},
      {-0.000012345, "-1.2345E-05"},
  };
  for (const auto& c : cases) EXPECT_EQ(GeneralNumberText(c.value), c.text) << c.value;
  EXPECT_EQ(GeneralNumberText(std::numeric_limits<double>::quiet_NaN()), "0");
}

// NumberAlone gives a value only when the text, apart from surrounding blanks, is one number that
// fits in a double. Trailing text, empty text and 1e309 all give none.
TEST(NumberAlone, OneNumberAndNothingElse) {
  struct Case {
    std::string text;
    bool number;
    double value;
  } cases[] = {
      {"16.43", true, 16.43}, {" -5.5 ", true, -5.5}, {"1643", true, 1643}, {"1e5", true, 1e5},
      {"", false, 0},         {"  ", false, 0},       {"abc", false, 0},    {"16.43h", false, 0},
      {"1.2.3", false, 0},    {"--out", false, 0},    {"1e999", false, 0},  {"nan", false, 0},
      {"1" + std::string(308, '0'), true, 1e308},  // 309 digits: large, but a double
      {"1" + std::string(309, '0'), false, 0},
  };
  for (const auto& c : cases) {
    const auto v = NumberAlone(c.text);
    EXPECT_EQ(v.has_value(), c.number) << '"' << c.text.substr(0, 20) << '"';
    // The value is compared only when both sides hold one, so a mismatch in has_value is reported
    // once and no empty optional is read.
    if (v && c.number) {
      EXPECT_DOUBLE_EQ(*v, c.value) << c.text.substr(0, 20);
    }
  }
}

// This is true only when the leading number's magnitude is beyond the largest double, about
// 1.797e308, whatever its sign.
TEST(LeadingNumberOverflows, OnlyNumbersBeyondADouble) {
  EXPECT_TRUE(LeadingNumberOverflows("1" + std::string(309, '0')));  // 310 digits
  EXPECT_TRUE(LeadingNumberOverflows("-1e309"));
  EXPECT_TRUE(LeadingNumberOverflows(" 1e999 and more"));
  EXPECT_FALSE(LeadingNumberOverflows("1" + std::string(308, '0')));  // 309 digits: large, but a double
  EXPECT_TRUE(LeadingNumberOverflows(std::string(309, '9')));         // 309 nines: beyond the largest double
  EXPECT_FALSE(LeadingNumberOverflows("1e-999"));               // underflows to 0, no overflow
  EXPECT_FALSE(LeadingNumberOverflows("abc"));
  EXPECT_FALSE(LeadingNumberOverflows(""));
}

// ZodiacDegreeOf reduces the degree into [0, 360). For example, -90 gives 270 and 1000 - 720 gives
// 280. Text that is unreadable or overflows gives 0.
TEST(ZodiacDegreeOf, AnyFiniteDegreeModulo360) {
  struct Case {
    const char* text;
    double degree;
  } cases[] = {
      {"180", 180},     {"540", 180},   {"1000", 280}, {"-180", 180}, {"-90", 270},  {"360", 0},
      {"720.5", 0.5},   {"-0.25", 359.75}, {"179.331227", 179.331227}, {"abc", 0}, {"1e999", 0},
      {"1e20", std::fmod(1e20, 360.0)},
  };
  for (const auto& c : cases) EXPECT_NEAR(ZodiacDegreeOf(c.text), c.degree, 1e-9) << c.text;
  // In doubles 360 + (-1e-20) is exactly 360, so adding a turn alone would give 360.
  EXPECT_LT(ZodiacDegreeOf("-1e-20"), 360.0);  // a tiny negative degree is 0, not 360
}

// A degree is shown as the modulo gives it, rounded on the circle: what
// rounds to 360 in the digits shown is 0 there, never 360.
TEST(CircleDegreePicture, RoundsOnTheCircle) {
  // At three decimals 359.9995 rounds to 360.000 and is shown as 0.000, while 359.9994 stays
  // 359.999. The text "359.99999999999999" reads as the double 360 itself, so its degree is 0.
  struct Case {
    const char* text;
    const char* shown;  // "0.000"
    const char* general;
  } cases[] = {
      {"359.9999999999", "0.000", "359.9999999999"}, {"359.9995", "0.000", "359.9995"},
      {"359.9994", "359.999", "359.9994"},           {"-0.0001", "0.000", "359.9999"},
      {"720.25", "0.250", "0.25"},                   {"179.331227", "179.331", "179.331227"},
      {"359.99999999999999", "0.000", "0"},
  };
  // Each degree goes through both the fixed picture and the 15-digit text, so each rounding must
  // map 360 to 0.
  for (const Case& c : cases) {
    const double degree = ZodiacDegreeOf(c.text);
    EXPECT_EQ(CircleDegreePicture(degree, "0.000"), c.shown) << c.text;
    EXPECT_EQ(CircleDegreeText(degree), c.general) << c.text;
  }
  EXPECT_EQ(CircleDegreeText(359.99999999999994), "0");  // the largest double below 360: 15 digits give 360
}
