// Writing a file whole or not at all: the text goes to a file beside the
// target, which then replaces the target in one step.
#pragma once

#include <string>

namespace quenfar {

// Returns an empty text on success, else a message that names the file.
std::string WriteFileAtomically(const std::string& path, const std::string& content);

}  // namespace quenfar
