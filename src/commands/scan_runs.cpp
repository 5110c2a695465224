/*
 * Runs the searches of a search command and keeps what they give in its Result. BeginResult clears
 * the runs and copies the range, style and folders from the request. RunListedScan, reached
 * through RunLongitudeScan or RunScan, builds the inputs, runs the scan, and then either marks the
 * result cancelled or appends the run and returns a listing of it by index. The file writers then
 * read out.runs. When the library failed in the range and no run found an event, they leave the
 * files as they were and add a warning, except WriteDataFilesAnyway.
 */
#include "commands/scan_runs.h"

#include <utility>

#include "astro/positions.h"
#include "commands/search_request.h"
#include "output/aspect_listing.h"
#include "output/data_output.h"
#include "output/single_body_listing.h"

namespace quenfar {
namespace {

// Keeps a finished run: its events become the last run, its notes name the
// bodies it left out, and its natal positions are the result's.
void KeepRun(const Request& r, SearchRun&& run, const SearchInputs& in, Result& out) {
  // A body the library failed for on a file that is there was checked at
  // the start of the range; one it stopped giving later says from when.
  for (const auto& [body, reason] : run.notes)
    out.unavailableBodies.insert(
        {body, reason.rfind(kLibraryFailureNote, 0) == 0
                   ? reason + " (from the start of the range, " + r.startText + ")"
                   : reason});
  // A body that stopped part-way is named by the first member of its key, and PartWayReason turns
  // the key's second member and the Julian day into the text that says from when.
  for (const auto& [note, jd] : run.failedFrom)
    out.unavailableBodies.insert({note.first, PartWayReason(r.dates, r.zone, note.second, jd)});
  // The natal positions are taken into the result only from a pass that read the natal moment;
  // other passes leave the earlier ones.
  if (run.pass.natal) {
    out.natalLongitudes = in.natalLongitudes;
    out.natalSpeeds = in.natalSpeeds;
    out.natalDeclinations = in.natalDeclinations;
    out.natalLongitudesKept = out.natalDeclinationsKept = true;
  }
  // The pass is moved last, after its notes have been read; RunListedScan relies on it being the
  // newest element of out.runs.
  out.runs.push_back(std::move(run.pass));
}

// The file a failed library left as it was, said in the words of a file error.
std::string KeptAsItWas(const Request& r, const char* folder, const std::string& name) {
  // The path is joined with "/" from the output folder, the subfolder and the file name.
  return "The file " + r.outputFolder + "/" + folder + "/" + name +
         " was left as it was: the ephemeris library failed and nothing was found to write.";
}

// Every status is kept, and each failed one adds its error to the warnings on a line of its own.
void Keep(Result& out, const FileStatus& status) {
  out.files.push_back(status);
  if (!status.ok()) out.warnings += status.error + "\n";
}

}  // namespace

// Without a suffix the caption is not touched, so the one already in out stays; clearing the runs
// makes the first run of this command index 0.
void BeginResult(Result& out, const Request& r, CalcMode calcMode, int resultsBox, const char* captionSuffix) {
  out.searched = true;
  out.calcMode = calcMode;
  out.resultsBox = resultsBox;
  if (captionSuffix) out.caption = "v" + r.versionText + captionSuffix;
  out.runs.clear();
  out.startDateText = r.startText;
  out.endDateText = r.endText;
  out.startJd = r.startDay;
  out.endJd = r.endDay;
  out.style = ListingStyleOf(r);
  out.ephemeris = r.ephemeris;
  out.outputFolder = r.outputFolder;
}

std::optional<ShownListing> RunListedScan(const Request& r, const RunControl& control, const SearchStep& step,
                                          const SearchFunction& scan, ListingWriter listing, Result& out) {
  // The natal fields are set before the scan, so they stay set even when the scan is cancelled.
  if (step.withNatal) {
    out.natalRead = true;
    out.natalDateText = r.natalText;
    out.natalHours = r.natalHours;
    out.natalJd = r.natalJd;
  }
  const SearchInputs in = SearchInputsOf(r, step.calcMode, step.pairMode);
  SearchRun run = scan(in, control);
  // A cancelled scan adds nothing, but runs kept earlier in the command stay in out.
  if (run.cancelled) {
    out.cancelled = true;
    return std::nullopt;
  }
  KeepRun(r, std::move(run), in, out);
  // This is the index of the run just appended: with two runs kept before, it is 2.
  return ShownListing::OfRun(out.runs.size() - 1, listing, ListingStyleOf(r));
}

std::optional<ShownListing> RunLongitudeScan(const Request& r, const RunControl& control, const SearchStep& step,
                                             const LongitudeScanOptions& options, Result& out) {
  // The lambda gives Start_Calcs, which also takes the options, the shape of a SearchFunction.
  return RunListedScan(
      r, control, step, [&options](const SearchInputs& in, const RunControl& c) { return Start_Calcs(in, options, c); },
      Display_Aspects, out);
}

std::optional<ShownListing> RunScan(const Request& r, const RunControl& control, const SearchStep& step,
                                    ScanFunction scan, bool singleBodyListing, Result& out) {
  // The casts give both arms of the conditional the one ListingWriter type.
  return RunListedScan(r, control, step, scan,
                       singleBodyListing ? static_cast<ListingWriter>(ListSingleBodyEvents)
                                         : static_cast<ListingWriter>(Display_Aspects),
                       out);
}

// This is true only when the library failed and every run is empty, including when there are no
// runs at all.
bool KeepFilesAfterLibraryFailure(const Result& out) {
  if (!LibraryFailedInRange(out.unavailableBodies)) return false;
  for (const EventPass& pass : out.runs)
    if (!pass.events.empty()) return false;
  return true;
}

void WriteEventTableFile(const Request& r, const RunControl& control, Result& out) {
  if (!r.writeEventTable || !r.writeDataFiles) return;
  const std::string name = "planet_ingress_2_" + DateStamp(r) + ".txt";
  if (KeepFilesAfterLibraryFailure(out)) {
    out.warnings += KeptAsItWas(r, "write_to_file", name) + "\n";
    return;
  }
  // With no run kept, an empty pass is written instead of the last run.
  static const EventPass kNone;
  Keep(out, Print_data_to_file_2(out.runs.empty() ? kNone : out.runs.back(), DataFileSetupOf(r, control.threads), name));
}

// A writer without captions is wrapped so that both kinds share one signature; the captions it is
// passed are dropped.
DataFile::DataFile(RunsFileWriter writer, const char* filePrefix)
    : write([writer](const std::vector<EventPass>& runs, const DataFileSetup& setup, const EventCaptions&,
                     const std::string& fileName) { return writer(runs, setup, fileName); }),
      prefix(filePrefix) {}

DataFile::DataFile(NamedFileWriter writer, const char* filePrefix) : write(writer), prefix(filePrefix) {}

void WriteDataFilesAnyway(const Request& r, const RunControl& control, Result& out,
                          std::initializer_list<DataFile> files) {
  if (!r.writeDataFiles) return;
  const ListingStyle style = ListingStyleOf(r);
  for (const DataFile& f : files)
    Keep(out, f.write(out.runs, DataFileSetupOf(r, control.threads), style.captions(), f.prefix + DateStamp(r) + ".txt"));
}

void WriteDataFiles(const Request& r, const RunControl& control, Result& out, std::initializer_list<DataFile> files) {
  if (!r.writeDataFiles) return;
  for (const DataFile& f : files) {
    // Each file is either skipped with a warning naming its path or written alone through
    // WriteDataFilesAnyway.
    if (KeepFilesAfterLibraryFailure(out)) {
      out.warnings += KeptAsItWas(r, "data_output", f.prefix + DateStamp(r) + ".txt") + "\n";
      continue;
    }
    WriteDataFilesAnyway(r, control, out, {f});
  }
}

}  // namespace quenfar
