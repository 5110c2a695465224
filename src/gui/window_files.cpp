// The file commands of the main window: natal data files ("Open", "Save"),
// settings files (Ctrl+L, Ctrl+S) and "Load new asteroid file".
#include "form/form_inputs.h"
#include "form/settings_files.h"
#include "gui/quenfar_window.h"
#include "gui/user_dialogs.h"

namespace quenfar::gui {

// Returns false on a cancel and leaves the state untouched; a chosen path is stored in q_ by
// StoreDialogChoice, where the loaders then read it, such as natalFilePath.
bool QuenfarWindow::chooseFile(FileKind kind, bool save) {
  const auto chosen = dialogs_.ChooseFile(this, DialogSetup(q_, kind, save));
  if (!chosen) return false;
  StoreDialogChoice(q_, kind, chosen->toStdString());
  return true;
}

void QuenfarWindow::openNatalData() {
  // The controls are copied to the state before the dialog, so DialogSetup and the loaded file
  // work from current values.
  controlsToState();
  if (!chooseFile(FileKind::kNatalData, false)) return;
  std::string problem = LoadNatalDataFile(q_, q_.natalFilePath);
  // Refused values are checked only after a load that reported no problem.
  if (problem.empty()) problem = TakeRefusedValues(q_, true);
  stateToControls();
  report(problem, true);
}

void QuenfarWindow::saveNatalData() {
  controlsToState();
  if (!chooseFile(FileKind::kNatalData, true)) return;
  // A save does not copy the state back to the controls; only its problem text is reported.
  report(SaveNatalDataFile(q_, q_.natalFilePath), true);
}

void QuenfarWindow::loadSettings() {
  controlsToState();
  if (!chooseFile(FileKind::kSettings, false)) return;
  std::string problem = LoadSettingsFile(q_, q_.settingsFilePath);
  if (problem.empty()) problem = TakeRefusedValues(q_, true);
  stateToControls();
  report(problem, true);
}

void QuenfarWindow::saveSettings() {
  controlsToState();
  if (!chooseFile(FileKind::kSettings, true)) return;
  report(SaveSettingsFile(q_, q_.settingsFilePath), true);
}

void QuenfarWindow::loadAsteroidFile() {
  controlsToState();
  if (!chooseFile(FileKind::kAsteroid, false)) return;
  // The asteroid loader reads the chosen path from q_ itself, not from an argument.
  const std::string problem = LoadNewAsteroidFile(q_);
  stateToControls();
  report(problem, true);
}

}  // namespace quenfar::gui
