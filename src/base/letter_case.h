// Letter case of the texts the program compares without regard to case:
// body and aspect captions, zone names, file name ends, series headings.
#pragma once

#include <string>
#include <string_view>

namespace quenfar {

// The text with the letters A to Z made small; every other byte (digits,
// signs, the bytes of UTF-8 letters) as it stands, whatever the locale.
std::string Lower(std::string_view text);

}  // namespace quenfar
