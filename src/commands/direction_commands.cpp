#include "commands/direction_commands.h"

#include <string>
#include <vector>

#include "commands/command_dates.h"
#include "commands/scan_runs.h"
#include "output/data_output.h"
#include "output/named_layouts.h"
#include "search/direction/direction_change_scan.h"

namespace quenfar {
namespace {

using FileWriter = std::string (*)(Quenfar&, const std::string&, const std::string&);

struct StationFile {
  const char* prefix;
  FileWriter writer;
  const char* title;
};

// The steps every station button takes: the date check, the state the button
// sets, the scan, then its files in order, named prefix + "yyyymmdd_yyyymmdd.txt".
// An unreadable start or end date stops it before anything is changed or written.
CommandOutcome RunStationCommand(Quenfar& q, const std::vector<StationFile>& files) {
  CommandOutcome outcome;
  const std::string dateError = CheckCommandDates(q, false);
  if (!dateError.empty()) {
    outcome.ok = false;
    outcome.error = dateError;
    return outcome;
  }
  const std::string caption = "v" + q.versionText + " - Direction Change";
  q.calcMode = CalcMode::kStations;
  q.caption = caption;
  ResetDataOutput(q);
  q.pairMode = 1;
  q.optNatal_Transit_Progressed = {false, true};  // "Transit to transit planets"
  q.chkIgnoreDups = 1;
  q.chkAspectsCaption[kCustomSlot] = q.txtUserDefinedAngle;
  if (!RunScan(q, Start_Calcs_Direction_Change, false, true, outcome)) return outcome;
  q.caption = caption;
  q.focusResults = 1;
  const std::string stamp = DateStamp(q);
  for (const StationFile& f : files) {
    const std::string failure = f.writer(q, f.title, f.prefix + stamp + ".txt");
    if (!failure.empty()) outcome.warnings += failure + "\n";
  }
  return outcome;
}

}  // namespace

CommandOutcome cmdChangeDirection_Click(Quenfar& q) {
  return RunStationCommand(q, {{"direction_change_", WriteDataOutput, "Changes of Direction"},
                               {"QK_aspects_4_", WriteDirectionChangeData, "QK Aspectarian"},
                               {"YB_direction_change_", WriteDirectionChangeDataYB, "YB Changes of Direction"}});
}

CommandOutcome cmdCalcStations_Click(Quenfar& q) {
  return RunStationCommand(q, {{"Stations_QK_", WriteStationDataQK, "Stations_QK"}});
}

CommandOutcome cmdCalcStations_ZV_Click(Quenfar& q) {
  return RunStationCommand(q, {{"stations_ZV_", WriteStationDataZV, "Stations - ZV"}});
}

}  // namespace quenfar
