#include "commands/declination_commands.h"

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "commands/longitude_commands.h"
#include "commands/scan_runs.h"
#include "output/data_output.h"
#include "output/named_layouts.h"
#include "search/declination/declination_scan.h"
#include "search/declination/mirror_scan.h"
#include "search/declination/zero_cross_and_extremes.h"

namespace quenfar {
namespace {

// The last steps of every declination command: focus on the results box,
// the listing, then the data file named by the prefix and the date range.
void FinishDeclinationCommand(const Request& r, const RunControl& control, const ShownListing& listing,
                              const DataFile& file, Result& out) {
  out.focusResults = 1;
  out.listing = listing;
  WriteDataFiles(r, control, out, {file});
}

const DataFile kDeclinationAspectsFile{WriteDataOutput, "declination_aspects_"};

// A declination command with one search: its mode, caption, scan and file.
Result RunDeclinationCommand(const Request& r, const RunControl& control, CalcMode calcMode, const char* caption,
                             ScanFunction scan, bool withNatal, bool singleBodyListing, const DataFile& file) {
  Result out;
  BeginResult(out, r, calcMode, 1, caption);
  const auto listing = RunScan(r, control, {calcMode, 1, withNatal}, scan, singleBodyListing, out);
  if (listing) FinishDeclinationCommand(r, control, *listing, file, out);
  return out;
}

// Button 4's searches: transit to transit, then with "Do transit to natal
// too" transit to natal, whose rows follow. The listing, or nothing when cancelled.
std::optional<ShownListing> SearchDeclinationAspectarian(const Request& r, const RunControl& control, Result& out) {
  BeginResult(out, r, CalcMode::kDeclinationAspects, 1, " - Declination Aspectarian");
  const SearchStep step{CalcMode::kDeclinationAspects, 1, true};
  const auto transit = RunScan(r, control, step, Start_Calcs_Declination, false, out);
  if (!transit) return std::nullopt;
  out.runs.back().heading = "Transit to Transit Aspects";
  const ShownListing text = "Transit to Transit Aspects" + r.lineEnd + *transit + r.lineEnd;
  if (r.natalToo != 1) return text;
  Request toNatal = r;
  toNatal.transitToTransit = false;
  toNatal.ignoreDups = 0;
  const auto natal = RunScan(toNatal, control, step, Start_Calcs_Declination, false, out);
  if (!natal) return std::nullopt;
  out.runs.back().heading = "Transit to Natal Aspects";
  return text + "Transit to Natal Aspects" + r.lineEnd + *natal + r.lineEnd;
}

}  // namespace

Result cmdAspectarian_Declination_Click(const Request& r, const RunControl& control) {
  Result out;
  if (const auto listing = SearchDeclinationAspectarian(r, control, out))
    FinishDeclinationCommand(r, control, *listing, kDeclinationAspectsFile, out);
  return out;
}

Result cmdCalcDeclinations_ZV_Click(const Request& r, const RunControl& control) {
  return RunDeclinationCommand(r, control, CalcMode::kDeclinationAspects, " - Declination Aspectarian for ZV",
                               Start_Calcs_Declination_ZV, true, false,
                               {WriteAspectDataZV, "declination_aspects_ZV_"});
}

Result cmdDecl_Zero_Cross_Click(const Request& r, const RunControl& control) {
  return RunDeclinationCommand(r, control, CalcMode::kZeroCross, " - Declination Zero Crossing",
                               Start_Calcs_Decl_Zero_Cross, false, true,
                               {WriteDataOutput, "declination_zero_crossing_"});
}

Result cmdMaxDecl_Click(const Request& r, const RunControl& control) {
  const char* prefix = r.p1.helio == 1 ? "latitude_direction_change_" : "declination_direction_change_";
  return RunDeclinationCommand(r, control, CalcMode::kExtremes, " - Max Declination", Start_Calcs_Max_Decl, false,
                               true, {WriteDataOutput, prefix});
}

Result cmdDecl_30_Click(const Request& r, const RunControl& control) {
  return RunDeclinationCommand(r, control, CalcMode::kDeclination30, " - Declination (30) Aspectarian",
                               Start_Calcs_Declination_30, true, false,
                               {WriteDataOutput, "declination_30_aspects_"});
}

Result cmd_buttons_1_and_4_Click(const Request& r, const RunControl& control) {
  Result out;
  // Both buttons search first; the files of both follow.
  const auto longitudeListing = SearchLongitudeAspectarian(r, control, out);
  if (!longitudeListing) return out;
  std::vector<EventPass> longitude = std::move(out.runs);
  const size_t longitudeRuns = longitude.size();
  const auto declinationListing = SearchDeclinationAspectarian(r, control, out);
  if (!declinationListing) return out;
  std::vector<EventPass> declination = std::move(out.runs);
  out.runs = std::move(longitude);
  WriteLongitudeAspectarianFiles(r, control, out);
  std::vector<EventPass> all = std::move(out.runs);
  out.runs = std::move(declination);
  FinishDeclinationCommand(r, control, *declinationListing, kDeclinationAspectsFile, out);
  // The declination runs follow the longitude runs.
  ShownListing declinationShown = *declinationListing;
  declinationShown.MoveRuns(longitudeRuns);
  out.listing = *longitudeListing + declinationShown;
  out.caption = "v" + r.versionText + " - Longitude and Declination Aspectarian";
  // Every run of both buttons stays for a look at them.
  all.insert(all.end(), std::make_move_iterator(out.runs.begin()), std::make_move_iterator(out.runs.end()));
  out.runs = std::move(all);
  return out;
}

}  // namespace quenfar
