// How the window's one file dialog is set up for each kind of file the user
// chooses (natal data, settings, asteroid specification, help), and where the
// choice is kept so that the next dialog of that kind opens on it.
#pragma once

#include <string>

#include "form/quenfar_state.h"

namespace quenfar {

enum class FileKind { kNatalData, kSettings, kAsteroid, kHelp };

struct FileDialogSetup {
  bool save = false;             // save dialog (asks before overwriting) or open dialog
  std::string title;             // "Load natal data file"
  std::string defaultExtension;  // "dat": added when the typed name has none
  std::string filterName;        // "Natal Data Files"
  std::string filterPattern;     // "*.dat"
  std::string folder;            // initial folder
  std::string fileName;          // initial file (a path or a bare name)
};

// The set-up of a dialog. helpFilePath is the help window's current file
// (used by FileKind::kHelp only).
FileDialogSetup DialogSetup(const Quenfar& q, FileKind kind, bool save,
                            const std::string& helpFilePath = std::string());

// Keeps a chosen path: natalFilePath/natalFolder, settingsFilePath/
// settingsFolder or asteroidFilePath/asteroidFolder (nothing for help files,
// which the help window keeps itself). Sets q.lastFolder as ParseFilenameOnly does.
void StoreDialogChoice(Quenfar& q, FileKind kind, const std::string& path);

}  // namespace quenfar
