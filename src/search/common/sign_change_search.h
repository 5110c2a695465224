// The hour/minute/second sign-change search shared by the declination zero
// crossings and extremes and by the stations: it walks a watched quantity
// forward from a start time in steps of an hour, then of a minute inside the
// hour whose ends differ in sign, then of a second inside such a minute.
#pragma once

#include <functional>
#include <optional>

namespace quenfar {

// Sign of a value: -1, 0 or +1 (exactly 0 has its own sign 0).
int SignOf(double value);

// Start (jd, UT) of the first one-second interval, counted from startJd, at
// whose two ends the sign of quantity(jd) differs; nothing when none is met.
// Hours T = startJd, startJd + 1/24, ... while T <= startJd + 1; minutes
// T2 = T, T + 1/1440, ... while T2 <= T + 60/1440; seconds T3 = T2,
// T2 + 1/86400, ... while T3 <= T2 + 3600/86400; every time grows by
// repeated addition. An hour or minute whose finer search finds nothing
// lets the search go on with the next one. Looks at most a day (and an
// hour) ahead of startJd whatever the caller's period.
std::optional<double> FindSignChangeSecond(double startJd, const std::function<double(double)>& quantity);

// The moment (jd, UT) inside the second that starts at `second` (as
// FindSignChangeSecond gives it) where the quantity is 0, to well under a
// millisecond by Brent's method: the moment itself, not the start of its
// second, so that it is shown rounded like every other event's. The start of
// the second where the ends do not bracket a root; nothing for nothing.
std::optional<double> SettleInSecond(std::optional<double> second, const std::function<double(double)>& quantity);

}  // namespace quenfar
