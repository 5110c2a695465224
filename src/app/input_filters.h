// Key filters of the main window's input boxes: which typed characters a box
// takes. Backspace and the other control keys always pass; pasted text is
// not filtered (every reader copes with any text).
#pragma once

#include <string_view>

namespace quenfar {

enum class InputFilter {
  kAnyCharacter,     // txtStartdate, txtEndDate, txtZodiacDegree
  kTimeZone,         // txtTZ: hours or a zone's name: letters, 0-9, "/", "_", "+", ".", "-"
  kDigits,           // txtAspectCode, txtAspOrb: 0-9
  kDateDigits,       // txtNatalDate: 0-9, "/", "-" (ISO 8601 dates) and the locale's date separator
  kSignedDecimal,    // txtNatalTime, txtUserDefinedAngle: 0-9, ".", "-"
};

// Filter of a box by its control name ("txtAspOrb" stands for all 19 orb boxes).
InputFilter FilterOfBox(std::string_view control);

// Whether a typed character reaches a box with this filter. dateSeparator is
// the locale's date separator (the natal date box must take the dates the
// program itself writes).
bool KeyAccepted(InputFilter filter, char32_t ch, char dateSeparator = '/');

}  // namespace quenfar
