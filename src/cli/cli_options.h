// Options of quenfar-cli: they start from the window's defaults and
// "Quenfar.ini", then a settings file, then the options in order.
#pragma once

#include <string>
#include <vector>

#include "form/quenfar_state.h"
#include "commands/command_result.h"
#include "research/event_study.h"
#include "research/series_file.h"

namespace quenfar::cli {

struct Invocation {
  std::string command;
  std::string settingsFile;
  std::string outDir;
  std::string plotFile;  // --plot: the graph of the command goes there (.svg or .png)
  int modulo = 0;        // --modulo: the graphic ephemeris folded so (0: the command's own graph)
  std::string jsonFile, icsFile;  // --json FILE, --ics FILE: the events for other programs
  bool help = false;
  // --series FILE and the options of the study of the command's events against it.
  struct Study {
    std::string seriesFile;  // --series: empty for no study
    std::string column;      // --column
    std::string tableFile;   // --study: the table goes there (else to standard output)
    std::string pathsFile;   // --paths: the average paths and their bands
    std::string eventsFile;  // --events-table: one row per event
    StudyOptions options;    // --horizons, --window, --draws, --seed, --change, --null
    bool seedGiven = false;
    bool drawsGiven = false;
    bool splitPairs = false;  // --split-pairs (--merge-pairs, the default, is accepted too)
    bool mergePairsGiven = false;
    std::string group;        // --group: the group whose path --plot draws
  } study;
  std::vector<std::string> arguments;  // the command line as given, for the study's settings
  bool version = false;  // --version
  bool listZones = false;  // --list-zones: the names --tz and --natal-zone take
  std::vector<std::pair<std::string, std::string>> options;  // name, value ("" for flags)
};

// Parses argv; returns an error text for a usage error.
std::string ParseArguments(int argc, char** argv, Invocation& inv);

// Applies the options to the form; returns an error text for a usage error.
// *notes, when given, gets what the user should read on standard error (the
// natal moment of --natal-local, with its offset and any warning).
std::string ApplyOptions(Quenfar& q, const Invocation& inv, std::vector<std::string>* notes = nullptr);

std::string HelpText();

// After the command: the study of its events against the series, written to
// --study and --paths or, without --study, appended to *standardOutput.
// "" or the message of what could not be done; *note gets the line for the
// user (the seed and where the table went); the paths of the files written
// whole are added to *written when it is given.
std::string WriteStudy(const Result& outcome, const Invocation& inv, const Series& series, std::string* standardOutput,
                       std::string* note, std::vector<std::string>* written = nullptr, StudyResult* result = nullptr);

// What a study names the series by: its file, column and bars.
std::string StudiedSeries(const Invocation& inv, const Series& series);

// "" or the usage error of a series file that the run's outputs would
// replace: one named by an output option (itself or through a link), or one
// in the folders the run writes its data files to (dataFolders).
std::string SeriesOutputProblem(const Invocation& inv, const std::vector<std::string>& dataFolders);

// The group whose average path --plot draws: the one of --group, or the
// strongest (StrongestGroup); -1 with the reason in *problem when there is
// none (a --group that names no group lists the groups).
int GraphedGroup(const StudyResult& study, const Invocation& inv, std::string* problem);

// After a search command has run to its end: the files of --json and --ics
// from its events (DTSTAMP of the calendar as given, "yyyymmddThhmmssZ").
// "" or the usage error of an export (--json, --ics, --plot) that names a
// data file the command has just written.
std::string OutputClashesWithDataFiles(const Result& outcome, const Invocation& inv);

// "" or the messages of the files that could not be written; the paths of
// those written whole are added to *written when it is given.
std::string WriteExports(const Result& outcome, const Invocation& inv, const std::string& dtstamp,
                         std::vector<std::string>* written = nullptr);

}  // namespace quenfar::cli
