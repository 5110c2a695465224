// What a command gives back: whether it ran, what it found, what it showed,
// what became of the files it wrote. A front end shows it; the event table,
// the graphs and the exports read it. Nothing of it is written into the
// user's inputs.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "astro/ephemeris.h"
#include "base/catalogue_indices.h"
#include "base/event_record.h"
#include "commands/request.h"
#include "output/data_output.h"
#include "output/event_views.h"
#include "output/shown_listing.h"

namespace quenfar {

struct Result {
  bool ok = true;         // false: an input could not be used, nothing was written
  std::string error;      // the message for the user when !ok
  std::string warnings;   // things the user should know after a successful run
  std::string text;       // what the command shows (results box or report text)
  // A search's listing, which becomes `text` when the command has run,
  // unless its request asked to write it out itself (Request::listingText).
  ShownListing listing;
  bool cancelled = false; // stopped by its run control before the end: nothing was shown or written
  // "" or the one note of the run on ephemeris files the library could not
  // open, whose positions came from its built-in analytical ephemeris.
  std::string ephemerisNotice;
  // The library failed on a file that is there, or stopped giving a body
  // part-way through the range: the run failed, though what it found is kept.
  bool libraryFailed = false;
  // A data file could not be written (its message is among the warnings).
  bool filesFailed = false;
  // The command ran on a request (false: the form was refused before it).
  bool ran = false;

  // ------------------------------------------------------------ what it found
  // The runs of the command in the order made (a command with "Do transit to
  // natal too" makes two; buttons 1 and 4 four). Empty for a refusal, a
  // cancelled run and the natal reports.
  std::vector<EventPass> runs;
  bool searched = false;  // a search ran to its end: runs, range and natal moment below are its
  CalcMode calcMode = CalcMode::kNone;
  // The results box the listing goes to: 0 fixed-degree searches, 1 the others.
  int resultsBox = 1;
  // The box the window gives the focus to afterwards, or -1.
  int focusResults = -1;
  // The window's caption the command sets ("v5.54 - Longitude Aspectarian"), or "".
  std::string caption;

  // The range and the natal moment as the command read them: the typed
  // texts, and their Julian days (0 h UT of the dates; the natal moment with
  // its time taken as UT).
  std::string startDateText, endDateText, natalDateText;
  double startJd = 0, endJd = 0, natalJd = 0, natalHours = 0;
  bool natalRead = false;  // the command read the natal moment
  // The natal positions of a transit-to-natal run (or of a natal report), in
  // the P2 set's frame: the longitudes and speeds, the declinations, when kept.
  std::array<double, kBodyCount> natalLongitudes{}, natalSpeeds{}, natalDeclinations{};
  bool natalLongitudesKept = false, natalDeclinationsKept = false;

  // Bodies the library could not compute, with its reason.
  std::set<std::pair<int16_t, std::string>> unavailableBodies;
  // Every data file the command tried to write, in order, with its status.
  std::vector<FileStatus> files;
  // How the runs are named and dated: the date order, the zone, the
  // captions of the two sets and the slots, the layout of the listings.
  ListingStyle style;
  // The ephemeris the runs were found on (for the curves of the graphs),
  // and the folder their data files went to.
  std::shared_ptr<const EphemerisSettings> ephemeris;
  std::string outputFolder;
  // The request the command was given, as the user gave it (before the
  // command's own adjustment): the ticks, frames and slots the graphs draw.
  std::shared_ptr<const Request> request;
};

}  // namespace quenfar
