/*
 * Describes the open or save dialog for each kind of file and records the file the user chose.
 * DialogSetup fills in the title, default extension, filter, starting folder and file from the
 * state. StoreDialogChoice then keeps the chosen path and its folder for that kind, so the next
 * dialog of the same kind opens there.
 */
#include "app/file_dialog_setup.h"

#include "app/settings_files.h"

namespace quenfar {

FileDialogSetup DialogSetup(const Quenfar& q, FileKind kind, bool save, const std::string& helpFilePath) {
  FileDialogSetup s;
  s.save = save;
  // A kind with no remembered folder yet opens in the program's folder.
  auto orProgramFolder = [&](const std::string& folder) { return folder.empty() ? q.programFolder : folder; };
  switch (kind) {
    case FileKind::kNatalData:
      s.title = save ? "Save natal data file" : "Load natal data file";
      s.defaultExtension = "dat";
      s.filterName = "Natal Data Files";
      s.filterPattern = "*.dat";
      s.folder = orProgramFolder(q.natalFolder);
      s.fileName = q.natalFilePath;
      break;
    case FileKind::kSettings:
      s.title = save ? "Save settings file" : "Load settings file";
      s.defaultExtension = "opt";
      s.filterName = "Settings Files";
      s.filterPattern = "*.opt";
      s.folder = orProgramFolder(q.settingsFolder);
      s.fileName = q.settingsFilePath;
      break;
    case FileKind::kAsteroid:
      s.title = save ? "Save settings file" : "Load settings file";
      s.defaultExtension = "txt";
      s.filterName = "Settings Files";
      s.filterPattern = "*.txt";
      s.folder = orProgramFolder(q.asteroidFolder);
      s.fileName = q.asteroidFilePath;
      break;
    case FileKind::kHelp:
      s.title = save ? "Save help file" : "Load help file";
      s.defaultExtension = "txt";
      s.filterName = "Help Files";
      s.filterPattern = "*.txt";
      // Help files always open in the program's folder, and their file name comes from the caller,
      // not the state.
      s.folder = q.programFolder;
      s.fileName = helpFilePath;
      break;
  }
  return s;
}

void StoreDialogChoice(Quenfar& q, FileKind kind, const std::string& path) {
  // The folder stored below is q.lastFolder as it stands after this call, so this call must come
  // first; a help file's path is not kept.
  ParseFilenameOnly(q, path);
  switch (kind) {
    case FileKind::kNatalData:
      q.natalFilePath = path;
      q.natalFolder = q.lastFolder;
      break;
    case FileKind::kSettings:
      q.settingsFilePath = path;
      q.settingsFolder = q.lastFolder;
      break;
    case FileKind::kAsteroid:
      q.asteroidFilePath = path;
      q.asteroidFolder = q.lastFolder;
      break;
    case FileKind::kHelp: break;
  }
}

}  // namespace quenfar
