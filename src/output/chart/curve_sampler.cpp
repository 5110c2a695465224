#include "output/chart/curve_sampler.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "search/longitude/midpoints.h"

namespace quenfar {
namespace {

constexpr double kMinute = 1.0 / 1440.0;
constexpr double kMaxBasePoints = 400000;  // a base grid never holds more (angles over centuries)
constexpr int16_t kSun = 0, kTrueNode = 11, kOsculatingApogee = 13, kJupiter = 5, kPluto = 9;
constexpr int16_t kMeanNode = 10, kMeanApogee = 12, kEarth = 14;

struct Sample {
  double jd = 0;
  double value = 0;  // folded
  double speed = 0;  // degrees per day; NaN for a known point
  bool known = false;
  double continuous = 0;  // value plus whole wraps, running on without jumps
};

// The change from a to b, with the whole wraps between them that their
// speeds call for.
double Change(const Sample& a, const Sample& b, double wrap) {
  const double raw = b.value - a.value;
  if (wrap <= 0) return raw;
  double predicted = std::numeric_limits<double>::quiet_NaN();
  const double dt = b.jd - a.jd;
  if (!std::isnan(a.speed) && !std::isnan(b.speed)) predicted = (a.speed + b.speed) / 2.0 * dt;
  else if (!std::isnan(a.speed)) predicted = a.speed * dt;
  else if (!std::isnan(b.speed)) predicted = b.speed * dt;
  if (std::isnan(predicted)) predicted = 0;
  return raw + std::round((predicted - raw) / wrap) * wrap;
}

// How far the cubic through the ends (values and speeds) can stray from the
// straight line between them: dt * (|s_a - m| + |s_b - m|) * 4/27, m the
// line's slope.
double Bend(const Sample& a, const Sample& b, double wrap) {
  const double dt = b.jd - a.jd;
  const double slope = Change(a, b, wrap) / dt;
  return dt * (std::fabs(a.speed - slope) + std::fabs(b.speed - slope)) * 4.0 / 27.0;
}

// Moments inside (a, b) where the cubic through the ends' values and speeds
// turns (none, one or two), in order.
std::vector<double> TurningPoints(const Sample& a, const Sample& b, double wrap) {
  const double dt = b.jd - a.jd;
  const double d = Change(a, b, wrap);
  const double ua = a.speed * dt, ub = b.speed * dt;
  // p'(s) = ua + 2 (3d - 2ua - ub) s + 3 (ua + ub - 2d) s^2, s in (0, 1)
  const double c2 = 3.0 * (ua + ub - 2.0 * d), c1 = 2.0 * (3.0 * d - 2.0 * ua - ub), c0 = ua;
  std::vector<double> roots;
  if (std::fabs(c2) < 1e-12 * (std::fabs(c1) + std::fabs(c0) + 1e-300)) {
    if (c1 != 0) roots.push_back(-c0 / c1);
  } else {
    const double disc = c1 * c1 - 4.0 * c2 * c0;
    if (disc >= 0) {
      const double r = std::sqrt(disc);
      // The stable pair of roots.
      const double qv = -0.5 * (c1 + (c1 >= 0 ? r : -r));
      if (qv != 0) roots.push_back(c0 / qv);
      roots.push_back(qv / c2);
    }
  }
  const double edge = std::min(0.01, kMinute / dt);
  std::vector<double> inside;
  for (double s : roots)
    if (std::isfinite(s) && s > edge && s < 1.0 - edge) inside.push_back(a.jd + s * dt);
  std::sort(inside.begin(), inside.end());
  inside.erase(std::unique(inside.begin(), inside.end()), inside.end());
  return inside;
}

class Sampler {
 public:
  Sampler(Ephemeris& e, const CurveKey& what, double wrap, BodyNotes* notes, const std::atomic<bool>* cancel)
      : e_(e), what_(what), wrap_(wrap), notes_(notes), cancel_(cancel) {}

  bool Take(double jd, Sample& s) {
    if (failed_) return false;
    if (cancel_ && (++asked_ & 255) == 0 && cancel_->load(std::memory_order_relaxed)) failed_ = true;
    const CurveValue v = CurveValueAt(e_, what_, wrap_, jd, notes_);
    if (!v.ok) failed_ = true;
    s = Sample{jd, v.value, v.speed, false, 0};
    return !failed_;
  }

  // Halves [a, b] while it bends more than the tolerance, down to the
  // smallest width; then takes the turning points of the cubic through its
  // ends, so that every crest and trough of the curve is a point of it. The
  // points inside [a, b] are added in order.
  void Refine(const Sample& a, const Sample& b, double minWidth, double tolerance, int depth,
              std::vector<Sample>& out) {
    if (failed_ || depth > 40) return;
    if (b.jd - a.jd > 2.0 * minWidth && Bend(a, b, wrap_) > tolerance) {
      Sample m;
      if (!Take((a.jd + b.jd) / 2.0, m)) return;
      Refine(a, m, minWidth, tolerance, depth + 1, out);
      out.push_back(m);
      Refine(m, b, minWidth, tolerance, depth + 1, out);
      return;
    }
    for (double jd : TurningPoints(a, b, wrap_)) {
      Sample t;
      if (!Take(jd, t)) return;
      out.push_back(t);
    }
  }

  bool failed() const { return failed_; }

 private:
  Ephemeris& e_;
  const CurveKey& what_;
  const double wrap_;
  BodyNotes* notes_;
  const std::atomic<bool>* cancel_;
  unsigned asked_ = 0;
  bool failed_ = false;
};

// Per pixel column the first, lowest, highest and last points, and every known point.
std::vector<Sample> Decimated(const std::vector<Sample>& all, const SamplingGrid& grid, double column) {
  std::vector<Sample> out;
  out.reserve(std::min(all.size(), static_cast<size_t>(grid.columns) * 4 + 16));
  size_t i = 0;
  std::vector<size_t> keep;
  while (i < all.size()) {
    const double at = std::floor((all[i].jd - grid.fromJd) / column);
    size_t j = i;
    size_t lowest = i, highest = i;
    while (j < all.size() && std::floor((all[j].jd - grid.fromJd) / column) == at) {
      if (all[j].continuous < all[lowest].continuous) lowest = j;
      if (all[j].continuous > all[highest].continuous) highest = j;
      ++j;
    }
    keep.assign({i, lowest, highest, j - 1});
    for (size_t k = i; k < j; ++k)
      if (all[k].known) keep.push_back(k);
    std::sort(keep.begin(), keep.end());
    keep.erase(std::unique(keep.begin(), keep.end()), keep.end());
    for (size_t k : keep) out.push_back(all[k]);
    i = j;
  }
  return out;
}

// The nearer midpoints of a pair, by time, turned into one midpoint followed
// without its jumps: where the nearer one jumps by about half a circle
// (between neighbouring samples a midpoint moves well under 90 degrees; the
// Sun/Moon midpoint about 53 in a longest step), the other one is followed
// from there on.
void FollowOneMidpoint(std::vector<Sample>& samples, double wrap) {
  if (samples.empty()) return;
  double shift = 0;
  double previous = samples.front().value;
  for (size_t i = 1; i < samples.size(); ++i) {
    const double nearer = samples[i].value;
    if (std::fabs(std::remainder(nearer - previous, 360.0)) > 90.0) shift = shift == 0 ? 180.0 : 0.0;
    previous = nearer;
    samples[i].value = Folded(nearer + shift, wrap);
  }
}

}  // namespace

double LongestSampleStep(int16_t body) {
  if (body == kTrueNode || body == kOsculatingApogee) return 2.0;
  if (body == kAscendant || body == kMidheaven) return 1.0 / 64.0;
  if (body == kSun || body == kEarth || body == kMeanNode || body == kMeanApogee) return 16.0;
  if (body >= kJupiter && body <= kPluto) return 16.0;
  return 8.0;  // the Moon (crests 13.6 days apart), Mercury to Mars, the minor planets
}

double Folded(double value, double wrap) {
  if (wrap <= 0) return value;
  double f = std::fmod(value, wrap);
  if (f < 0) f += wrap;
  if (f >= wrap) f = 0;
  return f;
}

CurveValue CurveValueAt(Ephemeris& ephemeris, const CurveKey& what, double wrap, double jd, BodyNotes* notes) {
  if (what.natal) return {Folded(what.natalValue, wrap), 0, true};
  if (what.of != CurveOf::kBody) {
    const Position a = ephemeris.At(jd, what.body, what.helio, Coordinate::kLongitude, notes);
    const Position b = ephemeris.At(jd, what.other, what.helio, Coordinate::kLongitude, notes);
    if (!a.ok || !b.ok) return {0, 0, false};
    if (what.of == CurveOf::kElongation) return {Folded(a.value - b.value, wrap), a.speed - b.speed, true};
    return {Folded(NearerMidpoint(a.value, b.value), wrap), (a.speed + b.speed) / 2.0, true};
  }
  const Position p = ephemeris.At(jd, what.body, what.helio, what.coordinate, notes);
  if (!p.ok) return {0, 0, false};
  double speed = p.speed;
  if (what.body == kAscendant || what.body == kMidheaven) {
    if (what.coordinate == Coordinate::kDeclination) {
      speed = p.speed * 86400.0;  // the angles' declination speed is their change over one second
    } else {                      // their longitude comes without a speed
      const double after = ephemeris.At(jd + kMinute, what.body, what.helio, what.coordinate, notes).value;
      const double before = ephemeris.At(jd - kMinute, what.body, what.helio, what.coordinate, notes).value;
      speed = std::remainder(after - before, 360.0) / (2.0 * kMinute);
    }
  }
  return {Folded(p.value, wrap), speed, true};
}

std::vector<ChartPoint> SampleCurve(Ephemeris& ephemeris, const CurveKey& what, double wrap,
                                    const SamplingGrid& grid, const std::vector<std::pair<double, double>>& known,
                                    BodyNotes* notes, const std::atomic<bool>* cancel) {
  const double span = grid.toJd - grid.fromJd;
  if (!(span > 0) || !std::isfinite(span)) return {};
  if (what.natal) {
    const double v = Folded(what.natalValue, wrap);
    return {{grid.fromJd, v, 0}, {grid.toJd, v, 0}};
  }
  const int columns = std::max(1, grid.columns);
  const double column = span / columns;
  double longest = LongestSampleStep(what.body);
  if (what.other >= 0) longest = std::min(longest, LongestSampleStep(what.other));
  double step = std::min(column / 2.0, longest);
  step = std::max({step, column / 16.0, kMinute});
  step = std::exp2(std::round(std::log2(step)));
  while (span / step > kMaxBasePoints) step *= 2.0;
  // Halving pays while an interval spans more than half a column: inside a
  // column only its lowest and highest points show.
  const double minWidth = std::max(column / 4.0, kMinute);
  const double tolerance = 0.5 * std::max(grid.unitsPerPixel, 1e-9);

  Sampler sampler(ephemeris, what, wrap, notes, cancel);
  const double first = std::floor(grid.fromJd / step), last = std::ceil(grid.toJd / step);
  std::vector<Sample> all;
  all.reserve(static_cast<size_t>(last - first + 1) * 2);
  Sample previous;
  for (double k = first; k <= last; k += 1.0) {
    Sample s;
    if (!sampler.Take(k * step, s)) return {};
    if (k > first) sampler.Refine(previous, s, minWidth, tolerance, 0, all);
    all.push_back(s);
    previous = s;
  }
  if (sampler.failed()) return {};

  // The positions the events carry, at their moments inside the sampled span.
  std::vector<Sample> extra;
  for (const auto& [jd, value] : known)
    if (jd >= all.front().jd && jd <= all.back().jd)
      extra.push_back({jd, Folded(value, wrap), std::numeric_limits<double>::quiet_NaN(), true, 0});
  if (!extra.empty()) {
    std::sort(extra.begin(), extra.end(), [](const Sample& a, const Sample& b) { return a.jd < b.jd; });
    std::vector<Sample> merged;
    merged.reserve(all.size() + extra.size());
    std::merge(all.begin(), all.end(), extra.begin(), extra.end(), std::back_inserter(merged),
               [](const Sample& a, const Sample& b) { return a.jd < b.jd; });
    all.swap(merged);
  }

  // The nearer midpoint jumps half a circle where its pair stands opposite:
  // the curve follows one midpoint on through the jump instead (the other
  // one lies half a circle away, and the graph draws both).
  if (what.of == CurveOf::kMidpoint) FollowOneMidpoint(all, wrap);

  all.front().continuous = all.front().value;
  for (size_t i = 1; i < all.size(); ++i) all[i].continuous = all[i - 1].continuous + Change(all[i - 1], all[i], wrap);

  std::vector<ChartPoint> points;
  for (const Sample& s : Decimated(all, grid, column)) {
    const int32_t turn = wrap > 0 ? static_cast<int32_t>(std::lround((s.continuous - s.value) / wrap)) : 0;
    points.push_back({s.jd, s.value, turn});
  }
  return points;
}

}  // namespace quenfar
