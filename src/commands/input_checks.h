// The one check of each text a command reads from the form, whatever gives
// it: the window's box, an option of quenfar-cli, a settings file (.opt), a
// natal data file (.dat) or "Quenfar.ini". A text refused here is refused
// from every one of them, for the same reason and in the same words; the
// source only says where the text came from.
#pragma once

#include <string>
#include <string_view>

#include "app/input_filters.h"
#include "base/date_style.h"

namespace quenfar {

// The text inputs of the form.
enum class TextInput {
  kStartDate,     // txtStartdate
  kEndDate,       // txtEndDate
  kNatalDate,     // txtNatalDate
  kNatalTime,     // txtNatalTime: hours.minutes in UT
  kTimeZone,      // txtTZ: hours west of Greenwich, or a zone's name
  kZodiacDegree,  // txtZodiacDegree: any number, taken modulo 360
  kCustomAngle,   // txtUserDefinedAngle: the custom aspect slot's angle
  kAspectCode,    // txtAspectCode: the custom slot's code in the data files
};

struct TextInputInfo {
  TextInput input;
  const char* control;  // the box: "txtNatalTime"
  const char* name;     // for messages: "natal time"
  // What it takes, for messages ("hours.minutes in UT, from 0.00 to 23.59,
  // such as 16.43"); the dates say it in the date order in use.
  const char* takes;
};
const TextInputInfo& InfoOf(TextInput input);

// Why a text cannot be the value of an input ("" when it can), in two forms:
// `reason`, a clause that follows the quoted text ("has minutes beyond 59",
// "is empty"), and `sentence`, the whole message that names the input and
// says what to type:
//   The natal time "23.60" has minutes beyond 59: type hours.minutes in UT,
//   from 0.00 to 23.59, such as 16.43.
// A date is one of the program's calendar in the date order in use (or
// yyyy-mm-dd); a natal time hours 0..23 and minutes 00..59 (more digits are
// parts of a minute); a time zone a number of hours from -24 to 24 or a
// zone of the time zone database; a zodiac degree and an angle any number
// that fits a double; an aspect code a whole number of up to
// kLongestAspectCode digits. Every one is refused when empty, when its box
// would not take its characters as typed, or when it is no single number
// (numbers only). A very long text is shown cut in the messages.
struct InputRefusal {
  std::string reason;
  std::string sentence;
  bool ok() const { return sentence.empty(); }
};
InputRefusal CheckTextInput(TextInput input, std::string_view text, const DateStyle& dates);

// The same, naming the input otherwise ("time zone of the birth").
InputRefusal CheckTextInput(TextInput input, std::string_view text, const DateStyle& dates, const std::string& name);

// The data files write a number with up to 15 significant digits: a longer
// aspect code would come out as another number.
inline constexpr size_t kLongestAspectCode = 15;

// A text as a message shows it: one of more than 40 characters cut there, with "...".
std::string ShownText(std::string_view text);

// "" when text (blanks around it aside) holds only characters a box with
// this filter takes when they are typed; else the clause "is not a text its
// box takes (digits only)" (control characters are taken by no box).
std::string BoxFilterReason(std::string_view text, InputFilter filter);

}  // namespace quenfar
