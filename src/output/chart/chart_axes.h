// The axes of a graph: the linear maps of moments and values onto pixels,
// their ticks and labels, and which mark lies under a pixel.
#pragma once

#include <string>
#include <vector>

#include "output/chart/chart_model.h"

namespace quenfar {

// Values from..to onto pixels pixelFrom..pixelTo, linearly.
struct AxisMap {
  double from = 0, to = 1;
  double pixelFrom = 0, pixelTo = 1;
  double ToPixel(double v) const { return pixelFrom + (v - from) * (pixelTo - pixelFrom) / (to - from); }
  double FromPixel(double p) const { return from + (p - pixelFrom) * (to - from) / (pixelTo - pixelFrom); }
};

struct ChartTick {
  double at = 0;  // a Julian day (UT) or a value
  std::string label;
};

// Ticks of the time axis at whole units of the local calendar (time zone in
// hours, positive west; the program's calendar, Julian before 15 October
// 1582): hours, days, months or years,
// the smallest unit that gives at most maxTicks ticks between fromJd and
// toJd. Labels "2005", "2005-03", "2005-03-14" or "03-14 06:00".
std::vector<ChartTick> TimeTicks(double fromJd, double toJd, const TimeZone& zone, int maxTicks);

// Ticks of the value axis: degrees at a round step (declinations), every 30
// degrees on the full circle, every 15 or 5 degrees folded; none for rows.
std::vector<ChartTick> ValueTicks(const Chart& chart, int maxTicks);

// The mark (index into chart.marks) with a point nearest to the pixel
// (x, y), no farther than radius pixels; -1 when there is none.
int MarkAt(const Chart& chart, const AxisMap& time, const AxisMap& value, double x, double y, double radius);

}  // namespace quenfar
