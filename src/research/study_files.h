// The files of a study: the tables (plain CSV, see event_study.h) and,
// beside each, a JSON file of the settings the study was made with, so that
// anyone can make it again: the command line, the command, the series, the
// time zone, the change, the null, the draws, the seed, the horizons and the
// window.
#pragma once

#include <string>
#include <vector>

#include "astro/time_zone.h"
#include "research/event_study.h"
#include "research/series_file.h"

namespace quenfar {

// What a study was made from, besides its result.
struct StudySettings {
  std::string program;                   // "quenfar-cli 1.2.0"
  std::vector<std::string> commandLine;  // the arguments as given (empty in the window)
  std::string command;                   // the command whose events were studied
  std::string seriesFile;
  TimeZone zone;
  bool drawsGiven = false;               // --draws N (else enough for the table)
  bool splitPairs = false;
};

// The settings of a study as JSON (one object, CR LF line ends), for the
// table of that kind ("study", "paths", "events") written to tableFile.
std::string StudySettingsJson(const StudyResult& study, const Series& series, const StudySettings& settings,
                              const std::string& table, const std::string& tableFile);

// The settings file beside a table: its name with ".json" for ".csv" (or
// ".json" added). Empty for a table that goes to a stream ("-",
// "/dev/stdout", a pipe), which has nothing beside it.
std::string SettingsFileBeside(const std::string& tableFile);

}  // namespace quenfar
