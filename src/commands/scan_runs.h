// One run of a scan from the window's state: what every command does around
// a search. The run reads its dates and inputs from the state as the command
// has set it up, searches, and on success adds its events to the state as
// the last run, names the bodies it left out, and puts its listing into the
// results box of its pair mode. Cancelled, it changes nothing more.
#pragma once

#include <string>

#include "base/quenfar_state.h"
#include "commands/command_outcome.h"
#include "search/common/search_inputs.h"
#include "search/common/search_run.h"
#include "search/longitude/longitude_scan.h"

namespace quenfar {

// The date copies every scan takes first (startDateText, endDateText and,
// when the scan reads it, the natal date and moment), their Julian days, and
// an empty results box for the run's listing.
void BeginRun(Quenfar& q, bool withNatal);

// The longitude scan (Start_Calcs, or Start_Calcs_ZV with the eclipse
// filter), listed with Display_Aspects; with writeTextFile and "To file?"
// ticked, the event table also goes to write_to_file/. False when cancelled.
bool RunLongitudeScan(Quenfar& q, const LongitudeScanOptions& options, bool writeTextFile, CommandOutcome& o);

// A declination or station scan; listed with Display_Aspects, or with the
// short single-body listing. False when cancelled.
using ScanFunction = SearchRun (*)(const SearchInputs& in, const RunControl& control);
bool RunScan(Quenfar& q, ScanFunction scan, bool withNatal, bool singleBodyListing, CommandOutcome& o);

// A fresh data-output array: the command's runs start again.
void ResetDataOutput(Quenfar& q);

}  // namespace quenfar
