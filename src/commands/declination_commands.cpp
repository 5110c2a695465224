#include "commands/declination_commands.h"

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "commands/command_dates.h"
#include "commands/scan_runs.h"
#include "output/data_output.h"
#include "output/named_layouts.h"
#include "search/declination/declination_scan.h"
#include "search/declination/mirror_scan.h"
#include "search/declination/zero_cross_and_extremes.h"
#include "commands/longitude_commands.h"

namespace quenfar {
namespace {

// "Transit to transit planets" (index 1) or "Transit to natal planets" (0).
void SelectTransitMode(Quenfar& q, int index) {
  q.optNatal_Transit_Progressed = {index == 0, index == 1};
}

// Steps 1 to 4 of every declination command: mode, caption, a fresh
// data-output array, transit to transit with "Ignore duplicates".
void PrepareDeclinationCommand(Quenfar& q, int16_t calcMode, const char* captionSuffix) {
  q.calcMode = calcMode;
  q.caption = "v" + q.versionText + captionSuffix;
  ResetDataOutput(q);
  q.pairMode = 1;
  SelectTransitMode(q, 1);
  q.chkIgnoreDups = 1;
}

// Steps 6 and 7: focus on the results box, then the data file named by the
// prefix and the date range.
CommandOutcome FinishDeclinationCommand(Quenfar& q, const std::string& prefix,
                                        std::string (*writer)(Quenfar&, const std::string&, const std::string&),
                                        const char* title, CommandOutcome o) {
  if (o.cancelled) return o;
  q.focusResults = 1;
  o.warnings += writer(q, title, prefix + DateStamp(q) + ".txt");
  o.text = q.txtResults[1];
  return o;
}

CommandOutcome DateFailure(const std::string& message) {
  CommandOutcome o;
  o.ok = false;
  o.error = message;
  return o;
}

void AppendWarnings(std::string& into, const std::string& more) {
  if (more.empty()) return;
  if (!into.empty() && into.back() != '\n') into += "\n";
  into += more;
}

}  // namespace

CommandOutcome cmdAspectarian_Declination_Click(Quenfar& q) {
  if (const std::string bad = CheckCommandDates(q, true); !bad.empty()) return DateFailure(bad);
  PrepareDeclinationCommand(q, 4, " - Declination Aspectarian");
  CommandOutcome o;
  if (!RunScan(q, Start_Calcs_Declination, true, false, o)) return o;
  q.passes.back().heading = "Transit to Transit Aspects";
  const std::string text = "Transit to Transit Aspects" + q.txtResults[1] + q.lineEnd;
  if (q.chkDoTransitTONatalToo == 1) {
    SelectTransitMode(q, 0);
    q.chkIgnoreDups = 0;
    // The second pass's rows follow the first pass's.
    if (!RunScan(q, Start_Calcs_Declination, true, false, o)) return o;
    q.passes.back().heading = "Transit to Natal Aspects";
    q.txtResults[1] = text + "Transit to Natal Aspects" + q.txtResults[1] + q.lineEnd;
  } else {
    q.txtResults[1] = text;
  }
  SelectTransitMode(q, 1);
  q.chkIgnoreDups = 1;
  return FinishDeclinationCommand(q, "declination_aspects_", WriteDataOutput, "Declination Aspectarian", o);
}

CommandOutcome cmdCalcDeclinations_ZV_Click(Quenfar& q) {
  if (const std::string bad = CheckCommandDates(q, true); !bad.empty()) return DateFailure(bad);
  PrepareDeclinationCommand(q, 4, " - Declination Aspectarian for ZV");
  CommandOutcome o;
  RunScan(q, Start_Calcs_Declination_ZV, true, false, o);
  return FinishDeclinationCommand(q, "declination_aspects_ZV_", WriteAspectDataZV, "Declination Aspectarian - ZV",
                                  o);
}

namespace {
// The single-body scans sync the custom slot's caption with its box first.
void SyncCustomCaption(Quenfar& q) { q.chkAspectsCaption[kCustomSlot] = q.txtUserDefinedAngle; }
}  // namespace

CommandOutcome cmdDecl_Zero_Cross_Click(Quenfar& q) {
  if (const std::string bad = CheckCommandDates(q, false); !bad.empty()) return DateFailure(bad);
  PrepareDeclinationCommand(q, 5, " - Declination Zero Crossing");
  CommandOutcome o;
  SyncCustomCaption(q);
  RunScan(q, Start_Calcs_Decl_Zero_Cross, false, true, o);
  return FinishDeclinationCommand(q, "declination_zero_crossing_", WriteDataOutput, "Declination Zero Crossing", o);
}

CommandOutcome cmdMaxDecl_Click(Quenfar& q) {
  if (const std::string bad = CheckCommandDates(q, false); !bad.empty()) return DateFailure(bad);
  PrepareDeclinationCommand(q, 6, " - Max Declination");
  CommandOutcome o;
  SyncCustomCaption(q);
  RunScan(q, Start_Calcs_Max_Decl, false, true, o);
  const char* prefix = q.chkP1Planets_G_or_H == 1 ? "latitude_direction_change_" : "declination_direction_change_";
  return FinishDeclinationCommand(q, prefix, WriteDataOutput, "Max Declination", o);
}

CommandOutcome cmdDecl_30_Click(Quenfar& q) {
  if (const std::string bad = CheckCommandDates(q, true); !bad.empty()) return DateFailure(bad);
  PrepareDeclinationCommand(q, 7, " - Declination (30) Aspectarian");
  CommandOutcome o;
  RunScan(q, Start_Calcs_Declination_30, true, false, o);
  return FinishDeclinationCommand(q, "declination_30_aspects_", WriteDataOutput, "Declination (30) Aspectarian",
                                  o);
}

CommandOutcome cmd_buttons_1_and_4_Click(Quenfar& q) {
  if (const std::string bad = CheckCommandDates(q, true); !bad.empty()) return DateFailure(bad);
  CommandOutcome longitude = cmdAspectarian_Click(q);
  if (!longitude.ok || longitude.cancelled) return longitude;
  const std::string kept = q.txtResults[1];
  std::vector<EventPass> longitudePasses = std::move(q.passes);
  CommandOutcome declination = cmdAspectarian_Declination_Click(q);
  if (!declination.ok || declination.cancelled) return declination;
  q.txtResults[1] = kept + q.txtResults[1];
  // Every run of both buttons stays for a look at them; the files are written.
  longitudePasses.insert(longitudePasses.end(), std::make_move_iterator(q.passes.begin()),
                         std::make_move_iterator(q.passes.end()));
  q.passes = std::move(longitudePasses);
  CommandOutcome o;
  o.warnings = longitude.warnings;
  AppendWarnings(o.warnings, declination.warnings);
  o.text = q.txtResults[1];
  return o;
}

}  // namespace quenfar
