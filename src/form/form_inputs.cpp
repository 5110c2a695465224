/*
 * Moves text into the form's input boxes. BoxOf maps each TextInput to its Quenfar string member
 * through a pointer-to-member. TakeFileText checks a file's text before storing it and records any
 * refusal in q.refusedValues. SetTextInput stores a text unchecked and drops that box's refusals.
 * TakeRefusedValues joins the recorded refusals into one message and empties the list.
 */
#include "form/form_inputs.h"

#include <algorithm>

#include "form/date_format.h"

namespace quenfar {
namespace {

// The three date inputs are the only ones TakeFileText passes through DateTextFromFile before
// checking; times, the zone and the angles are checked as the file wrote them.
bool IsDate(TextInput input) {
  return input == TextInput::kStartDate || input == TextInput::kEndDate || input == TextInput::kNatalDate;
}

// "Cannot read ..." as the second part of a message: "cannot read ...".
std::string LowerFirst(std::string text) {
  // Lowers only a leading "The " or "Cannot ", so that "The natal time ..." becomes "the natal
  // time ..." and reads on after "where: "; any other text passes unchanged.
  if (!text.empty() && text.compare(0, 4, "The ") == 0) text[0] = 't';
  else if (!text.empty() && text.compare(0, 7, "Cannot ") == 0) text[0] = 'c';
  return text;
}

}  // namespace

namespace {

// One table serves both BoxOf overloads; a value outside the listed cases falls back to the start
// date box.
std::string Quenfar::*BoxField(TextInput input) {
  switch (input) {
    case TextInput::kStartDate: return &Quenfar::txtStartdate;
    case TextInput::kEndDate: return &Quenfar::txtEndDate;
    case TextInput::kNatalDate: return &Quenfar::txtNatalDate;
    case TextInput::kNatalTime: return &Quenfar::txtNatalTime;
    case TextInput::kTimeZone: return &Quenfar::txtTZ;
    case TextInput::kZodiacDegree: return &Quenfar::txtZodiacDegree;
    case TextInput::kCustomAngle: return &Quenfar::txtUserDefinedAngle;
    case TextInput::kAspectCode: return &Quenfar::txtAspectCode;
  }
  return &Quenfar::txtStartdate;
}

}  // namespace

std::string& BoxOf(Quenfar& q, TextInput input) { return q.*BoxField(input); }
const std::string& BoxOf(const Quenfar& q, TextInput input) { return q.*BoxField(input); }

bool TakeFileText(Quenfar& q, TextInput input, const std::string& text, const std::string& where) {
  const std::string value = IsDate(input) ? DateTextFromFile(q, text) : text;
  const InputRefusal refusal = CheckTextInput(input, value, q.dateStyle());
  if (!refusal.ok()) {
    q.refusedValues.push_back({InfoOf(input).control, where + ": " + LowerFirst(refusal.sentence)});
    return false;
  }
  BoxOf(q, input) = value;
  return true;
}

void SetTextInput(Quenfar& q, TextInput input, const std::string& text) {
  BoxOf(q, input) = text;
  const std::string control = InfoOf(input).control;
  q.refusedValues.erase(std::remove_if(q.refusedValues.begin(), q.refusedValues.end(),
                                       [&](const RefusedValue& v) { return v.control == control; }),
                        q.refusedValues.end());
}

std::string TakeRefusedValues(Quenfar& q, bool keptValues) {
  std::string text;
  for (const RefusedValue& v : q.refusedValues) {
    // A separator goes only between messages: a blank line with keptValues, else a single newline,
    // so two refusals A and B without kept values give "A\nB".
    text += (text.empty() ? "" : keptValues ? "\n\n" : "\n") + v.message;
    if (!keptValues) continue;
    for (TextInput input : kTextInputs)
      if (v.control == InfoOf(input).control)
        text += " The " + std::string(InfoOf(input).name) + " box keeps \"" + ShownText(BoxOf(q, input)) + "\".";
  }
  // The list is emptied with or without keptValues, so each refusal is reported once.
  q.refusedValues.clear();
  return text;
}

}  // namespace quenfar
