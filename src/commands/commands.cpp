/*
 * Holds the two tables of commands the front ends offer, finds a command by its command-line name,
 * and runs it. Run copies the request, lets the command's adjust hook change the copy, and calls
 * the command on it. It then fills in what every result carries: the request as given, the note on
 * ephemeris files the library replaced with its analytical ephemeris, whether the library failed,
 * whether a data file failed, and the warning on bodies it could not compute. The gateway's record
 * of fallbacks is shared state: Run empties it before the command and collects it after, so the
 * notice covers this run alone.
 */
#include "commands/commands.h"

#include <exception>
#include <optional>

#include "astro/positions.h"
#include "astro/swe_gateway.h"
#include "astro/time_conversions.h"
#include "commands/natal_reports.h"
#include "commands/declination_commands.h"
#include "commands/direction_commands.h"
#include "commands/longitude_commands.h"
#include "commands/more_search_commands.h"

namespace quenfar {

// The adjust hook of most searches: it marks the copy of the request as transit to transit and
// sets ignoreDups to 1. Only the copy Run hands to the command changes, not the request kept in
// the result.
void ForTransitToTransit(Request& r) {
  r.transitToTransit = true;
  r.ignoreDups = 1;
}

// A natal report is known by its run function alone; the names in the table are not compared.
bool IsNatalReport(const CommandInfo& command) {
  return command.run == NatalLongitudeCommand || command.run == NatalDeclLatCommand;
}

// Built once on the first call and kept for the program's life, so the pointers FindCommand
// returns stay valid. Each entry gives the command-line name, the form's control name, the
// caption, a short description and the run function. Searches add the needs NothingToSearchFor
// checks before a run, a transit-to-transit rule and the adjust hook. Entries that leave out
// trailing fields take their defaults.
const std::vector<CommandInfo>& Commands() {
  static const std::vector<CommandInfo> kCommands = {
      {"natal-longitude", "mnuNatalPlanetPositionsLongitude", "Natal planet positions - longitude",
       "natal longitudes of every body (F11)", NatalLongitudeCommand},
      {"natal-decl", "mnuNatalPlanetPositionsDecl_Lat", "Natal planet positions - decl/lat",
       "natal declinations or latitudes of every body (F12)", NatalDeclLatCommand},
      {"aspectarian", "cmdAspectarian", "1 - Calc longitude aspectarian",
       "longitude aspects between the P1 and P2 bodies (button 1)", cmdAspectarian_Click,
       {true, true, true, SlotNeed::kLongitude}, TransitToTransit::kNatalToo, ForTransitToTransit},
      {"ingresses", "cmdLongitudeIngresses", "2 - Calc longitude ingresses",
       "sign ingresses of the P1 bodies (button 2)", cmdLongitudeIngresses_Click,
       {true, true}, TransitToTransit::kAsTicked, ForIngresses},
      {"direction-change", "cmdChangeDirection", "3 - Calc longitude dir. change",
       "stations of the P1 bodies (button 3)", cmdChangeDirection_Click,
       {true, false, false, SlotNeed::kNone, true}, TransitToTransit::kAsTicked, ForTransitToTransit},
      {"declination-aspects", "cmdAspectarian_Declination", "4 - Calc declination aspectarian",
       "parallels and contra-parallels (button 4)", cmdAspectarian_Declination_Click,
       {true, true, true, SlotNeed::kDeclination}, TransitToTransit::kNatalToo, ForTransitToTransit},
      {"declination-zero-cross", "cmdDecl_Zero_Cross", "5- Calc declination zero cross",
       "declination zero crossings of the P1 bodies (button 5)", cmdDecl_Zero_Cross_Click,
       {true}, TransitToTransit::kAsTicked, ForTransitToTransit},
      {"max-declination", "cmdMaxDecl", "6 - Calc max declination",
       "declination extremes of the P1 bodies (button 6)", cmdMaxDecl_Click,
       {true}, TransitToTransit::kAsTicked, ForTransitToTransit},
      {"declination-30", "cmdDecl_30", "7 - 30 - current Decl (mirror)",
       "declinations on opposite sides adding up to 30 degrees (button 7)", cmdDecl_30_Click,
       {true, true, true}, TransitToTransit::kOnly, ForTransitToTransit},
      {"buttons-1-and-4", "cmd_buttons_1_and_4", "Buttons #1 and #4 together",
       "longitude aspectarian, then declination aspectarian", cmd_buttons_1_and_4_Click,
       {true, true, true, SlotNeed::kEither}, TransitToTransit::kNatalToo, ForTransitToTransit},
      {"influence", "cmdAspectarian_start_and_end",
       "8 - Calc longitude aspectarian with start and end date influences",
       "longitude aspects with the start and end of their orbs (button 8)", cmdAspectarian_start_and_end_Click,
       {true, true, true, SlotNeed::kLongitude}, TransitToTransit::kNatalToo, ForTransitToTransit},
      {"zodiac-degree", "cmdCalculate_T_to_Point", "Calculate transit to a Zodiac degree (longitude only)",
       "transits of the P1 bodies to the zodiac degree", cmdCalculate_T_to_Point_Click,
       {true, true, false, SlotNeed::kLongitude, false, true}},
      {"aspects-zv", "cmdCalcAspects_ZV", "1 - Calc aspects - ZV",
       "longitude aspects for ZV, with the eclipse filter", cmdCalcAspects_ZV_Click,
       {true, true, true, SlotNeed::kLongitude}, TransitToTransit::kOnly, ForTransitToTransit},
      {"declinations-zv", "cmdCalcDeclinations_ZV", "2 - Calc declinations - ZV",
       "parallels and contra-parallels for ZV", cmdCalcDeclinations_ZV_Click,
       {true, true, true, SlotNeed::kDeclination}, TransitToTransit::kOnly, ForTransitToTransit},
      {"ingresses-zv", "cmdCalcIngresses_ZV", "3 - Calc ingresses - ZV",
       "sign ingresses for ZV", cmdCalcIngresses_ZV_Click,
       {true, true}, TransitToTransit::kAsTicked, ForIngresses},
      {"stations-zv", "cmdCalcStations_ZV", "4 - Calc stations - ZV",
       "stations for ZV", cmdCalcStations_ZV_Click,
       {true, false, false, SlotNeed::kNone, true}, TransitToTransit::kAsTicked, ForTransitToTransit},
      {"aspects-qk", "cmdCalcAspects_QK", "1 - Calc aspects - QK",
       "longitude aspects for QK", cmdCalcAspects_QK_Click,
       {true, true, true, SlotNeed::kLongitude}, TransitToTransit::kNatalToo, ForTransitToTransit},
      {"stations-qk", "cmdCalcStations", "2 - Calc stations - QK",
       "stations for QK", cmdCalcStations_Click,
       {true, false, false, SlotNeed::kNone, true}, TransitToTransit::kAsTicked, ForTransitToTransit},
  };
  return kCommands;
}

// Its entries give only names, caption, description and run function, so their needs, rule and
// hook are the defaults of CommandInfo.
const std::vector<CommandInfo>& MoreSearchCommands() {
  static const std::vector<CommandInfo> kCommands = {
      {"out-of-bounds", "mnuOutOfBounds", "Out of bounds",
       "when the P1 bodies' declinations pass beyond the obliquity and back", cmdOutOfBounds_Click},
      {"lunations", "mnuLunations", "Lunations", "new moons, quarters and full moons", cmdLunations_Click},
      {"eclipses", "mnuEclipses", "Eclipses", "solar and lunar eclipses at their maximum", cmdEclipses_Click},
      {"void-of-course", "mnuVoidOfCourse", "Void-of-course Moon",
       "the Moon from its last major aspect to the P2 bodies in a sign to its next ingress",
       cmdVoidOfCourse_Click},
      {"midpoints", "mnuMidpoints", "Midpoints...",
       "aspects of the P1 bodies to the midpoints of the pairs of --pairs A/B,C/D", cmdMidpoints_Click},
  };
  return kCommands;
}

// Joins the names in the set's sorted order with ", ". With {"x", "y"} it reads "could not open
// the files x, y". An empty set gives "", which leaves Run's ephemerisNotice empty.
std::string FallbackNotice(const std::set<std::string>& files) {
  if (files.empty()) return std::string();
  std::string names;
  for (const std::string& f : files) names += (names.empty() ? "" : ", ") + f;
  return "The ephemeris library could not open " + std::string(files.size() == 1 ? "the file " : "the files ") +
         names +
         " (in " + EphemerisFoldersWording(swe::EphePathInUse()) + ") and took its built-in analytical "
         "ephemeris instead: the times found may be a second or two off.";
}

// Looks in the main table first, then the more-search table, and returns the first match; nullptr
// when the name is in neither.
const CommandInfo* FindCommand(std::string_view cliName) {
  for (const auto* table : {&Commands(), &MoreSearchCommands()})
    for (const auto& c : *table)
      if (cliName == c.cliName) return &c;
  return nullptr;
}

Result Run(const CommandInfo& command, const Request& request, const RunControl& control) {
  // The set this returns is dropped; the call only empties the record before the command starts.
  swe::TakeFallbacks();  // those of earlier work are not this command's
  // adjust works on a copy, so that out.request below keeps the request as the user gave it.
  Request adjusted = request;
  if (command.adjust) command.adjust(adjusted);
  Result out;
  // The events of a long run wait in a temporary file; where it cannot be
  // read back (an input/output error of its disk) the command fails with
  // the cause, its data files left as they were.
  try {
    out = command.run(adjusted, control);
    // When the request asks for the listing as text, the listing, formatted over the kept runs,
    // replaces the command's text. An empty listing or a cancelled run leaves the text as the
    // command set it.
    if (request.listingText && !out.listing.empty() && !out.cancelled) out.text = out.listing.Text(out.runs);
  } catch (const std::exception& e) {
    // A standard exception from the command, such as a failed read-back of the temporary events
    // file, discards everything it found: runs, files and listing are replaced by a bare failure
    // with filesFailed set.
    Result failed;
    failed.ok = false;
    failed.error = std::string("The search could not be finished: ") + e.what() + ".";
    failed.filesFailed = true;
    out = std::move(failed);
  }
  // Set on both paths, so a failed run still counts as one that ran on a request.
  out.ran = true;
  out.request = std::make_shared<const Request>(request);
  // Collected after the command, so the set holds only the files this run fell back from.
  out.ephemerisNotice = FallbackNotice(swe::TakeFallbacks());
  out.libraryFailed = LibraryFailedInRange(out.unavailableBodies);
  // Any file whose status is not ok marks the whole result. filesFailed is never cleared here, so
  // a true set by the command or by the catch stays.
  for (const FileStatus& f : out.files)
    if (!f.ok()) out.filesFailed = true;
  // Captions come from the adjusted request's P1 set. The note is appended to the warnings with no
  // separator.
  const std::string note = UnavailableBodiesMessage(out.unavailableBodies, adjusted.p1.captions);
  if (!note.empty()) out.warnings += note;
  return out;
}

}  // namespace quenfar
