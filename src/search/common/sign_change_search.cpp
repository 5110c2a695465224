#include "search/common/sign_change_search.h"

#include <cmath>

#include "astro/time_conversions.h"
#include "search/common/bracketing_solver.h"

namespace quenfar {

int SignOf(double value) { return (value > 0) - (value < 0); }

namespace {

constexpr double kHour = 1.0 / 24.0;
constexpr double kMinute = 1.0 / 1440.0;
// Days, about 0.01 ms.
constexpr double kSettleTolerance = 1e-10;

// One level of the search: walks T = from, from + step, ... while
// T <= from + span (days) and, at the first pair of ends whose signs differ,
// asks `inner` about that interval; returns the first answer of inner, or
// nothing. The value at the far end of one interval is the value at the
// near end of the next (the same sum), so each time is evaluated once.
using Level = std::function<std::optional<double>(double)>;

std::optional<double> WalkLevel(double from, double step, double span, const std::function<double(double)>& quantity,
                                const Level& inner) {
  const double last = from + span;
  double value = quantity(from);
  for (double t = from; t <= last; t += step) {
    const double next = quantity(t + step);
    if (SignOf(next) != SignOf(value)) {
      if (const std::optional<double> found = inner(t)) return found;
    }
    value = next;
  }
  return std::nullopt;
}

}  // namespace

std::optional<double> FindSignChangeSecond(double startJd, const std::function<double(double)>& quantity) {
  const auto seconds = [&](double minuteStart) {
    return WalkLevel(minuteStart, kOneSecond, 3600.0 * kOneSecond, quantity,
                     [](double t) { return std::optional<double>(t); });
  };
  const auto minutes = [&](double hourStart) {
    return WalkLevel(hourStart, kMinute, 60.0 * kMinute, quantity, seconds);
  };
  return WalkLevel(startJd, kHour, 1.0, quantity, minutes);
}

std::optional<double> SettleInSecond(std::optional<double> second, const std::function<double(double)>& quantity) {
  if (!second) return second;
  const double from = *second, to = *second + kOneSecond;  // the ends the seconds' walk compared
  const double root = BrentRoot(quantity, from, to, quantity(from), quantity(to), kSettleTolerance);
  if (!(root >= from && root <= to)) return second;
  return root;
}

}  // namespace quenfar
