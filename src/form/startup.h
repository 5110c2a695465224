// Startup and shutdown of the program without its window: the folders, the
// ephemeris path, the date format mode, the defaults and startup settings,
// and the two catalogue files.
#pragma once

#include <string>

#include "form/quenfar_state.h"

namespace quenfar {

// Sets every control to the value the window shows before any file is read:
// captions, ticks, orbs, texts and options.
void ApplyControlDefaults(Quenfar& q);

// The startup sequence up to showing the window, for the executables in
// programFolder. Returns the text of a "Fatal error" message when the
// asteroid or aspect file is missing (the program must then end), or an
// empty text. The files read beside the program and the folders written are
// found by the rules of form/user_folders.h; outputFolder, when given, holds
// data_output/ and write_to_file/ instead. readStartupSettings is false for
// runs that must not depend on "Quenfar.ini".
std::string StartProgram(Quenfar& q, const std::string& programFolder,
                         const std::string& outputFolder = std::string(),
                         bool readStartupSettings = true);

// The startup of a front end that writes nothing it was not asked to (the
// Python module): the same as StartProgram without "Quenfar.ini" and without
// choosing or making any folder; outputFolder and writableFolder stay empty
// until the front end sets them. Returns the same "Fatal error" text.
std::string StartProgramWithoutFolders(Quenfar& q, const std::string& programFolder);

// The ephemeris path: the program folder first, then the system's data folder.
std::string EphemerisPath(const std::string& programFolder);

// Folder of the running executable.
std::string ExecutableFolder();

inline constexpr const char* kFatalErrorTitle = "Fatal error";

}  // namespace quenfar
