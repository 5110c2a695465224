#include "astro/zodiac_signs.h"

#include <cmath>

namespace quenfar {

int SignOfLongitude(double longitude) { return static_cast<int>(std::trunc(longitude / 30.0)) + 1; }

int SignEntered(double crossed, double speed) {
  if (!std::isfinite(crossed)) return 0;
  double at = std::fmod(crossed, 360.0);
  if (at < 0) at += 360.0;
  const double edge = std::round(at / 30.0);  // the nearest sign edge, 0..12
  int sign = 0;
  if (std::fabs(at - 30.0 * edge) < 1e-7) {
    const int begins = static_cast<int>(edge) % 12 + 1;  // the sign that begins at that edge
    sign = speed >= 0.0 ? begins : (begins + 10) % 12 + 1;
  } else {
    sign = static_cast<int>(std::floor(at / 30.0)) % 12 + 1;
  }
  return sign;
}

}  // namespace quenfar
