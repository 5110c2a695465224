// The form's text boxes as the text inputs a command reads, and the one way
// a text a file gives gets into its box: checked as a command checks it
// (commands/input_checks.h), so that a text refused from a box or an option
// is refused from a file too, never taken as 0.
#pragma once

#include <string>

#include "commands/input_checks.h"
#include "form/quenfar_state.h"

namespace quenfar {

// The box that holds an input.
std::string& BoxOf(Quenfar& q, TextInput input);
const std::string& BoxOf(const Quenfar& q, TextInput input);

// Every text input, in the order of the boxes in the window.
inline constexpr TextInput kTextInputs[] = {TextInput::kStartDate,    TextInput::kEndDate,     TextInput::kTimeZone,
                                            TextInput::kNatalDate,    TextInput::kNatalTime,   TextInput::kZodiacDegree,
                                            TextInput::kCustomAngle,  TextInput::kAspectCode};

// Puts the text a file gives for an input into its box when the box takes
// it (a date written yyyy-mm-dd in the date order in use first). Otherwise
// the box keeps what it holds and the refusal is added to q.refusedValues,
// its message beginning with `where`, the file and the line or key:
//   The settings file /home/a.opt, line 5: the natal time "23.60" has
//   minutes beyond 59: type ...
// Returns whether the text was taken.
bool TakeFileText(Quenfar& q, TextInput input, const std::string& text, const std::string& where);

// Puts a text given otherwise (an option of quenfar-cli) into an input's
// box: a file's text refused for that box is then no longer in the way.
void SetTextInput(Quenfar& q, TextInput input, const std::string& text);

// The refusals of q.refusedValues, one line each, and empties the list;
// with keptValues each says what its box keeps, a blank line between them
// (the window). "" for none.
std::string TakeRefusedValues(Quenfar& q, bool keptValues);

}  // namespace quenfar
