// Adaptive sampling of one curve of a graph: a body's longitude or
// declination over a part of the time axis, as many points as its pixels
// can show and no more.
#pragma once

#include <atomic>
#include <utility>
#include <vector>

#include "astro/ephemeris.h"
#include "output/chart/chart_model.h"

namespace quenfar {

struct SamplingGrid {
  double fromJd = 0, toJd = 0;  // the view, UT
  int columns = 1000;           // pixel columns over it
  double unitsPerPixel = 0.1;   // degrees per pixel row
};

// The longest step (days) at which no two turns of a body's curves fall
// between neighbouring points: two days for the true node and the
// osculating apogee, minutes for the Ascendant and the Midheaven, eight
// days for the Moon, Mercury to Mars and the minor planets, sixteen for the
// rest.
double LongestSampleStep(int16_t body);

// Samples a curve over the grid's view and a step beyond each end:
// 1. a base grid of about two points per pixel column (never coarser than
//    LongestSampleStep, never finer than 16 per column), its step a power of
//    two of days so that grids of neighbouring views share their moments;
// 2. each interval halved while the cubic that the end values and speeds
//    define strays more than half a pixel from the straight line between
//    them (down to half a column), then a point taken where that cubic
//    turns, so that every crest and trough is a point of the curve;
// 3. the known points (jd, degrees: positions the events carry) added;
// 4. per pixel column only the first, lowest, highest and last points kept
//    (and every known point).
// Values of a wrapping curve are folded into 0..wrap, with their turns. A
// body the library cannot compute gives no points and its reason in *notes.
std::vector<ChartPoint> SampleCurve(Ephemeris& ephemeris, const CurveKey& what, double wrap,
                                    const SamplingGrid& grid, const std::vector<std::pair<double, double>>& known,
                                    BodyNotes* notes, const std::atomic<bool>* cancel = nullptr);

// A curve's value at a moment (degrees, folded into 0..wrap when wrap > 0)
// and its speed (degrees per day), as the sampler takes them.
struct CurveValue {
  double value = 0;
  double speed = 0;
  bool ok = true;
};
CurveValue CurveValueAt(Ephemeris& ephemeris, const CurveKey& what, double wrap, double jd, BodyNotes* notes);

// A value folded into 0..wrap (wrap 0: unchanged).
double Folded(double value, double wrap);

}  // namespace quenfar
