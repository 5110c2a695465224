// What a search reads: a value made when the command starts
// (ReadSearchInputs), so that a search never looks at the window's state
// while it runs and two searches can run side by side.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "astro/ephemeris.h"
#include "astro/time_zone.h"
#include "base/catalogue_indices.h"
#include "base/event_record.h"
#include "search/common/search_run.h"

namespace quenfar {

struct SearchInputs {
  // 00:00 of the start and of the end date in the run's time zone, as Julian
  // days (UT): the range searched is [startJd, RangeEnd), from the start
  // date's 00:00 to the end date's 24:00 local time.
  double startJd = 0, endJd = 0;
  // 24:00 of the end date (UT) when the zone's offset changes that day;
  // otherwise nothing, and the range ends a day after endJd.
  std::optional<double> rangeEndJd;
  double natalJd = 0;             // the natal moment, UT
  TimeZone timeZone;              // the run's zone: local dates and times
  CalcMode calcMode = CalcMode::kNone;  // the command (kInfluence: with influence windows)
  int16_t pairMode = 1;           // 0: P1 against the zodiac degree, 1: against the P2 set
  bool transit = true;            // "Transit to transit planets": the P2 bodies move
  std::array<CheckValue, kBodyCount> p1{}, p2{};  // the ticks of the two sets
  CheckValue p1HelioBox = 0, p2HelioBox = 0;      // the "Helio" boxes
  bool p1Helio = false, p2Helio = false;          // the sets' frames
  CheckValue ignoreDups = 0;                      // "Ignore duplicates"
  CheckValue oneToOther = 1;                      // chk_1_tr_to_other_tr_planets
  std::array<CheckValue, kAspectCount> aspects{};  // the slots' ticks
  std::array<float, kAspectCount> angles{};        // the slots' angles, degrees
  std::array<double, kAspectCount> orbs{};         // the slots' orbs, degrees
  double zodiacDegree = 0;                         // txtZodiacDegree
  bool eclipseCheck = false;                       // "Check for eclipse"
  // Positions of every body at the natal moment in the P2 frame (degrees,
  // degrees per day): a run against natal positions reads them.
  std::array<double, kBodyCount> natalLongitudes{}, natalSpeeds{}, natalDeclinations{};
  std::shared_ptr<const EphemerisSettings> ephemeris;
};

// The end of the range searched: 24:00 local time of the end date (UT).
inline double RangeEnd(const SearchInputs& in) { return in.rangeEndJd ? *in.rangeEndJd : in.endJd + 1.0; }

// Whether a moment (UT) lies in the range searched, [startJd, RangeEnd).
inline bool WithinRange(const SearchInputs& in, double jd) { return jd >= in.startJd && jd < RangeEnd(in); }

// The end of a run: the events outside the range searched are left out
// (a scan's last step reaches past the range's end), the rest ordered by
// local time.
void KeepWithinRange(SearchRun& run, const SearchInputs& in);

// The natal positions of every body at in.natalJd in the P2 frame. A body
// the library cannot compute keeps 0 (its users check it).
void ComputeNatalPositions(SearchInputs& in);

}  // namespace quenfar
