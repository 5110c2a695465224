// The set-up of the file dialogs and where a chosen path is kept.
#include <gtest/gtest.h>

#include "form/file_dialog_setup.h"

namespace quenfar {
namespace {

// One row of expectations: the kind and save flag go into DialogSetup, and the title, default
// extension and filter name and pattern must come back.
struct SetupCase {
  FileKind kind;
  bool save;
  const char* title;
  const char* extension;
  const char* filterName;
  const char* filterPattern;
};

TEST(FileDialogSetup, TitlesFiltersAndExtensions) {
  // The asteroid row shares the settings rows' title and filter name, but its extension and
  // pattern are txt.
  const SetupCase cases[] = {
      {FileKind::kNatalData, false, "Load natal data file", "dat", "Natal Data Files", "*.dat"},
      {FileKind::kNatalData, true, "Save natal data file", "dat", "Natal Data Files", "*.dat"},
      {FileKind::kSettings, false, "Load settings file", "opt", "Settings Files", "*.opt"},
      {FileKind::kSettings, true, "Save settings file", "opt", "Settings Files", "*.opt"},
      {FileKind::kAsteroid, false, "Load settings file", "txt", "Settings Files", "*.txt"},
      {FileKind::kHelp, false, "Load help file", "txt", "Help Files", "*.txt"},
      {FileKind::kHelp, true, "Save help file", "txt", "Help Files", "*.txt"},
  };
  Quenfar q;
  // Nothing has been chosen in q yet, so every kind's folder falls back to this program folder.
  q.programFolder = "/opt/quenfar";
  for (const SetupCase& c : cases) {
    const FileDialogSetup s = DialogSetup(q, c.kind, c.save, "/opt/quenfar/help.txt");
    EXPECT_EQ(s.save, c.save);
    EXPECT_EQ(s.title, c.title);
    EXPECT_EQ(s.defaultExtension, c.extension);
    EXPECT_EQ(s.filterName, c.filterName);
    EXPECT_EQ(s.filterPattern, c.filterPattern);
    EXPECT_EQ(s.folder, "/opt/quenfar");  // nothing chosen yet: the program folder
  }
  // The last argument comes back unchanged as the dialog's starting file name.
  EXPECT_EQ(DialogSetup(q, FileKind::kHelp, true, "/tmp/h.txt").fileName, "/tmp/h.txt");
}

TEST(FileDialogSetup, TheNextDialogOpensOnTheLastChoiceOfItsKind) {
  Quenfar q;
  q.programFolder = "/opt/quenfar";
  // One stored choice fills three fields: the kind's path, its folder (the path cut at the last
  // slash) and the shared lastFolder.
  StoreDialogChoice(q, FileKind::kNatalData, "/home/me/charts/a.dat");
  EXPECT_EQ(q.natalFilePath, "/home/me/charts/a.dat");
  EXPECT_EQ(q.natalFolder, "/home/me/charts");
  EXPECT_EQ(q.lastFolder, "/home/me/charts");
  // With no file name passed, the set-up opens on the kind's stored path.
  FileDialogSetup s = DialogSetup(q, FileKind::kNatalData, false);
  EXPECT_EQ(s.folder, "/home/me/charts");
  EXPECT_EQ(s.fileName, "/home/me/charts/a.dat");
  // The other kinds keep their own folders.
  EXPECT_EQ(DialogSetup(q, FileKind::kSettings, false).folder, "/opt/quenfar");

  StoreDialogChoice(q, FileKind::kSettings, "/srv/s.opt");
  EXPECT_EQ(q.settingsFilePath, "/srv/s.opt");
  EXPECT_EQ(q.settingsFolder, "/srv");
  StoreDialogChoice(q, FileKind::kAsteroid, "/data/ast.txt");
  EXPECT_EQ(q.asteroidFilePath, "/data/ast.txt");
  EXPECT_EQ(q.asteroidFolder, "/data");
  EXPECT_EQ(DialogSetup(q, FileKind::kAsteroid, false).fileName, "/data/ast.txt");
  // Storing settings and asteroid choices leaves the natal path untouched.
  EXPECT_EQ(q.natalFilePath, "/home/me/charts/a.dat");
}

}  // namespace
}  // namespace quenfar
