// One event a search found, as numbers: the moment, the bodies, the aspect
// slot and the positions that every listing and file shows. The listings,
// the event table, the data-output rows and the file layouts are views of
// these records, formatted when they are written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quenfar {

enum class EventKind : uint8_t {
  kAspect,             // a longitude aspect (slots 0..15) of a P1 body to a P2 body or its natal position
  kDegreeTransit,      // a longitude aspect of a P1 body to the zodiac degree (an ingress: to 0 degrees)
  kDeclinationAspect,  // a parallel (slot 16) or contra-parallel (slot 17)
  kMirror,             // the 30-degree mirror of two declinations (slot 17)
  kZeroCrossing,       // a P1 body's declination changes sign
  kExtreme,            // a P1 body's declination speed changes sign
  kStation,            // a P1 body's longitude speed changes sign
};

// Angles in degrees, speeds in degrees per day, moments as Julian days (UT).
// "Set frame": geocentric or heliocentric by the set's "Helio" box, tropical
// or sidereal; the P2 side of a transit to natal is the natal position, of a
// transit to the degree the degree itself.
struct Event {
  double jd = 0;            // the exact moment
  double solverSpeed = 0;   // P1's speed where the solver last evaluated it (longitude or declination)
  double lon1 = 0, lon2 = 0;       // longitudes at jd, set frames
  double decl1 = 0, decl2 = 0;     // declinations (or latitudes) at jd, set frames: declination events
  double speed1 = 0, speed2 = 0;   // longitude speeds at jd, set frames
  double geoLon1 = 0, geoDecl1 = 0, geoSpeed1 = 0;  // geocentric at jd
  double geoLon2 = 0, geoDecl2 = 0, geoSpeed2 = 0;
  double influenceStart = 0, influenceEnd = 0;      // entering and leaving the orb; 0 when not found
  int16_t p1 = 0, p2 = 0;  // body indices (p2 is 0 for the events of one body)
  int16_t slot = 0;        // aspect slot 0..17
  EventKind kind = EventKind::kAspect;
  int8_t signAfter = 0;     // events of one body and degree transits: sign 1..12 of the geocentric longitude an hour later
  bool northAfter = false;  // events of one body: geocentric declination an hour later >= 0
};

// What one run of a search gave: its events in the order found (by pair or
// body, then by time), and their order by local time to the second, the
// order of the event table and the listing.
struct EventPass {
  int16_t calcMode = 0;       // the command's code, as the listings read it
  int16_t pairMode = 1;       // 0: against the zodiac degree, 1: against the P2 set
  bool natal = false;         // the P2 side is natal
  std::string heading;        // "Transit to Transit Aspects" and the like, or empty
  std::vector<Event> events;  // in the order found
  std::vector<int32_t> byTime;  // indices into events, by local time
};

}  // namespace quenfar
