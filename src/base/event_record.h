// One event a search found, as numbers: the moment, the bodies, the aspect
// slot and the positions that every listing and file shows. The listings,
// the event table, the data-output rows and the file layouts are views of
// these records, formatted when they are written.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/event.h"
#include "base/event_list.h"

namespace quenfar {

// What one run of a search gave: its events in the order found (by pair or
// body, then by time), and their order by local time to the second, the
// order of the event table and the listing.
// The command that made a run of events, as the listings, the exports and
// the graphs read it.
enum class CalcMode : int16_t {
  kNone = 0,
  kAspects = 1,             // longitude aspects (the aspectarian, QK, ZV, natal)
  kIngresses = 2,           // sign ingresses: transits of 0 degrees by multiples of 30
  kStations = 3,
  kDeclinationAspects = 4,  // parallels and contra-parallels
  kZeroCross = 5,           // declination zero crossings
  kExtremes = 6,            // declination extremes
  kDeclination30 = 7,       // declinations on opposite sides adding up to 30 degrees
  kInfluence = 8,           // longitude aspects with their influence windows
  kZodiacDegree = 9,        // transits of the zodiac degree
  kOutOfBounds = 10,
  kLunations = 11,
  kEclipses = 12,
  kVoidOfCourse = 13,
  kMidpoints = 14,
};

struct EventPass {
  CalcMode calcMode = CalcMode::kNone;  // the command that made the run
  int16_t pairMode = 1;       // 0: against the zodiac degree, 1: against the P2 set
  double zodiacDegree = 0;    // with pairMode 0: the degree searched against (0 for the ingresses)
  bool natal = false;         // the P2 side is natal
  std::string heading;        // "Transit to Transit Aspects" and the like, or empty
  EventList events;           // in the order found
  std::vector<int32_t> byTime;  // indices into events, by local time
};

}  // namespace quenfar
