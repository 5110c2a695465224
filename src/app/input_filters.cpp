/*
 * Chooses a character filter for a main-window box by its control name, with any unlisted name
 * taking every character, and tests one typed character against a filter.
 */
#include "app/input_filters.h"

namespace quenfar {

InputFilter FilterOfBox(std::string_view control) {
  if (control == "txtAspectCode" || control == "txtAspOrb") return InputFilter::kDigits;
  if (control == "txtNatalDate") return InputFilter::kDateDigits;
  if (control == "txtTZ") return InputFilter::kTimeZone;
  if (control == "txtNatalTime" || control == "txtUserDefinedAngle")
    return InputFilter::kSignedDecimal;
  return InputFilter::kAnyCharacter;
}

bool KeyAccepted(InputFilter filter, char32_t ch, char dateSeparator) {
  if (ch < 0x20 || ch == 0x7f) return true;  // Backspace and the other control keys
  const bool digit = ch >= U'0' && ch <= U'9';
  switch (filter) {
    case InputFilter::kAnyCharacter: return true;
    case InputFilter::kDigits: return digit;
    case InputFilter::kDateDigits:
      // The separator byte goes through unsigned char first, so a byte above 0x7f compares as
      // 0x80..0xff rather than sign-extending to a huge code point.
      return digit || ch == U'/' || ch == U'-' ||
             ch == static_cast<char32_t>(static_cast<unsigned char>(dateSeparator));
    case InputFilter::kSignedDecimal: return digit || ch == U'.' || ch == U'-';
    case InputFilter::kTimeZone:
      return digit || (ch >= U'a' && ch <= U'z') || (ch >= U'A' && ch <= U'Z') || ch == U'/' || ch == U'_' ||
             ch == U'+' || ch == U'.' || ch == U'-';
  }
  // Reached only by a filter value outside the listed enumerators.
  return false;
}

}  // namespace quenfar
