#include "astro/motion_bounds.h"

#include <array>

namespace quenfar {
namespace {

// The largest speeds the library gives for the years 1600 to 2400 (sampled
// every six hours; the nodes and the Moon's apogee every half hour over a
// century), with a fifth more room (half as much again for the true node and
// the osculating apogee, whose speed changes fastest), and room for the
// sidereal zodiac's drift. Chiron and Pholus, whose orbits change over the
// millennia, get twice their figure.
constexpr std::array<double, 21> kGeocentric = {
    1.25,  18.5,  2.7,  1.55, 0.95, 0.30, 0.17, 0.08, 0.055, 0.05,  // Sun .. Pluto
    0.065, 0.45,  0.14, 9.6,                                        // nodes, Liliths
    0.0,                                                            // Earth: no geocentric position
    0.30,  0.30,  0.56, 0.75, 0.72, 0.66};                          // Chiron, Pholus, Ceres .. Vesta
constexpr std::array<double, 21> kHeliocentric = {
    0.0,   0.0,   7.6,  1.95, 0.77, 0.11, 0.046, 0.016, 0.0075, 0.0087,  // Sun, Moon: none; Mercury .. Pluto
    0.0,   0.0,   0.0,  0.0,                                             // nodes, Liliths: none
    1.25,                                                                // Earth
    0.10,  0.10,  0.31, 0.52, 0.50, 0.40};                               // Chiron, Pholus, Ceres .. Vesta

}  // namespace

double LongitudeSpeedBound(const EphemerisSettings& settings, int16_t body, bool helio) {
  if (body < 0 || body >= kAscendant) return 0.0;
  const BodyIdentity& id = settings.bodies[static_cast<size_t>(body)];
  if (!id.problem.empty()) return 0.0;
  if (id.fixedStar) return 0.001;  // precession and proper motion
  if (id.number < 0 || id.number > 20) return 0.0;
  const double bound = (helio ? kHeliocentric : kGeocentric)[static_cast<size_t>(id.number)];
  return bound > 0.0 ? bound + 0.001 : 0.0;
}

}  // namespace quenfar

namespace quenfar {

int OneWayMotion(const EphemerisSettings& settings, int16_t body, bool helio) {
  if (LongitudeSpeedBound(settings, body, helio) == 0.0) return 0;
  const BodyIdentity& id = settings.bodies[static_cast<size_t>(body)];
  if (id.fixedStar) return 0;
  if (helio) return 1;  // the planets and minor planets of the table all go round one way
  switch (id.number) {
    case 0:   // Sun
    case 1:   // Moon
    case 12:  // mean apogee
      return 1;
    case 10:  // mean node
      return -1;
    default:
      return 0;
  }
}

}  // namespace quenfar

namespace quenfar {
namespace {

// The shortest spell between two stations the library gives for the years
// 1600 to 2400 (sampled every six hours), days: Mercury 19.75, Venus 40.75,
// Mars 59.75, Jupiter 117.5, Saturn 133.25, Uranus 149, Neptune 156.25,
// Pluto 156, Chiron 127.75, Pholus 128.5, Ceres 91, Pallas 74.5, Juno 72.25,
// Vesta 84.5 (always a retrograde spell), with a fifth less (Chiron and
// Pholus, whose orbits change over the millennia, half).
constexpr std::array<int, 21> kStationGap = {
    0,  0,  15, 32, 47, 94, 106, 119, 125, 124,  // Sun, Moon: never turn; Mercury .. Pluto
    0,  0,  0,  0,                              // nodes, Liliths
    0,                                          // Earth
    63, 64, 72, 59, 57, 67};                    // Chiron, Pholus, Ceres .. Vesta

}  // namespace

int StationGapBound(const EphemerisSettings& settings, int16_t body) {
  if (body < 0 || body >= kAscendant) return 0;
  const BodyIdentity& id = settings.bodies[static_cast<size_t>(body)];
  if (!id.problem.empty() || id.fixedStar) return 0;
  if (id.number < 0 || id.number > 20) return 0;
  return kStationGap[static_cast<size_t>(id.number)];
}

}  // namespace quenfar
