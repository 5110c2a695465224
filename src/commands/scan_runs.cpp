#include "commands/search_request.h"
#include "app/form_readers.h"
#include "commands/scan_runs.h"

#include <utility>

#include "astro/aspect_catalogue.h"
#include "app/positions.h"
#include "astro/time_conversions.h"
#include "output/aspect_listing.h"
#include "output/data_output.h"
#include "commands/natal_reports.h"
#include "output/single_body_listing.h"

namespace quenfar {
namespace {

std::string& ResultsBox(Quenfar& q) { return q.txtResults[q.pairMode == 0 ? 0 : 1]; }

// Keeps a finished run: its events become the last run, its notes name the
// bodies it left out, and its natal positions stay in the state record.
EventPass& KeepRun(Quenfar& q, SearchRun&& run, const SearchInputs& in) {
  // A body the library failed for on a file that is there was checked at
  // the start of the range; one it stopped giving later says from when.
  for (const auto& [body, reason] : run.notes)
    q.unavailableBodies.insert(
        {body, reason.rfind(kLibraryFailureNote, 0) == 0
                   ? reason + " (from the start of the range, " + q.startDateText + ")"
                   : reason});
  for (const auto& [note, jd] : run.failedFrom) q.unavailableBodies.insert({note.first, PartWayReason(q, note.second, jd)});
  if (run.pass.natal) {
    q.natalLongitudes = in.natalLongitudes;
    q.natalSpeeds = in.natalSpeeds;
    q.natalDeclinations = in.natalDeclinations;
  }
  q.passes.push_back(std::move(run.pass));
  return q.passes.back();
}

}  // namespace

void ResetDataOutput(Quenfar& q) { q.passes.clear(); }

void BeginRun(Quenfar& q, bool withNatal) {
  q.startDateText = q.txtStartdate;
  q.endDateText = q.txtEndDate;
  if (withNatal) PrepareNatalMoment(q);
  if (const auto d = ParseDateText(q.dateStyle(), q.startDateText)) q.startJd = GetJulianDay(*d);
  if (const auto d = ParseDateText(q.dateStyle(), q.endDateText)) q.endJd = GetJulianDay(*d);
  ResultsBox(q).clear();
}

bool RunLongitudeScan(Quenfar& q, const LongitudeScanOptions& options, CommandOutcome& o) {
  SyncCustomAspectCaption(q);
  BeginRun(q, true);
  const SearchInputs in = ReadSearchInputs(q);
  SearchRun run = Start_Calcs(in, options, q.run);
  if (run.cancelled) {
    o.cancelled = true;
    return false;
  }
  const EventPass& pass = KeepRun(q, std::move(run), in);
  ResultsBox(q) = Display_Aspects(ListingStyleOf(q), pass);
  return true;
}

bool KeepFilesAfterLibraryFailure(const Quenfar& q) {
  if (!LibraryFailedInRange(q)) return false;
  for (const EventPass& pass : q.passes)
    if (!pass.events.empty()) return false;
  return true;
}

namespace {

// The file a failed library left as it was, said in the words of a file error.
std::string KeptAsItWas(const Quenfar& q, const char* folder, const std::string& name) {
  return "The file " + q.outputFolder + "/" + folder + "/" + name +
         " was left as it was: the ephemeris library failed and nothing was found to write.";
}

}  // namespace

void WriteEventTableFile(Quenfar& q, CommandOutcome& o) {
  if (q.chkWriteToFile == 0) return;
  if (KeepFilesAfterLibraryFailure(q)) {
    o.warnings += KeptAsItWas(q, "write_to_file", "planet_ingress_2_" + DateStamp(q) + ".txt") + "\n";
    return;
  }
  const std::string error = Print_data_to_file_2(q, "Planet Ingresses 2", "planet_ingress_2_" + DateStamp(q) + ".txt");
  if (!error.empty()) o.warnings += error + "\n";
}

void WriteDataFiles(Quenfar& q, CommandOutcome& o, std::initializer_list<DataFile> files) {
  for (const DataFile& f : files) {
    if (KeepFilesAfterLibraryFailure(q)) {
      o.warnings += KeptAsItWas(q, "data_output", f.prefix + DateStamp(q) + ".txt") + "\n";
      continue;
    }
    const std::string error = f.writer(q, f.title, f.prefix + DateStamp(q) + ".txt");
    if (!error.empty()) o.warnings += error + "\n";
  }
}

bool RunScan(Quenfar& q, ScanFunction scan, bool withNatal, bool singleBodyListing, CommandOutcome& o) {
  return RunListedScan(q, scan, withNatal, singleBodyListing ? ListSingleBodyEvents : Display_Aspects, o);
}

bool RunListedScan(Quenfar& q, const SearchFunction& scan, bool withNatal, ListingFunction listing,
                   CommandOutcome& o) {
  BeginRun(q, withNatal);
  const SearchInputs in = ReadSearchInputs(q);
  SearchRun run = scan(in, q.run);
  if (run.cancelled) {
    o.cancelled = true;
    return false;
  }
  const EventPass& pass = KeepRun(q, std::move(run), in);
  ResultsBox(q) = listing(ListingStyleOf(q), pass);
  return true;
}

}  // namespace quenfar
