// One run of a scan from the window's state: what every command does around
// a search. The run reads its dates and inputs from the state as the command
// has set it up, searches, and on success adds its events to the state as
// the last run, names the bodies it left out, and puts its listing into the
// results box of its pair mode. Cancelled, it changes nothing more.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>

#include "base/quenfar_state.h"
#include "commands/command_outcome.h"
#include "output/event_views.h"
#include "search/common/search_inputs.h"
#include "search/common/search_run.h"
#include "search/longitude/longitude_scan.h"

namespace quenfar {

// The date copies every scan takes first (startDateText, endDateText and,
// when the scan reads it, the natal date and moment), their Julian days, and
// an empty results box for the run's listing.
void BeginRun(Quenfar& q, bool withNatal);

// The longitude scan (Start_Calcs, or Start_Calcs_ZV with the eclipse
// filter), listed with Display_Aspects. False when cancelled.
bool RunLongitudeScan(Quenfar& q, const LongitudeScanOptions& options, CommandOutcome& o);

// With "To file?" ticked, the event table of the last run goes to
// write_to_file/ as "planet_ingress_2_" and the date range.
void WriteEventTableFile(Quenfar& q, CommandOutcome& o);

// Whether the library failed in the last command (LibraryFailedInRange) and
// nothing was found: its files are then left as they were rather than
// replaced by empty ones.
bool KeepFilesAfterLibraryFailure(const Quenfar& q);

// A declination or station scan; listed with Display_Aspects, or with the
// short single-body listing. False when cancelled.
using ScanFunction = SearchRun (*)(const SearchInputs& in, const RunControl& control);
bool RunScan(Quenfar& q, ScanFunction scan, bool withNatal, bool singleBodyListing, CommandOutcome& o);

// A search of any kind with its own listing; as RunScan otherwise.
using SearchFunction = std::function<SearchRun(const SearchInputs& in, const RunControl& control)>;
using ListingFunction = std::string (*)(const ListingStyle& style, const EventPass& pass);
bool RunListedScan(Quenfar& q, const SearchFunction& scan, bool withNatal, ListingFunction listing,
                   CommandOutcome& o);

// A fresh data-output array: the command's runs start again.
void ResetDataOutput(Quenfar& q);

// A data file of the command's runs, named by its prefix and the date range;
// a failure adds its message to the warnings.
using FileWriter = std::string (*)(Quenfar& q, const std::string& title, const std::string& fileName);
struct DataFile {
  FileWriter writer;
  const char* title;
  const char* prefix;
};
void WriteDataFiles(Quenfar& q, CommandOutcome& o, std::initializer_list<DataFile> files);

}  // namespace quenfar
