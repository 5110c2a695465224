// The form of the main window as plain data: the values of its controls,
// the files and folders they were last read from, and the program-wide
// values. The Qt window copies its controls into a Quenfar before a command;
// the shell front end fills one from its options; the settings files read and
// write it. A command never sees it: the form is read once into a Request
// (form/form_request.h), and the front end shows the command's Result itself.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/catalogue_indices.h"
#include "base/date_style.h"
#include "base/program_text.h"
#include "base/run_control.h"

namespace quenfar {

// A text a file gave for one of the form's boxes that the box does not take
// (form/form_inputs.h): the box kept what it held.
struct RefusedValue {
  std::string control;  // the box: "txtNatalTime"
  std::string message;  // the file, its line or key, the text and why it was refused
};

struct Quenfar {
  // ---------------------------------------------------------------- program
  // The files read beside the program: the executables' folder, or the
  // installed data folder <prefix>/share/quenfar (form/user_folders.h).
  std::string programFolder;
  // Holds "Quenfar.ini": the executables' folder, or the user's data folder
  // of an installed program, or when no file can be made beside the executables.
  std::string writableFolder;
  std::string outputFolder;  // holds data_output/ and write_to_file/ (writableFolder unless told otherwise)
  std::string unwritableProgramFolder;  // the executables' folder when the files are kept elsewhere, else ""
  bool installedProgram = false;        // runs from an install prefix: its files are kept in the user's folder
  bool userFolderNamed = false;         // the user has been told this session where the files go
  std::string versionText = kVersionText;
  int16_t dateFormatMode = 0;  // 0 m/d/y, 1 d/m/y, 2 y/m/d
  char dateSeparator = '/';    // the locale's short-date separator
  DateStyle dateStyle() const { return {dateFormatMode, dateSeparator}; }
  AsteroidTable asteroidTable{};  // rows 1..16

  // --------------------------------------------------------------- controls
  std::string txtStartdate = "12/01/2005";
  std::string txtEndDate = "12/31/2005";
  std::string txtTZ = "8";  // hours west of Greenwich, or a zone's name (ZoneOfText)
  std::string txtNatalDate = "09/22/1949";
  std::string txtNatalTime = "16.43";
  std::string txtZodiacDegree = "179.331227";
  std::string txtUserDefinedAngle = "51.43";
  std::string txtAspectCode = "20";
  OrbTexts txtAspOrb{};  // 0..18; 18 is the hidden box

  std::array<CheckValue, kBodyCount> chkP1Planets{};
  std::array<CheckValue, kBodyCount> chkP2Planets{};
  std::array<std::string, kBodyCount> chkP1PlanetsCaption{};
  std::array<std::string, kBodyCount> chkP2PlanetsCaption{};
  CheckValue chkP1Planets_G_or_H = 0;  // "Helio"
  CheckValue chkP2Planets_G_or_H = 0;
  std::array<CheckValue, kAspectCount> chkAspects{};
  SlotTexts chkAspectsCaption{};

  // optNatal_Transit_Progressed(0) "Transit to natal planets",
  // optNatal_Transit_Progressed(1) "Transit to transit planets".
  std::array<bool, 2> optNatal_Transit_Progressed{false, true};
  CheckValue chk_1_tr_to_other_tr_planets = 1;
  CheckValue chkIgnoreDups = 0;
  CheckValue chkUseSiderealZodiac = 0;
  CheckValue chkDoTransitTONatalToo = 0;
  CheckValue chkUseLatitudes = 0;
  CheckValue chkUse_ddmmyyyy_formatting = 0;
  CheckValue chkUse_yyyymmdd_formatting = 0;
  CheckValue chkEclipse = 0;
  CheckValue chkWriteToFile = 0;
  // The pairs whose midpoints the midpoint search takes, "A/B,C/D" by body
  // caption or index (its dialog in the "More searches" menu, --pairs).
  std::string midpointPairs;
  // The void-of-course search takes the Moon's aspects to the ticked P2
  // bodies (true) or to Sun..Pluto (false; its dialog, --p2 for the shell).
  bool voidOfCourseToP2Set = false;
  bool mnuUseVelmiraDisplaySettings = false;
  bool mnuUseDorsekDisplaySettings = false;

  // ------------------------------------------------------ files and folders
  std::string lineEnd = kLineEnd;
  std::string lastFolder;
  std::string natalFilePath, natalFolder;
  std::string settingsFilePath, settingsFolder;
  std::string asteroidFilePath, asteroidFolder;

  // ---------------------------------------------------------------- running
  // What the startup settings reader refused ("" when it read the file or
  // there was none); the front ends show it once.
  std::string startupSettingsProblem;
  // The texts the files read since the front end last took them refused for
  // their boxes (Quenfar.ini at startup, a settings or natal data file);
  // the front end says so (the shell stops unless an option gave the box).
  std::vector<RefusedValue> refusedValues;
  // The ephemeris folders the startup left out of the library's path, and
  // why ("" when it left none out); the front ends show it once.
  std::string ephemerisPathProblem;
  // Threads, cancel flag and progress of the commands.
  RunControl run;
};

}  // namespace quenfar
