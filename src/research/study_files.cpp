/*
 * Builds the JSON record of the settings a study table was made with, and the name of the file it
 * is written to beside that table. StudySettingsJson gathers the program, command, series summary,
 * time zone, change, null, draws, seed, horizons, window and event counts into one ordered object,
 * then turns its line ends into CR LF. SettingsFileBeside gives a name only for a table that goes
 * to a regular file.
 */
#include "research/study_files.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "app/named_output.h"

namespace quenfar {

std::string StudySettingsJson(const StudyResult& study, const Series& series, const StudySettings& settings,
                              const std::string& table, const std::string& tableFile) {
  using Json = nlohmann::ordered_json;
  Json o;
  o["program"] = settings.program;
  o["table"] = table;
  o["file"] = tableFile;
  // An empty command line is written as JSON null, not as an empty array.
  o["command_line"] = settings.commandLine.empty() ? Json(nullptr) : Json(settings.commandLine);
  o["command"] = settings.command;
  Json s;
  s["file"] = settings.seriesFile;
  s["column"] = series.column;
  s["bars"] = series.size();
  // A series without bars has no bar 0 to date, so first and last are then empty strings.
  s["first"] = series.size() ? BarDateText(series, 0) : std::string();
  s["last"] = series.size() ? BarDateText(series, series.size() - 1) : std::string();
  s["skipped_lines"] = series.skippedLines;
  s["times_of_day"] = series.withTimes;
  o["series"] = s;
  // A zone without a name is written as the offset it gives at the moment 0.0.
  if (settings.zone.IsNamed()) o["zone"] = settings.zone.Name();
  else o["zone"] = {{"hours_west", settings.zone.HoursWestAt(0.0)}};
  o["change"] = ChangeKindName(study.options.change);
  // With no draws (maxDraws 0) there is no null distribution, so the null reads "none".
  o["null"] = study.maxDraws > 0 ? NullKindName(study.options.null) : "none";
  Json d;
  d["asked"] = settings.drawsGiven ? Json(study.options.draws) : Json("enough for the table");
  d["most_per_group"] = study.maxDraws;
  d["tests"] = study.tests;
  d["level"] = kStudyLevel;
  d["stop_after"] = kStopAfter;
  d["band_draws"] = std::min(study.maxDraws, kBandDraws);
  o["draws"] = d;
  o["seed"] = study.options.seed;
  o["horizons"] = study.options.horizons;
  o["window"] = study.options.window;
  o["pairs"] = settings.splitPairs ? "split" : "one group";
  o["groups"] = study.groups.size();
  o["events_off_series"] = study.eventsOffSeries;
  o["events_found_twice"] = study.repeatedEvents;
  // dump(2) indents by two spaces, ends lines in LF alone and adds no final line end; the loop
  // puts a CR before each LF, and a CR LF closes the text.
  std::string text = o.dump(2);
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out + "\r\n";
}

std::string SettingsFileBeside(const std::string& tableFile) {
  if (tableFile.empty() || TargetOfOutput(tableFile).kind != OutputKind::kFile) return std::string();
  const size_t slash = tableFile.find_last_of('/');
  const size_t dot = tableFile.find_last_of('.');
  std::string stem = tableFile;
  // The dot starts an extension only when it comes after the last slash and not right after it:
  // "out/Study.CSV" gives "out/Study.json", "a.b/table" gives "a.b/table.json", and "out/.csv"
  // gives "out/.csv.json".
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash + 1)) {
    std::string ext = tableFile.substr(dot);
    for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (ext == ".csv" || ext == ".txt") stem = tableFile.substr(0, dot);
  }
  return stem + ".json";
}

}  // namespace quenfar
