// Shared pieces of the fuzz targets: a started program state to copy for
// each input, and a folder of the process's own for inputs that must be
// files (the readers are fuzzed through the files they read, bound, regular
// file check and all).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "form/quenfar_state.h"

namespace quenfar::fuzz {

// A folder made for this process, removed when it ends.
const std::string& FuzzFolder();

// Writes the bytes to FuzzFolder()/name under a fresh inode (written beside
// and renamed, so that readers that remember a file's identity see a new one).
std::string WriteInputFile(const std::string& name, const uint8_t* data, size_t size);

// The state after startup (catalogue files beside the executable, data
// files under FuzzFolder(), no "Quenfar.ini").
const Quenfar& StartedState();

// Ends the process with a message when a property of a reader does not hold.
void Require(bool condition, const char* what);

}  // namespace quenfar::fuzz
