// Which typed characters each input box of the main window takes.
#include <gtest/gtest.h>

#include <string>

#include "app/input_filters.h"

namespace quenfar {
namespace {

// One row of the table. Each character of accepted must pass the filter of the named box, and each
// character of refused must be turned away.
struct BoxCase {
  const char* control;
  const char* accepted;
  const char* refused;
};

TEST(InputFilters, EachBoxTakesOnlyItsCharacters) {
  // An empty refused string checks acceptance only. "Dec 31, 2005" shows that the end-date box
  // also takes letters, spaces and commas.
  const BoxCase cases[] = {
      {"txtAspectCode", "0123456789", "a.-/ +eE,"},
      {"txtAspOrb", "0123456789", "x.-/ "},
      {"txtNatalDate", "0123456789/-", "a. :"},  // "-" for ISO 8601 dates (1949-09-22)
      {"txtNatalTime", "0123456789.-", "a/ :,h"},
      {"txtTZ", "0123456789.-azAZ/_+", " ,:;()"},  // hours, or a zone's name (America/Port-au-Prince, Etc/GMT+5)
      {"txtUserDefinedAngle", "0123456789.-", "abc/ °"},
      {"txtStartdate", "0123456789/.-aZ ", ""},
      {"txtEndDate", "Dec 31, 2005", ""},
      {"txtZodiacDegree", "179.331227 deg", ""},
  };
  for (const BoxCase& c : cases) {
    const InputFilter f = FilterOfBox(c.control);
    // Each char is cast to unsigned char, so a byte of 0x80 or above reaches KeyAccepted as
    // 128–255 rather than as a negative value. A character beyond ASCII in these strings is
    // therefore checked one byte at a time.
    for (const char* p = c.accepted; *p; ++p)
      EXPECT_TRUE(KeyAccepted(f, static_cast<unsigned char>(*p))) << c.control << " '" << *p << "'";
    for (const char* p = c.refused; *p; ++p)
      EXPECT_FALSE(KeyAccepted(f, static_cast<unsigned char>(*p))) << c.control << " '" << *p << "'";
  }
}

TEST(InputFilters, BackspaceAndControlKeysAlwaysPass) {
  // Backspace, tab and DEL (0x7f) are checked against four different filters: digits, dates, time
  // zones and free dates.
  for (const char* control : {"txtAspectCode", "txtNatalDate", "txtTZ", "txtStartdate"}) {
    const InputFilter f = FilterOfBox(control);
    EXPECT_TRUE(KeyAccepted(f, U'\b')) << control;
    EXPECT_TRUE(KeyAccepted(f, U'\t')) << control;
    EXPECT_TRUE(KeyAccepted(f, 0x7f)) << control;
  }
}

TEST(InputFilters, TypingHoursOrAZoneNameIntoTheTimeZoneIsAccepted) {
  const InputFilter f = FilterOfBox("txtTZ");
  // Typing is simulated by dropping each refused character. Equality with the original text proves
  // every character of it was accepted.
  for (const std::string text : {"-5.5", "America/Argentina/Buenos_Aires", "Etc/GMT+5"}) {
    std::string typed;
    for (char c : text) if (KeyAccepted(f, static_cast<unsigned char>(c))) typed += c;
    EXPECT_EQ(typed, text);
  }
}

// The third argument is the locale's date separator.
TEST(InputFilters, TheNatalDateTakesTheLocalesSeparator) {
  const InputFilter f = FilterOfBox("txtNatalDate");
  // With '.' as the separator, both '.' and '/' pass. With '/' as the separator, '.' is refused,
  // while '-' passes either way.
  EXPECT_TRUE(KeyAccepted(f, U'.', '.'));
  EXPECT_TRUE(KeyAccepted(f, U'/', '.'));
  EXPECT_FALSE(KeyAccepted(f, U'.', '/'));
  EXPECT_TRUE(KeyAccepted(f, U'-', '.'));  // ISO 8601 in every language
  EXPECT_FALSE(KeyAccepted(f, U',', '.'));
}

TEST(InputFilters, LettersBeyondAsciiAreRefusedWhereOnlyNumbersGo) {
  // These are char32_t values above 255. A digit of another script is refused by kDigits, while
  // kAnyCharacter takes 'é'.
  EXPECT_FALSE(KeyAccepted(InputFilter::kDigits, U'٣'));  // an Arabic-Indic digit
  EXPECT_FALSE(KeyAccepted(InputFilter::kSignedDecimal, U'é'));
  EXPECT_TRUE(KeyAccepted(InputFilter::kAnyCharacter, U'é'));
}

}  // namespace
}  // namespace quenfar
