#include "search/common/separation.h"

#include <cmath>

namespace quenfar {

double SignedSeparation(double a, double b, float aspectAngle) {
  const double d = b - a;
  double s = std::fabs(d);
  if (s > 180.0) s = 360.0 - s;
  s -= static_cast<double>(aspectAngle);
  if (d <= -180.0 || (d >= 0.0 && d < 180.0)) s = -s;
  return s;
}

double AngularDistance(double a, double b) {
  const double d = std::fmod(std::fabs(b - a), 360.0);
  return d > 180.0 ? 360.0 - d : d;
}

double CrossingRatio(double sepStart, double sepEnd) {
  if (sepEnd - sepStart == 0.0) return 1000.0;
  return sepEnd / (sepEnd - sepStart);
}

}  // namespace quenfar
