// The state of the main window as plain data: the values of its controls, the
// state record the scans, solvers and listings share, and the program-wide
// values. The Qt window copies its controls into a Quenfar before a command
// and back after it; the shell front end fills one from its options. Every
// procedure of the core works on one instance.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace quenfar {

constexpr int16_t kLastBodyIndex = 38;    // lastBodyIndex: Midheaven
constexpr int16_t kAscendant = 37;        // lastBodyIndex - 1
constexpr int16_t kMidheaven = 38;        // lastBodyIndex
constexpr int16_t kLastAspectIndex = 17;  // lastAspectIndex: contra-parallel
constexpr int16_t kCustomSlot = 15;       // lastAspectIndex - 2
constexpr int16_t kParallelSlot = 16;     // lastAspectIndex - 1
constexpr int16_t kContraParallelSlot = 17;
constexpr int16_t kEventLastColumn = 13;       // eventLastColumn
constexpr int16_t kDataOutputLastColumn = 14;  // data-output last column index
constexpr int kBodyCount = kLastBodyIndex + 1;
constexpr int kAspectCount = kLastAspectIndex + 1;
constexpr int kAsteroidRows = 16;

inline constexpr const char* kVersionText = "5.54";
inline constexpr const char* kLineEnd = "\r\n";

// Check-box values: 0 clear, 1 ticked, 2 greyed.
using CheckValue = int16_t;

// One row of the event table: 14 text cells (columns 0..13). dataRow ties the
// row to the data-output row written for the same event, so that the pair
// survives the sort by time.
struct EventRow {
  std::array<std::string, kEventLastColumn + 1> col;
  int32_t dataRow = 0;
  std::string& operator[](int c) { return col[static_cast<size_t>(c)]; }
  const std::string& operator[](int c) const { return col[static_cast<size_t>(c)]; }
};

// One cell of the data-output array: empty, a double, a 16-bit integer or a text.
using DataCell = std::variant<std::monostate, double, int16_t, std::string>;
using DataRow = std::array<DataCell, kDataOutputLastColumn + 1>;

struct Quenfar {
  // ---------------------------------------------------------------- program
  std::string programFolder;  // folder of the executables: the files read beside them
  std::string outputFolder;   // holds data_output/ and write_to_file/ (the program folder unless told otherwise)
  std::string versionText = kVersionText;
  std::string caption = std::string("Quenfar - ") + kVersionText;  // window caption
  int16_t dateFormatMode = 0;  // 0 m/d/y, 1 d/m/y, 2 y/m/d
  char dateSeparator = '/';    // the locale's short-date separator
  int16_t calcMode = 0;        // command that produced the current results
  double scanStep = 0;         // step of the running scan, days
  std::string eventDateText, eventTimeText;
  std::array<std::array<std::string, 4>, kAsteroidRows + 1> asteroidTable{};  // rows 1..16
  std::array<double, 2> ascendantValues{}, midheavenValues{};  // longitude, declination
  std::vector<DataRow> dataOutput;  // rows 0..dataOutputRowCount(+1); row 0 unused
  int32_t dataOutputRowCount = 0;
  std::string influenceStartDateText, influenceStartTimeText;
  std::string influenceEndDateText, influenceEndTimeText;
  double influenceFromJd = 0;
  std::string directionMark;  // "R" or "D" of the current station

  // --------------------------------------------------------------- controls
  std::string txtStartdate = "12/01/2005";
  std::string txtEndDate = "12/31/2005";
  std::string txtTZ = "8";
  std::string txtNatalDate = "09/22/1949";
  std::string txtNatalTime = "16.43";
  std::string txtZodiacDegree = "179.331227";
  std::string txtUserDefinedAngle = "51.43";
  std::string txtAspectCode = "20";
  std::array<std::string, kAspectCount + 1> txtAspOrb{};  // 0..18; 18 is the hidden box

  std::array<CheckValue, kBodyCount> chkP1Planets{};
  std::array<CheckValue, kBodyCount> chkP2Planets{};
  std::array<std::string, kBodyCount> chkP1PlanetsCaption{};
  std::array<std::string, kBodyCount> chkP2PlanetsCaption{};
  CheckValue chkP1Planets_G_or_H = 0;  // "Helio"
  CheckValue chkP2Planets_G_or_H = 0;
  std::array<CheckValue, kAspectCount> chkAspects{};
  std::array<std::string, kAspectCount> chkAspectsCaption{};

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
  std::array<std::string, 2> txtResults{};  // 0: fixed-degree listings, 1: all others
  bool mnuUseVelmiraDisplaySettings = false;
  bool mnuUseDorsekDisplaySettings = false;
  int focusResults = -1;  // index of the results box given the focus by the last command

  // ----------------------------------------------------------- state record
  std::string lineEnd = kLineEnd;
  int16_t p1Body = 0, p2Body = 0;
  int16_t lastAspectIndex = kLastAspectIndex;
  float aspectAngle = 0;  // single precision: the found times depend on it
  std::string startDateText, endDateText, natalDateText;
  float natalHours = 0;  // single precision
  int16_t pairMode = 1;
  int16_t dialogCancelled = 0;
  double startJd = 0, endJd = 0, natalJd = 0;
  double exactJd = 0;
  std::vector<EventRow> eventTable;  // rows 0..eventRowCount(+1); row 0 unused
  int16_t eventLastColumn = kEventLastColumn;
  int32_t eventRowCount = 0;  // not limited to 16 bits: a search keeps every event
  std::array<double, kBodyCount> natalLongitudes{}, natalSpeeds{}, natalDeclinations{};
  std::string lastFolder;
  std::string natalFilePath, natalFolder;
  std::string settingsFilePath, settingsFolder;
  std::string asteroidFilePath, asteroidFolder;
  // position snapshot (degrees, degrees per day)
  double p1Lon = 0, p1LonNext = 0, p2Lon = 0, p2LonNext = 0;
  double p1Decl = 0, p1DeclNext = 0, p2Decl = 0, p2DeclNext = 0;
  double p1LonSpeed = 0, p2LonSpeed = 0;
  double sepStart = 0, sepEnd = 0;
  double bodySpeed = 0;
  double p1ExactSpeed = 0;
  // split points of a declination scan step (1-based, at most six)
  std::array<double, 8> stepBreaks{};
  int16_t stepBreakCount = 0;

  // ----------------------------------------------------- run-time reporting
  // Bodies the library could not compute during the last command, with the
  // library's reason; the command names them after it runs.
  std::set<std::pair<int16_t, std::string>> unavailableBodies;
  // Files a scan could not write during the last command, one message a line.
  std::string fileErrors;
  // Paths of the data files the last command could not write (every writer
  // adds to it; the front ends report them and the shell exits 1).
  std::vector<std::string> unwrittenFiles;
  // What the startup settings reader refused ("" when it read the file or
  // there was none); the front ends show it once.
  std::string startupSettingsProblem;
  // Called once per row by the file writers (the window processes its
  // pending events there) and by the scans to report progress (0..1).
  std::function<void()> yieldToWindow;
  std::function<void(double)> progress;
  std::function<void(bool)> busy;  // hourglass pointer on/off
};

}  // namespace quenfar
