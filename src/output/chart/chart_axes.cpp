/*
 * Turns a time range and a value range into axis ticks, and finds the mark under a pointer.
 * TimeTicks picks from kSteps the smallest step that keeps the tick count within the limit. It
 * then walks whole local hours, days, months or years around the range through the program's
 * calendar, converts each back to UT through the zone, and keeps those inside the range.
 * ValueTicks picks a degree or fraction step by the chart's kind, and MarkAt compares squared
 * pixel distances through the two AxisMaps.
 */
#include "output/chart/chart_axes.h"

#include <cmath>
#include <cstdio>

#include "astro/time_conversions.h"

namespace quenfar {
namespace {

constexpr double kUnixEpochJd = 2440587.5;  // 1970-01-01 0 h UT

// Days since 1970-01-01 of a date of the program's calendar (Julian up to
// 4 October 1582, Gregorian from 15 October 1582), and back.
long DaysFromCivil(long y, long m, long d) {
  // A calendar date's Julian day falls at 0 h, a half-day value, as does the epoch, so the
  // difference is a whole number of days; lround removes floating error.
  const CalendarDate date{static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
  return static_cast<long>(std::lround(GetJulianDay(date) - kUnixEpochJd));
}

void CivilFromDays(long z, long& y, long& m, long& d) {
  // The + 0.5 asks for noon of the day, away from the midnight boundary where rounding could land
  // on the day before.
  const CalendarDate date = DateOfJulianDay(kUnixEpochJd + static_cast<double>(z) + 0.5);
  y = date.year;
  m = date.month;
  d = date.day;
}

std::string Text(const char* format, long a, long b = 0, long c = 0, long d = 0) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, a, b, c, d);
  return buffer;
}

// A value of a fractional axis (magnitudes) with its decimals.
std::string FractionText(double v, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
  return buffer;
}

enum class Unit { kHour, kDay, kMonth, kYear };
struct Step {
  Unit unit;
  long count;
  double days;  // about
};

// Ordered by growing length, so the first step that fits is the smallest; days is only the average
// length used to count ticks.
constexpr Step kSteps[] = {
    {Unit::kHour, 1, 1.0 / 24},  {Unit::kHour, 2, 2.0 / 24},  {Unit::kHour, 3, 3.0 / 24},
    {Unit::kHour, 6, 6.0 / 24},  {Unit::kHour, 12, 0.5},      {Unit::kDay, 1, 1},
    {Unit::kDay, 2, 2},          {Unit::kDay, 5, 5},          {Unit::kDay, 10, 10},
    {Unit::kMonth, 1, 30.44},    {Unit::kMonth, 2, 60.9},     {Unit::kMonth, 3, 91.3},
    {Unit::kMonth, 6, 182.6},    {Unit::kYear, 1, 365.25},    {Unit::kYear, 2, 730.5},
    {Unit::kYear, 5, 1826},      {Unit::kYear, 10, 3652},     {Unit::kYear, 20, 7305},
    {Unit::kYear, 50, 18262},    {Unit::kYear, 100, 36525},   {Unit::kYear, 200, 73050},
    {Unit::kYear, 500, 182625},  {Unit::kYear, 1000, 365250}, {Unit::kYear, 2000, 730500},
};

// Rounds toward minus infinity, unlike /: FloorDiv(-3, 2) is -2 where -3 / 2 is -1.
long FloorDiv(long a, long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

std::vector<ChartTick> TimeTicks(double fromJd, double toJd, const TimeZone& zone, int maxTicks) {
  std::vector<ChartTick> ticks;
  // An empty, reversed or non-finite range, or no room for a tick, gives no ticks.
  if (!(toJd > fromJd) || !std::isfinite(fromJd) || !std::isfinite(toJd) || maxTicks < 1) return ticks;
  const double span = toJd - fromJd;
  // Falls back to the longest step when even it gives too many ticks. Example: a 10-day span with
  // maxTicks 8 rejects 1 to 12 hours and 1 day (10 ticks) and takes 2 days (5).
  const Step* step = &kSteps[sizeof kSteps / sizeof kSteps[0] - 1];
  for (const Step& s : kSteps) {
    if (span / s.days <= maxTicks) {
      step = &s;
      break;
    }
  }
  // Local = UT - the offset in force (hours west); a tick at a local time
  // the clocks skipped stands where they went forward.
  const auto localDay = [&](double jd) {
    // The floor of the local Julian day minus the epoch is the local day number, with 1970-01-01
    // as 0.
    return static_cast<long>(std::floor(jd - zone.HoursWestAt(jd) / 24.0 - kUnixEpochJd));
  };
  const auto utOfLocal = [&](double localDays) { return zone.FromLocal(kUnixEpochJd + localDays).earliestJd; };
  const long firstDay = localDay(fromJd), lastDay = localDay(toJd);
  long y = 0, m = 0, d = 0;
  const auto add = [&](double jd, std::string label) {
    // Ticks are generated for whole units around the range; only those falling inside it are kept.
    if (jd >= fromJd && jd <= toJd) ticks.push_back({jd, std::move(label)});
  };
  switch (step->unit) {
    case Unit::kHour:
      for (long day = firstDay; day <= lastDay; ++day) {
        CivilFromDays(day, y, m, d);
        for (long h = 0; h < 24; h += step->count)
          add(utOfLocal(static_cast<double>(day) + static_cast<double>(h) / 24.0), Text("%02ld-%02ld %02ld:00", m, d, h));
      }
      break;
    case Unit::kDay:
      // Runs one day past the last so that a tick at the local midnight after the last day is also
      // tried.
      for (long day = firstDay; day <= lastDay + 1; ++day) {
        CivilFromDays(day, y, m, d);
        // Every other day, or days 1, 6, 11, ... 26 (1, 11, 21) of each month.
        bool keep = true;
        // Even day numbers since 1970, so the choice does not shift with the range's start.
        if (step->count == 2) keep = FloorDiv(day, 2) * 2 == day;
        if (step->count >= 5) keep = (d - 1) % step->count == 0 && d <= (step->count == 5 ? 26 : 21);
        if (!keep) continue;
        add(utOfLocal(static_cast<double>(day)), Text("%04ld-%02ld-%02ld", y, m, d));
      }
      break;
    case Unit::kMonth: {
      CivilFromDays(firstDay, y, m, d);
      // Months are counted as year * 12 + month - 1; with a 3-month step only January, April, July
      // and October pass the test below.
      for (long month = y * 12 + (m - 1);; ++month) {
        const long yy = FloorDiv(month, 12), mm = month - yy * 12 + 1;
        const long day = DaysFromCivil(yy, mm, 1);
        if (day > lastDay + 1) break;
        if ((mm - 1) % step->count == 0) add(utOfLocal(static_cast<double>(day)), Text("%04ld-%02ld", yy, mm));
      }
      break;
    }
    case Unit::kYear: {
      CivilFromDays(firstDay, y, m, d);
      // Starts at the multiple of the step at or before the first year: 2013 with a 5-year step
      // starts at 2010.
      for (long year = FloorDiv(y, step->count) * step->count;; year += step->count) {
        const long day = DaysFromCivil(year, 1, 1);
        if (day > lastDay + 1) break;
        add(utOfLocal(static_cast<double>(day)), Text("%04ld", year));
      }
      break;
    }
  }
  return ticks;
}

std::vector<ChartTick> ValueTicks(const Chart& chart, int maxTicks) {
  std::vector<ChartTick> ticks;
  if (chart.rowsAxis || !(chart.maxValue > chart.minValue) || maxTicks < 1) return ticks;
  double step = 30;
  const bool circle = chart.kind == ChartKind::kLongitudes || chart.kind == ChartKind::kStations ||
                      chart.kind == ChartKind::kGraphicEphemeris || chart.kind == ChartKind::kMidpoints;
  if (chart.kind == ChartKind::kLunations) {
    step = 45;  // the phases and the octants between them
  } else if (circle) {
    // By the span shown: more than 90 gives 30, more than 45 gives 15, otherwise 5.
    step = chart.maxValue - chart.minValue > 90 ? 30 : chart.maxValue - chart.minValue > 45 ? 15 : 5;
  } else {
    // The smallest round step giving at most maxTicks; when none does, the last, 90, stays. A span
    // of 10 with maxTicks 8 takes 2.
    for (double s : {0.1, 0.2, 0.25, 0.5, 1.0, 2.0, 5.0, 10.0, 15.0, 30.0, 45.0, 90.0}) {
      step = s;
      if ((chart.maxValue - chart.minValue) / s <= maxTicks) break;
    }
  }
  // The first multiple of the step at or above the minimum; the 1e-9 keeps a minimum lying on a
  // multiple from being lost to rounding. Minimum -5, step 2: ceil(-2.5) is -2, so ticks start at
  // -4.
  const double first = std::ceil(chart.minValue / step - 1e-9);
  for (long k = 0;; ++k) {
    const double v = (first + static_cast<double>(k)) * step;
    if (v > chart.maxValue + 1e-9) break;
    // Whole labels for steps of 1 and up; 0.25 needs two decimals, the other fractional steps one.
    if (step >= 1) ticks.push_back({v, Text("%ld", std::lround(v))});
    else ticks.push_back({v, FractionText(v, step == 0.25 ? 2 : 1)});
  }
  return ticks;
}

int MarkAt(const Chart& chart, const AxisMap& time, const AxisMap& value, double x, double y, double radius) {
  int best = -1;
  // Starts at the radius squared, so a point farther than radius never matches; comparing squares
  // avoids a square root.
  double bestDistance = radius * radius;
  for (size_t i = 0; i < chart.marks.size(); ++i) {
    const ChartMark& mark = chart.marks[i];
    const double px = time.ToPixel(mark.jd);
    for (const MarkPoint& p : mark.points) {
      if (!std::isfinite(p.value)) continue;
      const double dx = px - x, dy = value.ToPixel(p.value) - y;
      const double distance = dx * dx + dy * dy;
      // With <=, a later mark at the same distance replaces an earlier one.
      if (distance <= bestDistance) {
        bestDistance = distance;
        best = static_cast<int>(i);
      }
    }
  }
  return best;
}

}  // namespace quenfar
