/*
 * Pairs each FileKind with its dialog texts and with the Quenfar fields that keep its last path
 * and folder. DialogSetup reads these fields to open the dialog on the last choice.
 * StoreDialogChoice writes them after a choice. Help files have no kept fields: their dialog opens
 * in the program folder on the help window's file.
 */
#include "form/file_dialog_setup.h"

#include <utility>

#include "form/settings_files.h"

namespace quenfar {

namespace {

// Titles, default extension and filter of each kind of file.
struct KindTexts {
  const char* loadTitle;
  const char* saveTitle;
  const char* extension;
  const char* filterName;
  const char* filterPattern;
};

// Asteroid files share the settings titles and filter name but use "txt". kHelp, and any value
// outside the enum, gets the help texts.
const KindTexts& TextsOf(FileKind kind) {
  static const KindTexts kNatal{"Load natal data file", "Save natal data file", "dat", "Natal Data Files", "*.dat"};
  static const KindTexts kSettings{"Load settings file", "Save settings file", "opt", "Settings Files", "*.opt"};
  static const KindTexts kAsteroid{"Load settings file", "Save settings file", "txt", "Settings Files", "*.txt"};
  static const KindTexts kHelp{"Load help file", "Save help file", "txt", "Help Files", "*.txt"};
  switch (kind) {
    case FileKind::kNatalData: return kNatal;
    case FileKind::kSettings: return kSettings;
    case FileKind::kAsteroid: return kAsteroid;
    case FileKind::kHelp: break;
  }
  return kHelp;
}

// Where the last choice of a kind is kept (path, folder); nothing for help files.
template <class State>
auto KeptChoice(State& q, FileKind kind) -> std::pair<decltype(&q.natalFilePath), decltype(&q.natalFolder)> {
  switch (kind) {
    case FileKind::kNatalData: return {&q.natalFilePath, &q.natalFolder};
    case FileKind::kSettings: return {&q.settingsFilePath, &q.settingsFolder};
    case FileKind::kAsteroid: return {&q.asteroidFilePath, &q.asteroidFolder};
    case FileKind::kHelp: break;
  }
  return {nullptr, nullptr};
}

}  // namespace

FileDialogSetup DialogSetup(const Quenfar& q, FileKind kind, bool save, const std::string& helpFilePath) {
  const KindTexts& t = TextsOf(kind);
  FileDialogSetup s;
  s.save = save;
  s.title = save ? t.saveTitle : t.loadTitle;
  s.defaultExtension = t.extension;
  s.filterName = t.filterName;
  s.filterPattern = t.filterPattern;
  const auto [path, folder] = KeptChoice(q, kind);
  if (path) {
    // An empty kept folder falls back to the program folder.
    s.folder = folder->empty() ? q.programFolder : *folder;
    s.fileName = *path;
  } else {  // help files: always the program folder, on the help window's file
    s.folder = q.programFolder;
    s.fileName = helpFilePath;
  }
  return s;
}

void StoreDialogChoice(Quenfar& q, FileKind kind, const std::string& path) {
  // This runs before the kind check, so q.lastFolder is updated for help files too; for the other
  // kinds the folder is then copied from it.
  ParseFilenameOnly(q, path);
  const auto [kept, folder] = KeptChoice(q, kind);
  if (!kept) return;
  *kept = path;
  *folder = q.lastFolder;
}

}  // namespace quenfar
