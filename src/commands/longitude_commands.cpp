#include "commands/longitude_commands.h"

#include <array>

#include "base/number_text.h"
#include "commands/scan_runs.h"
#include "output/data_output.h"
#include "output/named_layouts.h"
#include "search/longitude/longitude_scan.h"

namespace quenfar {
namespace {

constexpr const char* kAspectarianCaption = " - Longitude Aspectarian";

// The aspect commands: a transit-to-transit run, then, with "Do transit to
// natal too", a transit-to-natal run whose data rows follow the first's.
// With titled listings the box shows each run under its heading. Nothing
// when cancelled.
std::optional<ShownListing> RunAspectPasses(const Request& r, const RunControl& control, CalcMode calcMode,
                                            bool titled, const char* caption, Result& out) {
  BeginResult(out, r, calcMode, 1, caption);
  out.focusResults = 1;
  const SearchStep step{calcMode, 1, true};
  const auto transit = RunLongitudeScan(r, control, step, LongitudeScanOptions{}, out);
  if (!transit) return std::nullopt;
  if (titled) out.runs.back().heading = "Transit to Transit Aspects";
  const ShownListing first = (titled ? "Transit to Transit Aspects" + r.lineEnd : "") + *transit + r.lineEnd;
  if (r.natalToo == 0) return titled ? first : *transit;
  Request toNatal = r;
  toNatal.transitToTransit = false;
  toNatal.ignoreDups = 0;
  const auto natal = RunLongitudeScan(toNatal, control, step, LongitudeScanOptions{}, out);
  if (!natal) return std::nullopt;  // the second run's data rows follow the first run's
  if (titled) out.runs.back().heading = "Transit to Natal Aspects";
  return first + (titled ? "Transit to Natal Aspects" + r.lineEnd : "") + *natal + r.lineEnd;
}

// The searches against a degree (the ingresses, a zodiac degree), listed in
// the fixed-degree box, with the event table and the data file after them.
Result RunDegreeCommand(const Request& r, const RunControl& control, CalcMode calcMode, const char* caption,
                        const DataFile& file) {
  Result out;
  BeginResult(out, r, calcMode, 0, caption);
  const auto listing = RunLongitudeScan(r, control, {calcMode, 0, true}, LongitudeScanOptions{}, out);
  if (!listing) return out;
  out.listing = *listing;
  WriteEventTableFile(r, control, out);
  WriteDataFiles(r, control, out, {file});
  return out;
}

}  // namespace

void ForIngresses(Request& r) {
  r.aspectSlots.fill(0);
  for (int16_t k = 0; k <= kCustomSlot; ++k) {
    const float angle = static_cast<float>(Val(r.slotCaptions[static_cast<size_t>(k)]));
    if (ToInt16HalfEven(angle) % 30 == 0) r.aspectSlots[static_cast<size_t>(k)] = 1;
  }
  r.zodiacDegreeText = "0";
  r.zodiacDegree = 0;
}

std::optional<ShownListing> SearchLongitudeAspectarian(const Request& r, const RunControl& control, Result& out) {
  return RunAspectPasses(r, control, CalcMode::kAspects, true, kAspectarianCaption, out);
}

void WriteLongitudeAspectarianFiles(const Request& r, const RunControl& control, Result& out) {
  WriteEventTableFile(r, control, out);
  WriteDataFiles(r, control, out,
                 {{WriteDataOutput, "longitude_aspects_"},
                  {WriteAspectDataQK, "QK_aspects_"},
                  {WriteAspectDataQK2, "QK_aspects_2_"},
                  {WriteAspectDataQK3, "QK_aspects_3_"}});
}

Result cmdAspectarian_Click(const Request& r, const RunControl& control) {
  Result out;
  const auto listing = SearchLongitudeAspectarian(r, control, out);
  if (!listing) return out;
  out.listing = *listing;
  WriteLongitudeAspectarianFiles(r, control, out);
  return out;
}

Result cmdAspectarian_start_and_end_Click(const Request& r, const RunControl& control) {
  Result out;
  const auto listing =
      RunAspectPasses(r, control, CalcMode::kInfluence, false, " - Longitude Aspectarian with Influences", out);
  if (!listing) return out;
  out.listing = *listing;
  WriteEventTableFile(r, control, out);
  WriteDataFiles(r, control, out, {{WriteDataOutput, "longitude_aspects_"}});
  return out;
}

Result cmdCalcAspects_QK_Click(const Request& r, const RunControl& control) {
  Result out;
  const auto listing = RunAspectPasses(r, control, CalcMode::kAspects, false, " - Longitude Aspectarian for QK", out);
  if (!listing) return out;
  out.listing = *listing;
  WriteEventTableFile(r, control, out);
  WriteDataFiles(r, control, out, {{WriteAspectDataQK, "QK_aspects_"}});
  return out;
}

Result cmdLongitudeIngresses_Click(const Request& r, const RunControl& control) {
  return RunDegreeCommand(r, control, CalcMode::kIngresses, " - Longitude Ingresses", {WriteDataOutput, "planet_ingress_"});
}

Result cmdCalcIngresses_ZV_Click(const Request& r, const RunControl& control) {
  return RunDegreeCommand(r, control, CalcMode::kIngresses, " - Longitude Ingresses for ZV",
                          {WriteIngressDataZV, "ingress_ZV_"});
}

Result cmdCalculate_T_to_Point_Click(const Request& r, const RunControl& control) {
  // The degree is any number, taken modulo 360 (checked with the request).
  return RunDegreeCommand(r, control, CalcMode::kZodiacDegree, " - Transit to a Zodiac Degree",
                          {WriteDataOutput, "planet_ingress_"});
}

Result cmdCalcAspects_ZV_Click(const Request& r, const RunControl& control) {
  Result out;
  BeginResult(out, r, CalcMode::kAspects, 1, " - Longitude Aspectarian for ZV");
  out.focusResults = 1;
  LongitudeScanOptions zv;
  zv.eclipseFilter = true;
  const auto listing = RunLongitudeScan(r, control, {CalcMode::kAspects, 1, true}, zv, out);
  if (!listing) return out;  // Start_Calcs_ZV: no event-table file
  out.listing = *listing;
  WriteDataFiles(r, control, out, {{WriteAspectDataZV, "aspects_ZV_"}});
  return out;
}

}  // namespace quenfar
