// What every search command does around its searches: it begins its result,
// runs each search on the inputs its request gives, keeps the runs with the
// bodies they left out, lists them, and writes its data files. A cancelled
// search ends the command with nothing more kept or written.
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

#include "commands/command_result.h"
#include "commands/request.h"
#include "output/event_views.h"
#include "output/shown_listing.h"
#include "search/common/search_inputs.h"
#include "search/common/search_run.h"
#include "search/longitude/longitude_scan.h"

namespace quenfar {

// The result of a search command as it begins: its mode, the window caption
// it sets ("v" + version + suffix; none without a suffix), the results box
// its listing goes to, the range it reads and how its runs are named.
void BeginResult(Result& out, const Request& r, CalcMode calcMode, int resultsBox, const char* captionSuffix);

// How one search of a command runs: its mode, its pair mode (0: against the
// zodiac degree, 1: against the P2 set), and whether it reads the natal moment.
struct SearchStep {
  CalcMode calcMode = CalcMode::kNone;
  int16_t pairMode = 1;
  bool withNatal = false;
};

// A search of any kind with its listing: the run is kept in out and its
// listing returned (made into text when shown); nothing when cancelled
// (out.cancelled).
using SearchFunction = std::function<SearchRun(const SearchInputs& in, const RunControl& control)>;
std::optional<ShownListing> RunListedScan(const Request& r, const RunControl& control, const SearchStep& step,
                                          const SearchFunction& scan, ListingWriter listing, Result& out);

// The longitude scan (Start_Calcs, or Start_Calcs_ZV with the eclipse
// filter), listed with Display_Aspects.
std::optional<ShownListing> RunLongitudeScan(const Request& r, const RunControl& control, const SearchStep& step,
                                             const LongitudeScanOptions& options, Result& out);

// A declination or station scan; listed with Display_Aspects, or with the
// short single-body listing.
using ScanFunction = SearchRun (*)(const SearchInputs& in, const RunControl& control);
std::optional<ShownListing> RunScan(const Request& r, const RunControl& control, const SearchStep& step,
                                   ScanFunction scan, bool singleBodyListing, Result& out);

// Whether the library failed in the command so far (LibraryFailedInRange)
// and nothing was found: its files are then left as they were rather than
// replaced by empty ones.
bool KeepFilesAfterLibraryFailure(const Result& out);

// With "To file?" ticked, the event table of the last run goes to
// write_to_file/ as "planet_ingress_2_" and the date range.
void WriteEventTableFile(const Request& r, const RunControl& control, Result& out);

// A data file of the command's runs, named by its prefix and the date range;
// its status is kept in out.files, and a failure's message added to the warnings.
using RunsFileWriter = FileStatus (*)(const std::vector<EventPass>& runs, const DataFileSetup& setup,
                                      const std::string& fileName);
using NamedFileWriter = FileStatus (*)(const std::vector<EventPass>& runs, const DataFileSetup& setup,
                                       const EventCaptions& captions, const std::string& fileName);
struct DataFile {
  DataFile(RunsFileWriter writer, const char* prefix);
  DataFile(NamedFileWriter writer, const char* prefix);
  std::function<FileStatus(const std::vector<EventPass>&, const DataFileSetup&, const EventCaptions&,
                           const std::string&)>
      write;
  const char* prefix;
};
void WriteDataFiles(const Request& r, const RunControl& control, Result& out, std::initializer_list<DataFile> files);
// The same without the check for a failed library (the station commands).
void WriteDataFilesAnyway(const Request& r, const RunControl& control, Result& out,
                          std::initializer_list<DataFile> files);

}  // namespace quenfar
