#include "search/common/longitude_table.h"

#include <cmath>
#include <limits>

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
  jd -= ephemeris.gridOrigin();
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

double TableRateGap(Ephemeris& ephemeris, int16_t body, bool helio, double step, double jd, BodyNotes* notes) {
  const double k = std::floor((jd - ephemeris.gridOrigin()) / step);
  const auto index = static_cast<int64_t>(k);
  double y[4], speed[4];
  for (int i = 0; i < 4; ++i) {
    const Position p = ephemeris.GridAt(index - 1 + i, step, body, helio, Coordinate::kLongitude, notes);
    if (!p.ok) return std::numeric_limits<double>::infinity();
    y[i] = i == 0 ? p.value : y[i - 1] + Wrapped(p.value - y[i - 1]);
    speed[i] = p.speed;
  }
  // The two rates are compared over the whole step around jd, not at jd
  // alone: where their difference changes sign, it says nothing.
  const double m0 = speed[1] * step, m1 = speed[2] * step;
  double gap = 0;
  for (double t = 0; t <= 1.0; t += 0.125) {
    const double t2 = t * t;
    const double table = (6 * t2 - 6 * t) * (y[1] - y[2]) + (3 * t2 - 4 * t + 1) * m0 + (3 * t2 - 2 * t) * m1;
    // The Lagrange cubic through the nodes at -1, 0, 1 and 2 (in steps).
    const double lagrange = -y[0] * (3 * t2 - 6 * t + 2) / 6 + y[1] * (3 * t2 - 4 * t - 1) / 2 -
                            y[2] * (3 * t2 - 2 * t - 2) / 2 + y[3] * (3 * t2 - 1) / 6;
    gap = std::max(gap, std::fabs(table - lagrange) / step);
  }
  return gap;
}

}  // namespace quenfar
