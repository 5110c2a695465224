// What a command is asked to do: one immutable value, read and checked once
// from the form (the window's boxes, or quenfar-cli's options) before the
// command starts. A command reads nothing else; what it changes for its own
// searches (the ingresses' degree of 0, transit to transit) it changes in a
// copy of its request.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "astro/ephemeris.h"
#include "astro/time_zone.h"
#include "base/catalogue_indices.h"
#include "base/date_style.h"
#include "output/data_output.h"
#include "output/event_views.h"

namespace quenfar {

// One of the two sets of bodies: the ticks, "Helio", the captions.
struct BodySet {
  std::array<CheckValue, kBodyCount> ticked{};
  CheckValue helio = 0;
  std::array<std::string, kBodyCount> captions{};
  bool Helio() const { return helio != 0; }
};

struct Request {
  // ------------------------------------------------------------------ dates
  DateStyle dates;
  // The dates as typed (the listings' headings and the data files' names)
  // and their Julian days at 0 h; the range searched is the local days from
  // the start to the end date in `zone`.
  std::string startText, endText;
  double startDay = 0, endDay = 0;
  bool startReads = false, endReads = false;  // the date reads (its day is 0 when not)
  std::string zoneText;  // as typed: hours west of Greenwich, or a zone's name
  TimeZone zone;
  // The natal moment: the date and the time as typed, the time as decimal
  // hours in UT, and their Julian day (0 when the date does not read:
  // natalReads false).
  std::string natalText, natalTimeText;
  double natalHours = 0;
  double natalJd = 0;
  bool natalReads = false;

  // -------------------------------------------------------- bodies and slots
  BodySet p1, p2;
  std::array<CheckValue, kAspectCount> aspectSlots{};
  // The slots' captions ("000" .. "180", the custom angle, "par", "c.p") and
  // orbs as typed.
  SlotTexts slotCaptions{};
  OrbTexts orbTexts{};
  std::string aspectCodes;  // the custom slot's data code (txtAspectCode)
  std::string zodiacDegreeText;
  double zodiacDegree = 0;

  // ---------------------------------------------------------------- options
  bool transitToTransit = true;  // "Transit to transit planets"; false: to natal
  CheckValue ignoreDups = 0;     // "Ignore duplicates"
  CheckValue oneToOther = 1;     // chk_1_tr_to_other_tr_planets
  CheckValue natalToo = 0;       // "Do transit to natal too"
  bool eclipseCheck = false;     // "Check for eclipse"
  bool writeEventTable = false;  // "To file?": the event table into write_to_file/
  std::string midpointPairs;     // "A/B,C/D" by caption or index
  bool voidOfCourseToP2Set = false;
  ListingStyle::Layout layout = ListingStyle::Layout::kPlain;
  // Sidereal zodiac, latitudes, the asteroid table's bodies and the place
  // file, read once.
  std::shared_ptr<const EphemerisSettings> ephemeris;

  // ------------------------------------------------------ where and how
  std::string outputFolder;  // holds data_output/ and write_to_file/
  // The data files and the event table file are written (false: the events
  // stay in the result only, for a front end that writes nothing it was not
  // asked to).
  bool writeDataFiles = true;
  // Whether a search's listing is made into the result's text, or left to
  // the front end to write out a piece at a time (Result::listing).
  bool listingText = true;
  std::string lineEnd = "\r\n";
  std::string versionText;
};

// How a request's results are listed and named.
ListingStyle ListingStyleOf(const Request& r);
// Where and how its data files are written, on `threads` threads.
DataFileSetup DataFileSetupOf(const Request& r, int threads);
// "yyyymmdd_yyyymmdd" of its dates: the data files' names.
std::string DateStamp(const Request& r);

}  // namespace quenfar
