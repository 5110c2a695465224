// One event a search found, as numbers: the moment, the bodies, the aspect
// slot and the positions that every listing and file shows.
#pragma once

#include <array>
#include <cstdint>
#include <type_traits>

namespace quenfar {

enum class EventKind : uint8_t {
  kAspect,             // a longitude aspect (slots 0..15) of a P1 body to a P2 body or its natal position
  kDegreeTransit,      // a longitude aspect of a P1 body to the zodiac degree (an ingress: to 0 degrees)
  kDeclinationAspect,  // a parallel (slot 16) or contra-parallel (slot 17)
  kMirror,             // the 30-degree mirror of two declinations (slot 17)
  kZeroCrossing,       // a P1 body's declination changes sign
  kExtreme,            // a P1 body's declination speed changes sign
  kStation,            // a P1 body's longitude speed changes sign
  kOutOfBounds,        // a P1 body's |declination| rises above or falls back below the obliquity of date
  kLunation,           // the Moon's elongation from the Sun is 0, 90, 180 or 270 degrees
  kEclipse,            // a solar (global) or lunar eclipse at its maximum
  kVoidOfCourse,       // the Moon from its last major aspect in a sign to its next ingress
  kMidpoint,           // a longitude aspect of a P1 body to the nearer midpoint of two bodies
};

// What `detail` holds for the kinds that need it.
namespace event_detail {
// kOutOfBounds: the direction of the crossing.
constexpr uint8_t kGoesOut = 1, kComesBackIn = 2;
// kLunation: the phase, by the elongation of the Moon from the Sun.
constexpr uint8_t kNewMoon = 0, kFirstQuarter = 1, kFullMoon = 2, kLastQuarter = 3;
// kEclipse: solar or lunar, and the type (one of them).
constexpr uint8_t kSolar = 0x10, kLunar = 0x20;
constexpr uint8_t kTotal = 1, kAnnular = 2, kHybrid = 3, kPartial = 4, kPenumbral = 5;
constexpr uint8_t kEclipseTypeMask = 0x0f;
// kVoidOfCourse: the Moon made no major aspect in the sign: void from the ingress.
constexpr uint8_t kVoidFromIngress = 1;
// kStation: the motion after the station, from the body's speed on either
// side of it (never from the speed at the station, which is 0 to a hair).
constexpr uint8_t kTurnsRetrograde = 1, kTurnsDirect = 2;
// kZeroCrossing: the way the body crosses, from its declination on either side.
constexpr uint8_t kNorthToSouth = 1, kSouthToNorth = 2;
}  // namespace event_detail

// Angles in degrees, speeds in degrees per day, moments as Julian days (UT).
// "Set frame": geocentric or heliocentric by the set's "Helio" box, tropical
// or sidereal; the P2 side of a transit to natal is the natal position, of a
// transit to the degree the degree itself.
struct Event {
  double jd = 0;            // the exact moment
  double solverSpeed = 0;   // P1's speed where the solver last evaluated it (longitude or declination)
  double lon1 = 0, lon2 = 0;       // longitudes at jd, set frames
  double decl1 = 0, decl2 = 0;     // declinations (or latitudes) at jd, set frames: declination events
  double obliquity = 0;            // out of bounds: the obliquity of date at jd, the bound crossed
  double speed1 = 0, speed2 = 0;   // longitude speeds at jd, set frames
  double geoLon1 = 0, geoDecl1 = 0, geoSpeed1 = 0;  // geocentric at jd
  double geoLon2 = 0, geoDecl2 = 0, geoSpeed2 = 0;
  // What lasts: the orb entered and left (influence windows), the spell out
  // of bounds, the void-of-course period; 0 when not found (or outside the
  // range searched).
  double influenceStart = 0, influenceEnd = 0;
  double angle = 0;         // the aspect's angle: void of course (the last aspect), midpoints, lunations
  double peakJd = 0, peakValue = 0;  // out of bounds: the greatest declination of the spell and its moment
  double magnitude = 0;     // eclipses: the magnitude at the maximum (lunar: umbral, penumbral ones: penumbral)
  int16_t p1 = 0, p2 = 0;  // body indices (p2 is 0 for the events of one body, -1 for midpoints)
  // Midpoints: the two bodies whose nearer midpoint P1 reached (lon2,
  // speed2, geoLon2 and geoSpeed2 are the midpoint's); else -1, -1.
  std::array<int16_t, 2> pair{-1, -1};
  int16_t slot = 0;        // aspect slot 0..17
  EventKind kind = EventKind::kAspect;
  // Degree transits: the sign 1..12 entered (from the point reached and the
  // direction of motion, in the scan's frame); events of one body: the sign
  // of the geocentric longitude an hour later; void of course: the sign the
  // Moon enters at the period's end; eclipses: the sign of the Sun or Moon
  // at the maximum.
  int8_t signAfter = 0;
  int8_t signDuring = 0;  // void of course: the sign the Moon is in during the period
  bool northAfter = false;  // events of one body: geocentric declination an hour later >= 0
  uint8_t detail = 0;       // by kind: the values of event_detail
};
// A station after which the body moves retrograde.
inline bool TurnsRetrograde(const Event& e) { return e.detail == event_detail::kTurnsRetrograde; }
// A zero crossing from north to south.
inline bool CrossesSouthward(const Event& e) { return e.detail == event_detail::kNorthToSouth; }

// A command keeps every event it found; a record stays small, and is kept
// in a temporary file byte for byte as it is.
static_assert(sizeof(Event) <= 300, "an event record stays within 300 bytes");
static_assert(std::is_trivially_copyable_v<Event>, "an event record is plain bytes");

}  // namespace quenfar
