#include "commands/declination_commands.h"

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "commands/command_dates.h"
#include "commands/longitude_commands.h"
#include "commands/scan_runs.h"
#include "output/data_output.h"
#include "output/named_layouts.h"
#include "search/declination/declination_scan.h"
#include "search/declination/mirror_scan.h"
#include "search/declination/zero_cross_and_extremes.h"

namespace quenfar {
namespace {

// "Transit to transit planets" (index 1) or "Transit to natal planets" (0).
void SelectTransitMode(Quenfar& q, int index) {
  q.optNatal_Transit_Progressed = {index == 0, index == 1};
}

// Steps 1 to 4 of every declination command: mode, caption, a fresh
// data-output array, transit to transit with "Ignore duplicates".
void PrepareDeclinationCommand(Quenfar& q, CalcMode calcMode, const char* captionSuffix) {
  q.calcMode = calcMode;
  q.caption = "v" + q.versionText + captionSuffix;
  ResetDataOutput(q);
  q.pairMode = 1;
  SelectTransitMode(q, 1);
  q.chkIgnoreDups = 1;
}

// Steps 6 and 7: focus on the results box, then the data file named by the
// prefix and the date range.
void FinishDeclinationCommand(Quenfar& q, CommandOutcome& o, const DataFile& file) {
  q.focusResults = 1;
  WriteDataFiles(q, o, {file});
  o.text = q.txtResults[1];
}

CommandOutcome DatesChecked(const Quenfar& q, bool withNatal) {
  CommandOutcome o;
  o.error = CheckCommandDates(q, withNatal);
  o.ok = o.error.empty();
  return o;
}

// The single-body scans sync the custom slot's caption with its box first.
void SyncCustomCaption(Quenfar& q) { q.chkAspectsCaption[kCustomSlot] = q.txtUserDefinedAngle; }

const DataFile kDeclinationAspectsFile{WriteDataOutput, "Declination Aspectarian", "declination_aspects_"};

// Button 4's searches: transit to transit, then with "Do transit to natal
// too" transit to natal, whose rows follow. False when cancelled.
bool SearchDeclinationAspectarian(Quenfar& q, CommandOutcome& o) {
  PrepareDeclinationCommand(q, CalcMode::kDeclinationAspects, " - Declination Aspectarian");
  if (!RunScan(q, Start_Calcs_Declination, true, false, o)) return false;
  q.passes.back().heading = "Transit to Transit Aspects";
  const std::string text = "Transit to Transit Aspects" + q.txtResults[1] + q.lineEnd;
  if (q.chkDoTransitTONatalToo == 1) {
    SelectTransitMode(q, 0);
    q.chkIgnoreDups = 0;
    if (!RunScan(q, Start_Calcs_Declination, true, false, o)) return false;
    q.passes.back().heading = "Transit to Natal Aspects";
    q.txtResults[1] = text + "Transit to Natal Aspects" + q.txtResults[1] + q.lineEnd;
  } else {
    q.txtResults[1] = text;
  }
  SelectTransitMode(q, 1);
  q.chkIgnoreDups = 1;
  return true;
}

}  // namespace

CommandOutcome cmdAspectarian_Declination_Click(Quenfar& q) {
  CommandOutcome o = DatesChecked(q, true);
  if (!o.ok) return o;
  if (SearchDeclinationAspectarian(q, o)) FinishDeclinationCommand(q, o, kDeclinationAspectsFile);
  return o;
}

CommandOutcome cmdCalcDeclinations_ZV_Click(Quenfar& q) {
  CommandOutcome o = DatesChecked(q, true);
  if (!o.ok) return o;
  PrepareDeclinationCommand(q, CalcMode::kDeclinationAspects, " - Declination Aspectarian for ZV");
  if (RunScan(q, Start_Calcs_Declination_ZV, true, false, o))
    FinishDeclinationCommand(q, o, {WriteAspectDataZV, "Declination Aspectarian - ZV", "declination_aspects_ZV_"});
  return o;
}

CommandOutcome cmdDecl_Zero_Cross_Click(Quenfar& q) {
  CommandOutcome o = DatesChecked(q, false);
  if (!o.ok) return o;
  PrepareDeclinationCommand(q, CalcMode::kZeroCross, " - Declination Zero Crossing");
  SyncCustomCaption(q);
  if (RunScan(q, Start_Calcs_Decl_Zero_Cross, false, true, o))
    FinishDeclinationCommand(q, o, {WriteDataOutput, "Declination Zero Crossing", "declination_zero_crossing_"});
  return o;
}

CommandOutcome cmdMaxDecl_Click(Quenfar& q) {
  CommandOutcome o = DatesChecked(q, false);
  if (!o.ok) return o;
  PrepareDeclinationCommand(q, CalcMode::kExtremes, " - Max Declination");
  SyncCustomCaption(q);
  if (!RunScan(q, Start_Calcs_Max_Decl, false, true, o)) return o;
  const char* prefix = q.chkP1Planets_G_or_H == 1 ? "latitude_direction_change_" : "declination_direction_change_";
  FinishDeclinationCommand(q, o, {WriteDataOutput, "Max Declination", prefix});
  return o;
}

CommandOutcome cmdDecl_30_Click(Quenfar& q) {
  CommandOutcome o = DatesChecked(q, true);
  if (!o.ok) return o;
  PrepareDeclinationCommand(q, CalcMode::kDeclination30, " - Declination (30) Aspectarian");
  if (RunScan(q, Start_Calcs_Declination_30, true, false, o))
    FinishDeclinationCommand(q, o, {WriteDataOutput, "Declination (30) Aspectarian", "declination_30_aspects_"});
  return o;
}

CommandOutcome cmd_buttons_1_and_4_Click(Quenfar& q) {
  CommandOutcome o = DatesChecked(q, true);
  if (!o.ok) return o;
  // Both buttons search first; the files of both follow.
  if (!SearchLongitudeAspectarian(q, o)) return o;
  const std::string kept = q.txtResults[1];
  std::vector<EventPass> longitude = std::move(q.passes);
  if (!SearchDeclinationAspectarian(q, o)) return o;
  std::vector<EventPass> declination = std::move(q.passes);
  q.passes = std::move(longitude);
  WriteLongitudeAspectarianFiles(q, o);
  std::vector<EventPass> all = std::move(q.passes);
  q.passes = std::move(declination);
  FinishDeclinationCommand(q, o, kDeclinationAspectsFile);
  q.txtResults[1] = kept + q.txtResults[1];
  o.text = q.txtResults[1];
  // Every run of both buttons stays for a look at them.
  all.insert(all.end(), std::make_move_iterator(q.passes.begin()), std::make_move_iterator(q.passes.end()));
  q.passes = std::move(all);
  return o;
}

}  // namespace quenfar
