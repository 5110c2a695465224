// A started program for the tests: the state after the startup sequence,
// reading the catalogue files beside the test executables and writing its
// data files into a fresh temporary folder. "Quenfar.ini" is not read, so
// every test starts from the window's defaults.
#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "form/quenfar_state.h"
#include "commands/commands.h"
#include "commands/scan_runs.h"
#include "support/form_views.h"

namespace quenfar::testing {

// Folder of the test executables (the program folder of the tests).
std::string ProgramFolder();

// A new empty folder under the system's temporary folder.
std::string MakeTempFolder();

// A Quenfar after startup, with data_output/ and write_to_file/ in a fresh
// temporary folder, date order month/day/year with "/".
Quenfar StartedProgram();

// Whole content of a file ("" when it cannot be read).
std::string FileText(const std::string& path);

// Pieces of a text between its CR LF pairs (a lone LF does not split).
std::vector<std::string> CrLfLines(const std::string& text);

// Lines of a text, without their CR LF ends.
std::vector<std::string> Lines(const std::string& text);

// Lines of a text whose every line ends with CR LF; a test failure names a
// last line without its line end. FileLines: of a file.
std::vector<std::string> TextLines(const std::string& text);
std::vector<std::string> FileLines(const std::string& path);

// Comma-separated fields of a line (a trailing comma ends an empty field).
std::vector<std::string> Fields(const std::string& line);

// Gives the twelve minor planets of the catalogue (rows 1..12, body indices
// 21..32) a number no ephemeris file exists for anywhere, so that what a
// test sees of them never depends on the files a machine has.
inline constexpr const char* kMinorPlanetWithoutFile = "109999";
void UseMinorPlanetsWithoutFiles(Quenfar& q);

// Ticks exactly the given bodies of a set, or the given aspect slots.
void TickOnly(std::array<CheckValue, kBodyCount>& boxes, std::initializer_list<int> bodies);
void TickAspects(Quenfar& q, std::initializer_list<int> slots);

// Runs the command of the window whose procedure this is, as the window
// runs it (RunCommand) on the request read from the form q, and gives back
// its result: what it found, listed and wrote is read from there.
Result Click(Quenfar& q, CommandFunction command);

// One scan as a command runs it, on the request read from the form q, in
// the given step (its mode, its pair mode, whether it reads the natal
// moment): a result with the scan as its only run, its listing as text, its
// notes, its mode and its results box (0 for pair mode 0). A cancelled scan
// gives a result with cancelled set, no run and no text.
Result ScanResult(const Quenfar& q, ScanFunction scan, const SearchStep& step, bool singleBodyListing);
// The same for the longitude scan (Start_Calcs), which reads the natal moment.
Result LongitudeScanResult(const Quenfar& q, CalcMode calcMode, int16_t pairMode);

// The inputs of a search in the given mode and pair mode from the form q.
SearchInputs SearchInputsOfForm(const Quenfar& q, CalcMode calcMode, int16_t pairMode);

}  // namespace quenfar::testing
