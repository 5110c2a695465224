#include "commands/direction_commands.h"

#include <initializer_list>

#include "commands/scan_runs.h"
#include "output/data_output.h"
#include "output/named_layouts.h"
#include "search/direction/direction_change_scan.h"

namespace quenfar {
namespace {

// The steps every station button takes: the scan, then its files in order,
// named prefix + "yyyymmdd_yyyymmdd.txt".
Result RunStationCommand(const Request& r, const RunControl& control, const char* caption,
                         std::initializer_list<DataFile> files) {
  Result out;
  BeginResult(out, r, CalcMode::kStations, 1, caption);
  const auto listing =
      RunScan(r, control, {CalcMode::kStations, 1, false}, Start_Calcs_Direction_Change, true, out);
  if (!listing) return out;
  out.focusResults = 1;
  out.listing = *listing;
  WriteDataFilesAnyway(r, control, out, files);
  return out;
}

}  // namespace

Result cmdChangeDirection_Click(const Request& r, const RunControl& control) {
  return RunStationCommand(r, control, " - Direction Change",
                           {{WriteDataOutput, "direction_change_"},
                            {WriteDirectionChangeData, "QK_aspects_4_"},
                            {WriteDirectionChangeDataYB, "YB_direction_change_"}});
}

Result cmdCalcStations_Click(const Request& r, const RunControl& control) {
  return RunStationCommand(r, control, " - Direction Change for QK", {{WriteStationDataQK, "Stations_QK_"}});
}

Result cmdCalcStations_ZV_Click(const Request& r, const RunControl& control) {
  return RunStationCommand(r, control, " - Direction Change for ZV", {{WriteStationDataZV, "stations_ZV_"}});
}

}  // namespace quenfar
