// The texts every part of the program shares: its version and the line end
// of every listing and file.
#pragma once

namespace quenfar {

// The program's version: the project version of the build (CMakeLists.txt),
// shown in the captions, by quenfar-cli --version and in the About box.
inline constexpr const char* kVersionText = QUENFAR_VERSION;
inline constexpr const char* kLineEnd = "\r\n";

}  // namespace quenfar
