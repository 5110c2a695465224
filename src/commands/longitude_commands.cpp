#include "commands/longitude_commands.h"

#include <array>

#include "app/settings_files.h"
#include "base/number_text.h"
#include "commands/command_dates.h"
#include "commands/scan_runs.h"
#include "output/data_output.h"
#include "output/named_layouts.h"
#include "search/longitude/longitude_scan.h"

namespace quenfar {
namespace {

CommandOutcome DatesRefused(const Quenfar& q) {
  CommandOutcome o;
  o.error = CheckCommandDates(q, true);
  o.ok = o.error.empty();
  return o;
}

void SetAspectariumCaption(Quenfar& q, const char* suffix) { q.caption = "v" + q.versionText + suffix; }

// The plain longitude scan (Start_Calcs).
bool LongitudeRun(Quenfar& q, CommandOutcome& o) { return RunLongitudeScan(q, LongitudeScanOptions{}, o); }

// The aspect commands: a transit-to-transit run, then, with "Do transit to
// natal too", a transit-to-natal run whose data rows follow the first's.
// With titled listings the box shows each run under its heading. False when cancelled.
bool RunAspectPasses(Quenfar& q, CalcMode calcMode, bool titled, CommandOutcome& o) {
  q.calcMode = calcMode;
  SetAspectariumCaption(q, " - Longitude Aspectarian");
  ResetDataOutput(q);
  q.pairMode = 1;
  SelectTransitOption(q, 1);
  if (!LongitudeRun(q, o)) return false;
  if (titled) q.passes.back().heading = "Transit to Transit Aspects";
  const std::string first = (titled ? "Transit to Transit Aspects" : "") + q.txtResults[1] + q.lineEnd;
  if (q.chkDoTransitTONatalToo != 0) {
    SelectTransitOption(q, 0);
    q.chkIgnoreDups = 0;
    if (!LongitudeRun(q, o)) return false;  // the second run's data rows follow the first run's
    if (titled) q.passes.back().heading = "Transit to Natal Aspects";
    q.txtResults[1] = first + (titled ? "Transit to Natal Aspects" : "") + q.txtResults[1] + q.lineEnd;
  } else if (titled) {
    q.txtResults[1] = first;
  }
  SelectTransitOption(q, 1);
  SetAspectariumCaption(q, " - Longitude Aspectarian");
  q.focusResults = 1;
  return true;
}

// The ingress commands tick the slots whose angles are multiples of 30,
// search against 0 degrees, and put the user's ticks back afterwards.
CommandOutcome RunIngresses(Quenfar& q, FileWriter writer, const char* title, const char* prefix) {
  CommandOutcome o = DatesRefused(q);
  if (!o.ok) return o;
  q.calcMode = CalcMode::kIngresses;
  const std::array<CheckValue, kAspectCount> remembered = q.chkAspects;
  q.chkAspects.fill(0);
  for (int16_t k = 0; k <= kCustomSlot; ++k) {
    const float angle = static_cast<float>(Val(q.chkAspectsCaption[static_cast<size_t>(k)]));
    if (ToInt16HalfEven(angle) % 30 == 0) q.chkAspects[static_cast<size_t>(k)] = 1;
  }
  q.txtZodiacDegree = "0";
  ResetDataOutput(q);
  q.pairMode = 0;
  const bool done = LongitudeRun(q, o);
  q.chkAspects = remembered;
  if (!done) return o;
  WriteEventTableFile(q, o);
  WriteDataFiles(q, o, {{writer, title, prefix}});
  return o;
}

}  // namespace

bool SearchLongitudeAspectarian(Quenfar& q, CommandOutcome& o) { return RunAspectPasses(q, CalcMode::kAspects, true, o); }

void WriteLongitudeAspectarianFiles(Quenfar& q, CommandOutcome& o) {
  WriteEventTableFile(q, o);
  WriteDataFiles(q, o,
                 {{WriteDataOutput, "Longitude Aspectarian", "longitude_aspects_"},
                  {WriteAspectDataQK, "QK Aspectarian", "QK_aspects_"},
                  {WriteAspectDataQK2, "QK Aspectarian", "QK_aspects_2_"},
                  {WriteAspectDataQK3, "QK Aspectarian", "QK_aspects_3_"}});
}

CommandOutcome cmdAspectarian_Click(Quenfar& q) {
  CommandOutcome o = DatesRefused(q);
  if (!o.ok) return o;
  if (SearchLongitudeAspectarian(q, o)) WriteLongitudeAspectarianFiles(q, o);
  return o;
}

CommandOutcome cmdAspectarian_start_and_end_Click(Quenfar& q) {
  CommandOutcome o = DatesRefused(q);
  if (!o.ok) return o;
  if (!RunAspectPasses(q, CalcMode::kInfluence, false, o)) return o;
  WriteEventTableFile(q, o);
  WriteDataFiles(q, o, {{WriteDataOutput, "Longitude Aspectarian", "longitude_aspects_"}});
  return o;
}

CommandOutcome cmdCalcAspects_QK_Click(Quenfar& q) {
  CommandOutcome o = DatesRefused(q);
  if (!o.ok) return o;
  if (!RunAspectPasses(q, CalcMode::kAspects, false, o)) return o;
  WriteEventTableFile(q, o);
  WriteDataFiles(q, o, {{WriteAspectDataQK, "QK Aspectarian", "QK_aspects_"}});
  return o;
}

CommandOutcome cmdLongitudeIngresses_Click(Quenfar& q) {
  return RunIngresses(q, WriteDataOutput, "Planet Ingresses", "planet_ingress_");
}

CommandOutcome cmdCalcIngresses_ZV_Click(Quenfar& q) {
  return RunIngresses(q, WriteIngressDataZV, "Ingress - ZV", "ingress_ZV_");
}

CommandOutcome cmdCalculate_T_to_Point_Click(Quenfar& q) {
  CommandOutcome o = DatesRefused(q);
  if (!o.ok) return o;
  // Any other degree is taken modulo 360; one beyond a double has no value.
  if (const std::string tooLarge = NumberTooLarge("zodiac degree", q.txtZodiacDegree); !tooLarge.empty()) {
    o.ok = false;
    o.error = tooLarge + " Nothing was computed or written.";
    return o;
  }
  q.calcMode = CalcMode::kZodiacDegree;
  ResetDataOutput(q);
  q.pairMode = 0;
  if (!LongitudeRun(q, o)) return o;
  WriteEventTableFile(q, o);
  WriteDataFiles(q, o, {{WriteDataOutput, "Planet Ingresses", "planet_ingress_"}});
  return o;
}

CommandOutcome cmdCalcAspects_ZV_Click(Quenfar& q) {
  CommandOutcome o = DatesRefused(q);
  if (!o.ok) return o;
  q.calcMode = CalcMode::kAspects;
  SetAspectariumCaption(q, " - Longitude Aspectarian for ZV");
  ResetDataOutput(q);
  q.pairMode = 1;
  SelectTransitOption(q, 1);
  LongitudeScanOptions zv;
  zv.eclipseFilter = true;
  if (!RunLongitudeScan(q, zv, o)) return o;  // Start_Calcs_ZV: no event-table file
  SelectTransitOption(q, 1);
  SetAspectariumCaption(q, " - Longitude Aspectarian for ZV");
  q.focusResults = 1;
  WriteDataFiles(q, o, {{WriteAspectDataZV, "Aspects - ZV", "aspects_ZV_"}});
  return o;
}

}  // namespace quenfar
