#include "search/common/longitude_table.h"

#include <cmath>

namespace quenfar {
namespace {

double Wrapped(double degrees) {
  double d = std::fmod(degrees, 360.0);
  if (d <= -180.0) d += 360.0;
  if (d > 180.0) d -= 360.0;
  return d;
}

}  // namespace

double LongitudeTableStep(int16_t body, bool helio) {
  if (helio && (body < 2 || body > 9)) return 0.0;  // the Sun and the Moon have no heliocentric table
  switch (body) {
    case 1: return 1.0;                  // the Moon
    case 2: return 1.0;                  // Mercury
    case 0: case 3: case 4: return 2.0;  // the Sun, Venus, Mars
    case 5: case 6: return 4.0;          // Jupiter, Saturn
    case 7: case 8: case 9: return 8.0;  // Uranus, Neptune, Pluto
    default: return 0.0;
  }
}

Position TableLongitude(Ephemeris& ephemeris, int16_t body, bool helio, double step, double jd, BodyNotes* notes) {
  const double k = std::floor(jd / step);
  const auto index = static_cast<int64_t>(k);
  const Position p0 = ephemeris.GridAt(index, step, body, helio, Coordinate::kLongitude, notes);
  const Position p1 = ephemeris.GridAt(index + 1, step, body, helio, Coordinate::kLongitude, notes);
  Position x;
  if (!p0.ok || !p1.ok) {
    x.ok = false;
    return x;
  }
  const double t = (jd - k * step) / step, t2 = t * t, t3 = t2 * t;
  const double y0 = p0.value, y1 = p0.value + Wrapped(p1.value - p0.value);
  const double m0 = p0.speed * step, m1 = p1.speed * step;
  const double v = (2 * t3 - 3 * t2 + 1) * y0 + (t3 - 2 * t2 + t) * m0 + (3 * t2 - 2 * t3) * y1 + (t3 - t2) * m1;
  const double rate = (6 * t2 - 6 * t) * (y0 - y1) + (3 * t2 - 4 * t + 1) * m0 + (3 * t2 - 2 * t) * m1;
  x.value = std::fmod(v, 360.0);
  if (x.value < 0) x.value += 360.0;
  x.speed = rate / step;
  return x;
}

}  // namespace quenfar
