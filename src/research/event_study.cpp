/*
 * Measures how a series moves after events, group by group, against a chance model. RunStudy
 * checks the options and values, builds every bar's change at each horizon and places each event
 * on its base bar. It then studies the groups on a worker pool: the mean, median and spread of
 * each group's changes, its average path over the window, and, when draws are asked for, a test
 * against a shift, years or bars null and a band of chance around the path. Each group draws from
 * its own stream, made from the seed and the group's key, so the threads running it do not change
 * the results. Benjamini–Hochberg q-values are then set across the tested pairs, and the Csv
 * functions and StudySummary write the result out.
 */
#include "research/event_study.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <numeric>

#include "astro/time_conversions.h"
#include "base/run_control.h"
#include "search/common/worker_pool.h"

namespace quenfar {
namespace {

// The change of the series from bar i to bar j, as sums of a term of bar j
// scaled by bar i and a term of bar i alone: change = term[j] * scale[i] +
// offset[i]. Lets many paths be summed with one multiply-add per offset.
struct ChangeTerms {
  // Each vector holds one entry per bar of the series.
  std::vector<double> term, scale, offset;

  // Percent case: x[i] = 50 and x[j] = 55 give 55 * (100 / 50) - 100 = 10.
  double Change(size_t i, size_t j) const { return term[j] * scale[i] + offset[i]; }
};

// The three kinds give 100 * x[j] / x[i] - 100, log(x[j] / x[i]) and x[j] - x[i]. RunStudy has
// already refused 0 for percent and values of 0 or below for log.
ChangeTerms MakeTerms(const std::vector<double>& x, ChangeKind kind) {
  ChangeTerms t;
  const size_t n = x.size();
  t.term.resize(n);
  t.scale.assign(n, 1.0);
  t.offset.resize(n);
  for (size_t i = 0; i < n; ++i) {
    switch (kind) {
      case ChangeKind::kPercent:
        t.term[i] = x[i];
        t.scale[i] = 100.0 / x[i];
        t.offset[i] = -100.0;
        break;
      case ChangeKind::kLog:
        t.term[i] = std::log(x[i]);
        t.offset[i] = -t.term[i];
        break;
      case ChangeKind::kDifference:
        t.term[i] = x[i];
        t.offset[i] = -x[i];
        break;
    }
  }
  return t;
}

// Takes the vector by value because nth_element reorders it; an empty vector gives 0.
double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  const size_t mid = v.size() / 2;
  std::nth_element(v.begin(), v.begin() + static_cast<long>(mid), v.end());
  const double upper = v[mid];
  if (v.size() % 2) return upper;
  // For an even count the lower middle is the largest value before mid: {4, 1, 3, 2} gives upper 3
  // and lower 2, so the median is 2.5.
  return (*std::max_element(v.begin(), v.begin() + static_cast<long>(mid)) + upper) / 2.0;
}

// A group's random stream: SplitMix64 (a 64-bit counter through a mixing
// function) started from the seed, the group's key and the stream's role.
class Stream {
 public:
  // The same seed, key and role always give the same sequence, whatever thread runs it. Roles 1
  // and 2 keep a group's test and its band on separate sequences.
  Stream(uint64_t seed, const std::string& key, uint64_t role) {
    uint64_t h = 0xCBF29CE484222325ull;  // FNV-1a of the key
    for (unsigned char c : key) h = (h ^ c) * 0x100000001B3ull;
    state_ = seed ^ (h * 0xD1B54A32D192ED03ull) ^ (role * 0x9E3779B97F4A7C15ull);
    Next();
  }

  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  // 0 .. count-1, uniform: the top 53 bits as a fraction of count (exact in
  // double arithmetic, the same on every machine).
  size_t Below(size_t count) {
    // The fraction lies in [0, 1). The min keeps rounding of the product from ever reaching count,
    // so count must be at least 1.
    const double unit = static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0);
    return std::min(count - 1, static_cast<size_t>(unit * static_cast<double>(count)));
  }

 private:
  uint64_t state_ = 0;
};

// The shifts 1..count of a null, one a draw: where the draws can take every
// shift (draws >= count), each once in a random order (a Fisher-Yates
// shuffle done as it goes); else uniformly, with replacement.
class ShiftOrder {
 public:
  // Only the case with a draw for every shift builds the list; with fewer draws Next draws with
  // replacement and order_ stays empty.
  ShiftOrder(size_t count, size_t draws, Stream& rng) : count_(count), rng_(rng) {
    if (draws >= count) {
      order_.resize(count);
      std::iota(order_.begin(), order_.end(), size_t{1});
    }
  }
  size_t Next() {
    if (order_.empty()) return 1 + rng_.Below(count_);
    // Swapping a random remaining shift into slot taken_ yields each shift once. This allows at
    // most count calls, which RunStudy keeps by drawing min(maxDraws, shifts).
    const size_t j = taken_ + rng_.Below(count_ - taken_);
    std::swap(order_[taken_], order_[j]);
    return order_[taken_++];
  }

 private:
  size_t count_;
  Stream& rng_;
  std::vector<size_t> order_;
  size_t taken_ = 0;
};

// The value at a share (0..1) of the values, between neighbours, as if
// sorted (the values are reordered).
double Quantile(std::vector<double>& values, double share) {
  if (values.empty()) return 0;
  // Linear interpolation at share * (n - 1). For {1, 2, 3, 4, 5} and share 0.025, pos is 0.1, so
  // the result is 1 + (2 - 1) * 0.1 = 1.1.
  const double pos = share * static_cast<double>(values.size() - 1);
  const size_t lo = static_cast<size_t>(std::floor(pos));
  std::nth_element(values.begin(), values.begin() + static_cast<long>(lo), values.end());
  const double low = values[lo];
  if (lo + 1 >= values.size()) return low;
  // After nth_element every value past lo is at least the lo-th, so their minimum is the next
  // value in sorted order.
  const double high = *std::min_element(values.begin() + static_cast<long>(lo) + 1, values.end());
  return low + (high - low) * (pos - static_cast<double>(lo));
}

std::string Number(double v, int decimals) {
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  if (ec != std::errc()) return "0";
  std::string s(buf, end);
  // A result made only of '-', '0' and '.' is a zero and is written without a minus: -0.0000001 at
  // 6 decimals becomes 0.000000.
  if (s.find_first_not_of("-0.") == std::string::npos) s = decimals > 0 ? "0." + std::string(static_cast<size_t>(decimals), '0') : "0";
  return s;
}

// A p- or q-value: 6 significant digits, never in exponent form.
std::string Probability(double p) {
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, p, std::chars_format::general, 6);
  std::string s(buf, end);
  // Exponent form falls back to 12 fixed decimals, so 1.5e-7 becomes 0.000000150000.
  if (ec != std::errc() || s.find('e') != std::string::npos) return Number(p, 12);
  return s;
}

// A text cell: quoted where it holds a comma or a quote.
std::string Cell(const std::string& text) {
  // Inside the quotes each quote is doubled, so a"b becomes "a""b".
  if (text.find_first_of(",\"") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

// The sample standard deviation of values around their mean; 0 below two.
double StandardDeviation(const double* v, size_t count, size_t stride, double mean) {
  if (count < 2) return 0;
  double sum = 0;
  for (size_t i = 0; i < count; ++i) {
    const double d = v[i * stride] - mean;
    sum += d * d;
  }
  return std::sqrt(sum / static_cast<double>(count - 1));
}

// The largest value a change may reach in size, for every mean and
// spread of the study to stay a finite number.
constexpr double kLargestChange = 1e100;

// The lowest share of the null's draws that counts as "as far": equal within
// rounding counts as at least as far.
constexpr double kAsFar = 1.0 - 1e-12;

// A local moment moved by whole mean years, circularly within
// [from, from + years whole years).
double ShiftedByYears(double key, double from, int years, size_t shift) {
  // key and from are in seconds, a year being kMeanYearDays * 86400. fmod can leave a negative
  // remainder, which is brought back into [0, span). For example, with years = 10, a key 9.5 years
  // after from and shift 1: 10.5 mod 10 puts the event 0.5 years after from.
  constexpr double kYear = kMeanYearDays * 86400.0;
  const double span = years * kYear;
  double t = std::fmod(key - from + static_cast<double>(shift) * kYear, span);
  if (t < 0) t += span;
  return from + t;
}

}  // namespace

const char* ChangeKindName(ChangeKind kind) {
  switch (kind) {
    case ChangeKind::kPercent: return "percent";
    case ChangeKind::kLog: return "log";
    case ChangeKind::kDifference: return "difference";
  }
  // A value outside the enumerators gives an empty name.
  return "";
}

const char* NullKindName(NullKind kind) {
  switch (kind) {
    case NullKind::kShift: return "shift";
    case NullKind::kYears: return "years";
    case NullKind::kBars: return "bars";
  }
  // As with ChangeKindName, an unknown kind gives an empty name.
  return "";
}

// Only the column name and values are filled; the years null needs series.when to match the bars.
Series SeriesOfValues(std::vector<double> values) {
  Series s;
  s.column = "value";
  s.value = std::move(values);
  return s;
}

// Ranks the p-values with ties kept in input order, then walks from the largest rank down, keeping
// a running minimum of p * m / rank capped at 1. For p = {0.01, 0.04, 0.03}, ranks 3, 2 and 1 give
// 0.04, 0.045 and 0.03, so q = {0.03, 0.04, 0.04}.
std::vector<double> BenjaminiHochberg(const std::vector<double>& p) {
  const size_t m = p.size();
  std::vector<size_t> order(m);
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return p[a] < p[b]; });
  std::vector<double> q(m, 1.0);
  double running = 1.0;
  for (size_t r = m; r-- > 0;) {
    const double candidate = p[order[r]] * static_cast<double>(m) / static_cast<double>(r + 1);
    running = std::min(running, candidate);
    q[order[r]] = std::min(1.0, running);
  }
  return q;
}

StudyResult RunStudy(const Series& series, const StudyEvents& events, const StudyOptions& given) {
  StudyResult result;
  StudyOptions options = given;
  // Repeated horizons are one horizon (in the order first given).
  options.horizons.clear();
  for (int h : given.horizons)
    if (std::find(options.horizons.begin(), options.horizons.end(), h) == options.horizons.end()) options.horizons.push_back(h);
  result.options = options;
  // fail keeps the options already stored but empties groups and events, so a caller gets the
  // problem and no partial rows.
  const auto fail = [&](const std::string& why) {
    result.problem = why;
    result.groups.clear();
    result.events.clear();
    return result;
  };
  if (options.horizons.empty()) return fail("No horizon is given.");
  for (int h : options.horizons)
    if (h < 1 || h > kMaxStudyHorizon)
      return fail("The horizon " + std::to_string(h) + " is outside 1 to " + std::to_string(kMaxStudyHorizon) + " bars.");
  if (options.window < 0 || options.window > kMaxStudyWindow)
    return fail("The window " + std::to_string(options.window) + " is outside 0 to " + std::to_string(kMaxStudyWindow) + " bars.");
  if (options.draws != kAutoDraws && (options.draws < 0 || options.draws > kMaxStudyDraws))
    return fail("The number of draws " + std::to_string(options.draws) + " is outside 0 to " + std::to_string(kMaxStudyDraws) + ".");
  const size_t eventCount = events.eventGroup.size();
  // eventBase must match the events one for one. Keys, moments and group keys may be left empty,
  // but when given they must match too.
  if (events.eventBase.size() != eventCount || (!events.eventKey.empty() && events.eventKey.size() != eventCount) ||
      (!events.eventJd.empty() && events.eventJd.size() != eventCount) ||
      (!events.groupKeys.empty() && events.groupKeys.size() != events.groupNames.size()))
    return fail("The events, their bars, moments and groups differ in number.");
  const std::vector<double>& values = series.value;
  const size_t n = values.size();
  const int hmaxInt = *std::max_element(options.horizons.begin(), options.horizons.end());
  const size_t hmax = static_cast<size_t>(hmaxInt);
  // Some base needs hmax bars after it: with n = 30 and hmax = 30 no change can be taken.
  if (n <= hmax)
    return fail("The series has " + std::to_string(n) + " bars: too few for a horizon of " + std::to_string(hmaxInt) + " bars.");
  // Values every change can be taken from, and changes of a size the means
  // and spreads can hold.
  size_t largest = 0, smallest = 0;
  for (size_t i = 0; i < n; ++i) {
    if (!std::isfinite(values[i])) return fail("The value of " + BarText(series, i) + " is no finite number.");
    if (options.change == ChangeKind::kPercent && values[i] == 0)
      return fail("The value of " + BarText(series, i) +
                  " is 0, and a percent change from 0 has no value: take the difference instead.");
    if (options.change == ChangeKind::kLog && values[i] <= 0)
      return fail("The value of " + BarText(series, i) +
                  " is 0 or below, and its logarithm has no value: take the difference instead.");
    // largest and smallest are the indices of the values largest and smallest in size, for the
    // range checks below.
    if (std::fabs(values[i]) > std::fabs(values[largest])) largest = i;
    if (std::fabs(values[i]) < std::fabs(values[smallest])) smallest = i;
  }
  // Values of size up to 5e99 keep every difference within kLargestChange.
  if (options.change == ChangeKind::kDifference && std::fabs(values[largest]) > kLargestChange / 2)
    return fail("The value of " + BarText(series, largest) + " is too large: its changes could not be averaged (the study takes values up to 5e99 in size).");
  // A ratio of size up to 1e98 between values keeps percent changes near 1e100 at most.
  if (options.change == ChangeKind::kPercent && std::fabs(values[largest]) / std::fabs(values[smallest]) > kLargestChange / 100)
    return fail("The values of " + BarText(series, smallest) + " and " + BarText(series, largest) +
                " lie too far apart: percent changes between them could not be averaged; take the log or the difference instead.");
  const ChangeTerms terms = MakeTerms(values, options.change);
  const size_t horizonCount = options.horizons.size();

  // The bars that can be drawn for the horizons, and their changes.
  const size_t drawable = n - hmax;
  // changes[i * horizonCount + k]: from bar i at horizon k (a bar's changes side by side).
  std::vector<double> changes(drawable * horizonCount);
  std::vector<double> chanceMean(horizonCount, 0.0);
  for (size_t k = 0; k < horizonCount; ++k) {
    const size_t h = static_cast<size_t>(options.horizons[k]);
    double sum = 0;
    for (size_t i = 0; i < drawable; ++i) sum += changes[i * horizonCount + k] = terms.Change(i, i + h);
    // chanceMean is the mean change over every drawable bar, the centre for the shift and bars
    // nulls.
    chanceMean[k] = sum / static_cast<double>(drawable);
  }
  const size_t K = static_cast<size_t>(options.window);
  // A path needs at least one base with K bars on either side, so n must exceed 2K.
  const bool withPath = K > 0 && n > 2 * K;
  const size_t width = 2 * K + 1;
  const size_t pathBars = withPath ? n - 2 * K : 0;  // the bases K .. n-1-K

  // The groups' events, and each event's row.
  const size_t groupCount = events.groupNames.size();
  std::vector<std::vector<size_t>> members(groupCount);
  result.groups.resize(groupCount);
  result.events.resize(eventCount);
  for (size_t e = 0; e < eventCount; ++e) {
    const int32_t g = events.eventGroup[e];
    if (g < 0 || static_cast<size_t>(g) >= groupCount) return fail("An event names a group that is not given.");
    StudyEventRow& row = result.events[e];
    row.group = g;
    row.jd = events.eventJd.empty() ? 0.0 : events.eventJd[e];
    row.change.assign(horizonCount, std::numeric_limits<double>::quiet_NaN());
    ++result.groups[static_cast<size_t>(g)].events;
    const int32_t bar = events.eventBase[e];
    // An event needs a bar after its base to have any change. One outside 0 .. n - 2 only adds to
    // eventsOffSeries and keeps NaN changes.
    if (bar < 0 || static_cast<size_t>(bar) + 1 >= n) {
      ++result.eventsOffSeries;
      continue;
    }
    row.base = bar;
    const size_t base = static_cast<size_t>(bar);
    // A base past drawable still gets the horizons that fit: with n = 100, hmax = 20 and base 90,
    // horizon 5 is filled, horizon 20 stays NaN, and the event is left out of the test.
    row.used = base < drawable;
    for (size_t k = 0; k < horizonCount; ++k) {
      const size_t h = static_cast<size_t>(options.horizons[k]);
      if (base + h < n) row.change[k] = terms.Change(base, base + h);
    }
    // Only events on the series join members.
    members[static_cast<size_t>(g)].push_back(e);
  }

  // The years null: each event moved by whole years within the whole years
  // the bars of the horizons (and of the path) span.
  std::vector<double> ends;
  int years = 0, pathYears = 0;
  double yearsFrom = 0, pathYearsFrom = 0;
  if (options.null == NullKind::kYears) {
    if (series.when.size() != n || events.eventKey.size() != eventCount)
      return fail("The years null needs the dates of the bars and the moments of the events.");
    ends = BarEnds(series);
    constexpr double kYear = kMeanYearDays * 86400.0;
    yearsFrom = ends[0];
    // years counts the whole mean years between the first bar's end and that of the last drawable
    // bar. With fewer than two there is no shift but the events' own moments.
    years = static_cast<int>(std::floor((ends[drawable] - ends[0]) / kYear));
    if (years < 2)
      return fail("The bars with " + std::to_string(hmaxInt) + " bars after them span " + std::to_string(std::max(years, 0)) +
                  " whole year" + (years == 1 ? "" : "s") + ": the years null needs two or more.");
    if (withPath) {
      pathYearsFrom = ends[K];
      // The path's bases run from K to n - 1 - K, so their whole years are counted separately.
      pathYears = static_cast<int>(std::floor((ends[n - K] - ends[K]) / kYear));
    }
  }

  // The tests: every group and horizon with events; the draws they need.
  int tests = 0;
  for (size_t g = 0; g < groupCount; ++g) {
    bool any = false;
    for (size_t e : members[g]) any = any || result.events[e].used;
    // Each group with a used event is tested at every horizon.
    if (any) tests += static_cast<int>(horizonCount);
  }
  size_t maxDraws = 0;
  if (options.draws == kAutoDraws)
    maxDraws = std::min<size_t>(kMaxStudyDraws, static_cast<size_t>(std::ceil(20.0 * tests / kStudyLevel)));
  else
    maxDraws = static_cast<size_t>(options.draws);
  // With no draws nothing is tested, so tests is reported as 0.
  result.tests = maxDraws > 0 ? tests : 0;
  result.maxDraws = static_cast<int>(maxDraws);

  // Each call writes only result.groups[g] and sorts only members[g], and only reads the shared
  // tables, so groups can be studied on separate threads.
  const auto studyGroup = [&](size_t g) {
    GroupStudy& out = result.groups[g];
    out.name = events.groupNames[g];
    // The group's events on the series, by base bar.
    std::vector<size_t>& own = members[g];
    std::stable_sort(own.begin(), own.end(),
                     [&](size_t a, size_t b) { return result.events[a].base < result.events[b].base; });
    out.onSeries = static_cast<int>(own.size());
    for (size_t i = 1; i < own.size(); ++i) {
      const int gap = result.events[own[i]].base - result.events[own[i - 1]].base;
      // minGapBars is the smallest distance in bars between neighbouring bases, counting unused
      // events too; a negative value means no pair was seen.
      if (out.minGapBars < 0 || gap < out.minGapBars) out.minGapBars = gap;
    }
    std::vector<size_t> used, pathUsed;          // base bars
    std::vector<double> usedKeys, pathKeys;      // their local moments (the years null)
    for (size_t e : own) {
      const size_t bar = static_cast<size_t>(result.events[e].base);
      const double key = events.eventKey.empty() ? 0.0 : events.eventKey[e];
      if (bar < drawable) {
        used.push_back(bar);
        usedKeys.push_back(key);
      }
      // A path needs K bars on both sides of its base, so this set can differ from used.
      if (withPath && bar >= K && bar + K < n) {
        pathUsed.push_back(bar);
        pathKeys.push_back(key);
      }
    }
    const size_t m = used.size();
    out.horizons.resize(horizonCount);
    std::vector<double> observed(horizonCount, 0.0);
    for (size_t k = 0; k < horizonCount; ++k) {
      HorizonStats& s = out.horizons[k];
      s.horizon = options.horizons[k];
      s.count = static_cast<int>(m);
      s.chanceMean = chanceMean[k];
      // Events closer than the horizon share bars of their changes; the table warns of this.
      s.overlapping = out.minGapBars >= 0 && out.minGapBars < s.horizon;
      if (m == 0) continue;
      std::vector<double> c(m);
      int positive = 0;
      double sum = 0;
      for (size_t i = 0; i < m; ++i) {
        c[i] = changes[used[i] * horizonCount + k];
        sum += c[i];
        positive += c[i] > 0 ? 1 : 0;
      }
      s.mean = observed[k] = sum / static_cast<double>(m);
      s.sharePositive = static_cast<double>(positive) / static_cast<double>(m);
      // The standard error is the sample deviation over sqrt(m); with one event it is 0.
      s.standardError = StandardDeviation(c.data(), m, 1, s.mean) / std::sqrt(static_cast<double>(m));
      s.median = Median(std::move(c));
    }
    // The path and the group's own band.
    const size_t mp = pathUsed.size();
    out.pathCount = static_cast<int>(mp);
    if (withPath) {
      out.path.assign(width, 0.0);
      out.pathLow.assign(width, 0.0);
      out.pathHigh.assign(width, 0.0);
      std::vector<double> at(mp * width);
      for (size_t i = 0; i < mp; ++i)
        for (size_t j = 0; j < width; ++j) at[i * width + j] = terms.Change(pathUsed[i], pathUsed[i] - K + j);
      if (mp > 0)
        for (size_t j = 0; j < width; ++j) {
          double sum = 0;
          for (size_t i = 0; i < mp; ++i) sum += at[i * width + j];
          out.path[j] = sum / static_cast<double>(mp);
          // The group's own band is the mean plus or minus 1.96 standard errors, read down column
          // j with a stride of width.
          const double half = 1.96 * StandardDeviation(at.data() + j, mp, width, out.path[j]) / std::sqrt(static_cast<double>(mp));
          out.pathLow[j] = out.path[j] - half;
          out.pathHigh[j] = out.path[j] + half;
        }
    }
    if (maxDraws == 0) return;
    // The random stream falls back to the group's name when no key is given.
    const std::string& key = events.groupKeys.empty() || events.groupKeys[g].empty() ? out.name : events.groupKeys[g];

    // The test: the group's mean change against the null's.
    if (m > 0) {
      // The null's shifts, and its centre.
      size_t shifts = std::numeric_limits<size_t>::max();  // bars: no end
      std::vector<double> centre = chanceMean;
      std::vector<double> yearMeans;  // years: the group's means at every shift 1..years-1
      // Shifts of fewer bars than the longest horizon would keep part of
      // each event's own changes: they are left out, both ways round.
      if (options.null == NullKind::kShift) shifts = drawable >= 2 * hmax ? drawable - 2 * hmax + 1 : 0;
      if (options.null == NullKind::kYears) {
        // Years: the group's means at each shift 1 .. years - 1 are worked out once and drawn from
        // below; a shift of a full `years` would bring every event back to itself.
        shifts = static_cast<size_t>(years - 1);
        yearMeans.assign(shifts * horizonCount, 0.0);
        for (size_t y = 1; y <= shifts; ++y) {
          double* sums = yearMeans.data() + (y - 1) * horizonCount;
          for (size_t i = 0; i < m; ++i) {
            const int32_t bar = BaseBarAt(ends, ShiftedByYears(usedKeys[i], yearsFrom, years, y));
            const double* drawn = changes.data() + static_cast<size_t>(bar) * horizonCount;
            for (size_t k = 0; k < horizonCount; ++k) sums[k] += drawn[k];
          }
          for (size_t k = 0; k < horizonCount; ++k) sums[k] /= static_cast<double>(m);
        }
        // The centre of all the shifts, the group's own among them.
        for (size_t k = 0; k < horizonCount; ++k) {
          double sum = observed[k];
          for (size_t y = 0; y < shifts; ++y) sum += yearMeans[y * horizonCount + k];
          // The years null is centred on the mean over all the rotations, the unshifted one
          // included, not on chanceMean.
          centre[k] = sum / static_cast<double>(shifts + 1);
        }
      }
      // The shift and years nulls can draw no more than their shifts; the bars null has no limit
      // and draws maxDraws.
      const size_t draws = std::min(maxDraws, shifts);
      Stream rng(options.seed, key, 1);
      // The bars null never calls order.Next, so a count of 1 keeps it from building a huge list.
      ShiftOrder order(shifts == std::numeric_limits<size_t>::max() ? 1 : shifts, draws, rng);
      const size_t kept = std::min<size_t>(kBandDraws, draws);  // the draws the null's spread comes from
      std::vector<double> nullMeans(horizonCount * kept);
      // farther counts the draws at least as far from the centre as the group's mean, in either
      // direction. stoppedAt records the draw at which a horizon reached kStopAfter of them.
      std::vector<size_t> farther(horizonCount, 0), stoppedAt(horizonCount, 0);
      std::vector<double> away(horizonCount), sums(horizonCount);
      for (size_t k = 0; k < horizonCount; ++k) away[k] = std::fabs(observed[k] - centre[k]);
      size_t stopped = 0, made = 0;
      for (size_t d = 0; d < draws; ++d) {
        std::fill(sums.begin(), sums.end(), 0.0);
        switch (options.null) {
          case NullKind::kShift: {
            const size_t u = hmax - 1 + order.Next();  // hmax .. drawable - hmax
            for (size_t i = 0; i < m; ++i) {
              size_t bar = used[i] + u;
              if (bar >= drawable) bar -= drawable;
              const double* drawn = changes.data() + bar * horizonCount;
              for (size_t k = 0; k < horizonCount; ++k) sums[k] += drawn[k];
            }
            for (double& v : sums) v /= static_cast<double>(m);
            break;
          }
          case NullKind::kBars: {
            for (size_t i = 0; i < m; ++i) {
              const double* drawn = changes.data() + rng.Below(drawable) * horizonCount;
              for (size_t k = 0; k < horizonCount; ++k) sums[k] += drawn[k];
            }
            for (double& v : sums) v /= static_cast<double>(m);
            break;
          }
          case NullKind::kYears: {
            const size_t y = order.Next();
            std::copy_n(yearMeans.begin() + static_cast<long>((y - 1) * horizonCount), horizonCount, sums.begin());
            break;
          }
        }
        made = d + 1;
        for (size_t k = 0; k < horizonCount; ++k) {
          if (d < kept) nullMeans[k * kept + d] = sums[k];
          if (stoppedAt[k] != 0) continue;
          // A stopped horizon counts no further, but its null means are still stored for the first
          // kept draws.
          if (std::fabs(sums[k] - centre[k]) >= away[k] * kAsFar && ++farther[k] == static_cast<size_t>(kStopAfter)) {
            stoppedAt[k] = made;
            ++stopped;
          }
        }
        // The loop ends early only when every horizon has stopped and the spread has all its kept
        // draws.
        if (stopped == horizonCount && made >= kept) break;
      }
      const size_t spread = std::min(made, kept);
      for (size_t k = 0; k < horizonCount; ++k) {
        HorizonStats& s = out.horizons[k];
        s.chanceMean = centre[k];
        // With no draw only the centre is set; s.draws is not filled, so the horizon stays out of
        // the q-values.
        if (made == 0) continue;
        if (stoppedAt[k] != 0) {
          s.draws = static_cast<int>(stoppedAt[k]);
          // A stopped horizon's p is kStopAfter over the draws it took to get there.
          s.p = static_cast<double>(kStopAfter) / static_cast<double>(stoppedAt[k]);
        } else {
          s.draws = static_cast<int>(made);
          // Otherwise the observed mean counts as one more draw: 3 as far in 999 draws gives 4 /
          // 1000 = 0.004, never 0.
          s.p = static_cast<double>(1 + farther[k]) / static_cast<double>(1 + made);
        }
        double* drawn = nullMeans.data() + k * kept;
        double sum = 0;
        for (size_t d = 0; d < spread; ++d) sum += drawn[d];
        // The null's spread, z and 95% range come from the first min(made, kept) draws, whether or
        // not the horizon stopped.
        s.chanceSd = StandardDeviation(drawn, spread, 1, sum / static_cast<double>(spread));
        s.z = s.chanceSd > 0 ? (s.mean - s.chanceMean) / s.chanceSd : 0.0;
        std::vector<double> column(drawn, drawn + spread);
        s.chanceLow = Quantile(column, 0.025);
        s.chanceHigh = Quantile(column, 0.975);
      }
    }

    // The band of chance around the path.
    if (withPath && mp > 0) {
      size_t shifts = std::numeric_limits<size_t>::max();
      // Shifts that keep part of the paths' own bars are left out.
      if (options.null == NullKind::kShift) shifts = pathBars >= 4 * K ? pathBars - 4 * K + 1 : 0;
      if (options.null == NullKind::kYears) shifts = pathYears >= 2 ? static_cast<size_t>(pathYears - 1) : 0;
      // The band uses at most kBandDraws draws. With no shift allowed the group gets no band, and
      // returning ends its study, since the band comes last.
      const size_t draws = std::min({maxDraws, static_cast<size_t>(kBandDraws), shifts});
      if (draws == 0) return;
      Stream rng(options.seed, key, 2);
      ShiftOrder order(shifts == std::numeric_limits<size_t>::max() ? 1 : shifts, draws, rng);
      std::vector<double> paths(draws * width);
      std::vector<double> acc(width);
      std::vector<size_t> bars(mp);
      for (size_t d = 0; d < draws; ++d) {
        switch (options.null) {
          case NullKind::kShift: {
            const size_t u = 2 * K - 1 + order.Next();  // 2K .. pathBars - 2K
            // Shifted bases wrap within K .. n - 1 - K, so every drawn path has K bars on each
            // side.
            for (size_t i = 0; i < mp; ++i) bars[i] = K + (pathUsed[i] - K + u) % pathBars;
            break;
          }
          case NullKind::kBars:
            for (size_t i = 0; i < mp; ++i) bars[i] = K + rng.Below(pathBars);
            break;
          case NullKind::kYears: {
            const size_t y = order.Next();
            for (size_t i = 0; i < mp; ++i)
              bars[i] = static_cast<size_t>(BaseBarAt(ends, ShiftedByYears(pathKeys[i], pathYearsFrom, pathYears, y)));
            break;
          }
        }
        std::fill(acc.begin(), acc.end(), 0.0);
        double offsets = 0;
        for (size_t bar : bars) {
          // Adding term * scale for each base and its offset once per base gives the sum of
          // Change(bar, bar - K + j) without working out each change.
          const double scale = terms.scale[bar];
          const double* term = terms.term.data() + (bar - K);
          double* sum = acc.data();
          for (size_t j = 0; j < width; ++j) sum[j] += term[j] * scale;  // vectorized (see CMakeLists.txt)
          offsets += terms.offset[bar];
        }
        // By offset, then draw: each offset's draws side by side for the band.
        for (size_t j = 0; j < width; ++j) paths[j * draws + d] = (acc[j] + offsets) / static_cast<double>(mp);
      }
      out.bandLow.assign(width, 0.0);
      out.bandHigh.assign(width, 0.0);
      std::vector<double> column(draws);
      for (size_t j = 0; j < width; ++j) {
        std::copy_n(paths.begin() + static_cast<long>(j * draws), draws, column.begin());
        out.bandLow[j] = Quantile(column, 0.025);
        out.bandHigh[j] = Quantile(column, 0.975);
      }
    }
  };

  // No more threads than groups, and at least one.
  WorkerPool pool(std::min<int>(ThreadsFor(options.threads), static_cast<int>(std::max<size_t>(groupCount, 1))));
  pool.ForEach(groupCount, [&](size_t g, int) { studyGroup(g); });

  // The q-values across every group and horizon that was tested.
  if (maxDraws > 0) {
    std::vector<double> p;
    std::vector<HorizonStats*> tested;
    for (GroupStudy& g : result.groups)
      for (HorizonStats& s : g.horizons)
        if (s.count > 0 && s.draws > 0) {
          p.push_back(s.p);
          tested.push_back(&s);
        }
    const std::vector<double> q = BenjaminiHochberg(p);
    // p and tested are filled in the same order, so q[i] goes back to its own horizon.
    for (size_t i = 0; i < tested.size(); ++i) tested[i]->q = q[i];
  }
  return result;
}

const std::vector<std::string>& StudyTableHeadings() {
  static const std::vector<std::string> kHeadings = {
      "group",         "events",     "on series", "horizon",     "events used", "mean", "median",
      "share positive", "standard error", "chance mean", "chance sd", "chance low", "chance high", "z",
      "p",             "q",          "null",      "draws",       "warning"};
  return kHeadings;
}

std::string StudyTableCsv(const StudyResult& study) {
  const std::string end = "\r\n";
  std::string out;
  for (const std::string& h : StudyTableHeadings()) out += (out.empty() ? "" : ",") + h;
  out += end;
  struct Row {
    const GroupStudy* g;
    const HorizonStats* s;
  };
  std::vector<Row> rows;
  for (const GroupStudy& g : study.groups)
    for (const HorizonStats& s : g.horizons) rows.push_back({&g, &s});
  // Rows sort by q, then p, then group name, then horizon; stable_sort keeps full ties in group
  // order.
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    if (a.s->q != b.s->q) return a.s->q < b.s->q;
    if (a.s->p != b.s->p) return a.s->p < b.s->p;
    if (a.g->name != b.g->name) return a.g->name < b.g->name;
    return a.s->horizon < b.s->horizon;
  });
  const int hmax = study.options.horizons.empty()
                       ? 0
                       : *std::max_element(study.options.horizons.begin(), study.options.horizons.end());
  // With no draws the null column reads none.
  const std::string null = study.maxDraws > 0 ? NullKindName(study.options.null) : "none";
  for (const Row& r : rows) {
    std::string warning;
    // The overlap warning takes precedence over the one for no used event.
    if (r.s->overlapping)
      warning = "events closer than the horizon (" + std::to_string(r.g->minGapBars) + " bars apart)";
    else if (r.s->count == 0)
      warning = "no event with " + std::to_string(hmax) + " bars after its base";
    out += Cell(r.g->name) + "," + std::to_string(r.g->events) + "," + std::to_string(r.g->onSeries) + "," +
           std::to_string(r.s->horizon) + "," + std::to_string(r.s->count) + "," + Number(r.s->mean, 6) + "," +
           Number(r.s->median, 6) + "," + Number(r.s->sharePositive, 4) + "," + Number(r.s->standardError, 6) + "," +
           Number(r.s->chanceMean, 6) + "," + Number(r.s->chanceSd, 6) + "," + Number(r.s->chanceLow, 6) + "," +
           Number(r.s->chanceHigh, 6) + "," + Number(r.s->z, 4) + "," + Probability(r.s->p) + "," +
           Probability(r.s->q) + "," + null + "," + std::to_string(r.s->draws) + "," + Cell(warning) + end;
  }
  return out;
}

std::string StudyPathsCsv(const StudyResult& study) {
  const std::string end = "\r\n";
  std::string out = "offset";
  for (const GroupStudy& g : study.groups)
    for (const char* column : {" mean", " own low", " own high", " chance low", " chance high"}) out += "," + Cell(g.name + column);
  out += end;
  const int K = study.options.window;
  bool any = false;
  for (const GroupStudy& g : study.groups) any = any || !g.path.empty();
  // With no path at all, only the heading line is written.
  if (!any) return out;
  for (int k = -K; k <= K; ++k) {
    out += std::to_string(k);
    const size_t j = static_cast<size_t>(k + K);
    for (const GroupStudy& g : study.groups) {
      // A group with no path or no path events gets five empty cells, which keeps the columns
      // aligned.
      if (g.path.empty() || g.pathCount == 0) {
        out += ",,,,,";
        continue;
      }
      out += "," + Number(g.path[j], 6) + "," + Number(g.pathLow[j], 6) + "," + Number(g.pathHigh[j], 6);
      if (g.bandLow.empty()) out += ",,";
      else out += "," + Number(g.bandLow[j], 6) + "," + Number(g.bandHigh[j], 6);
    }
    out += end;
  }
  return out;
}

std::string StudyEventsCsv(const StudyResult& study, const Series& series) {
  const std::string end = "\r\n";
  std::string out = "group,jd,utc,base date,base line,used";
  for (int h : study.options.horizons) out += ",change " + std::to_string(h);
  out += end;
  for (const StudyEventRow& e : study.events) {
    const std::string& name = study.groups[static_cast<size_t>(e.group)].name;
    std::string utc;
    // A jd of 0 means no moment, so events given without moments get empty jd and utc cells.
    if (e.jd != 0) {
      utc = FormatIsoLocalTime(EventLocalTime(e.jd, 0.0, DateCalendar::kProlepticGregorian));
      // Character 10 of the local text is replaced by T and a Z is appended; an offset of 0 makes
      // the local time UTC.
      if (!utc.empty()) utc = utc.substr(0, 10) + "T" + utc.substr(11) + "Z";
    }
    out += Cell(name) + "," + (e.jd != 0 ? Number(e.jd, 6) : std::string()) + "," + utc + ",";
    if (e.base >= 0) {
      const size_t b = static_cast<size_t>(e.base);
      // The line cell is left empty where the series has no line number for that bar.
      out += BarDateText(series, b) + "," + (b < series.line.size() ? std::to_string(series.line[b]) : std::string());
    } else {
      out += ",";
    }
    out += std::string(",") + (e.used ? "1" : "0");
    // Changes that could not be taken, left NaN, become empty cells.
    for (double c : e.change) out += "," + (std::isfinite(c) ? Number(c, 6) : std::string());
    out += end;
  }
  return out;
}

std::string StudySummary(const StudyResult& study, const std::string& against) {
  int found = 0;
  for (const GroupStudy& g : study.groups)
    for (const HorizonStats& h : g.horizons) found += h.q < 0.05 ? 1 : 0;
  const std::string draws = study.maxDraws == 0 ? std::string("no draws")
                                                : "the " + std::string(NullKindName(study.options.null)) + " null, at most " +
                                                      std::to_string(study.maxDraws) + " draws a group";
  return "study of " + std::to_string(study.groups.size()) + " groups against " + against + ": " + draws + ", seed " +
         std::to_string(study.options.seed) + "; " + std::to_string(found) + " group and horizon pairs with q < 0.05";
}

}  // namespace quenfar
