// The controls of the main window, by the names the program gives them.
#pragma once

#include <array>
#include <utility>
#include <vector>

#include "commands/commands.h"
#include "form/quenfar_state.h"

// Forward declarations keep the Qt widget headers out of every file that includes these controls.
class QAction;
class QMenu;
class QLabel;
class QRadioButton;

namespace quenfar::gui {

class CommandButton;
class InputBox;
class ResultsBox;
class ValueCheckBox;

// Plain pointers to the main window's widgets, each null until it is set, so every field must be
// assigned before the window's handlers use it.
struct WindowControls {
  QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr,
         *Label6 = nullptr, *Label7 = nullptr;
  QLabel *lblNatalDate = nullptr, *lblP1Planets = nullptr, *lblP2Planets = nullptr, *lblAspects = nullptr;

  InputBox *txtStartdate = nullptr, *txtEndDate = nullptr, *txtTZ = nullptr;
  InputBox *txtNatalDate = nullptr, *txtNatalTime = nullptr, *txtZodiacDegree = nullptr;
  InputBox *txtUserDefinedAngle = nullptr, *txtAspectCode = nullptr;
  std::array<InputBox*, kAspectCount + 1> txtAspOrb{};  // 0..18; 18 is hidden

  // One check box per body in each of the two planet rows, both indexed alike.
  std::array<ValueCheckBox*, kBodyCount> chkP1Planets{}, chkP2Planets{};
  ValueCheckBox *chkP1Planets_G_or_H = nullptr, *chkP2Planets_G_or_H = nullptr;
  // One check box per aspect; the caption at index kCustomSlot follows the custom angle box as it
  // is typed.
  std::array<ValueCheckBox*, kAspectCount> chkAspects{};

  // Indexes 0 and 1 are the two choices passed as the index to clickTransitOption.
  std::array<QRadioButton*, 2> optNatal_Transit_Progressed{};
  ValueCheckBox *chk_1_tr_to_other_tr_planets = nullptr, *chkIgnoreDups = nullptr;
  ValueCheckBox *chkUseSiderealZodiac = nullptr, *chkDoTransitTONatalToo = nullptr, *chkUseLatitudes = nullptr;
  ValueCheckBox *chkUse_ddmmyyyy_formatting = nullptr, *chkUse_yyyymmdd_formatting = nullptr;
  ValueCheckBox *chkEclipse = nullptr, *chkWriteToFile = nullptr;

  std::array<ResultsBox*, 2> txtResults{};

  // Open and Save act on natal data files and are kept apart from commandButtons.
  CommandButton *cmdOpen = nullptr, *cmdSave = nullptr;
  // The sixteen search buttons with the command each runs.
  std::vector<std::pair<CommandButton*, const CommandInfo*>> commandButtons;

  // Ctrl+L and Ctrl+S, connected to loadSettings and saveSettings.
  QAction *mnuFileLoadSettings = nullptr, *mnuFileSaveSettings = nullptr;
  QAction *mnuFile_load_new_asteroid_file = nullptr;
  QAction *mnuNatalPlanetPositionsLongitude = nullptr, *mnuNatalPlanetPositionsDecl_Lat = nullptr;
  QAction* mnuNatalFromLocalTime = nullptr;
  // The six date-step entries, each connected to adjustDates with its own DateStep.
  QAction *mnuPreviousStartDate = nullptr, *mnuNextStartDate = nullptr;
  QAction *mnuPreviousEndDate = nullptr, *mnuNextEndDate = nullptr;
  QAction *mnuPreviousMonth = nullptr, *mnuNextMonth = nullptr;
  QAction *mnuUseVelmiraDisplaySettings = nullptr, *mnuUseDorsekDisplaySettings = nullptr;
  QAction* mnuFileQuit = nullptr;  // "&Quit" (Ctrl+Q): closes the window
  QMenu* mnuHelpMenu = nullptr;    // "&Help"
  QAction* mnuHelp = nullptr;      // "&Help": the help window on "help.txt"
  QAction* mnuAbout = nullptr;     // "&About Quenfar": the version and the licence
  QAction* mnuExplore = nullptr;  // "&Explore results" (Ctrl+E)
};

}  // namespace quenfar::gui
