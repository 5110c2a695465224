#include "research/event_study.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numeric>

#include "base/run_control.h"
#include "search/common/worker_pool.h"

namespace quenfar {
namespace {

// The change of the series from bar i to bar j, as sums of a term of bar j
// scaled by bar i and a term of bar i alone: change = term[j] * scale[i] +
// offset[i]. Lets many paths be summed with one multiply-add per offset.
struct ChangeTerms {
  std::vector<double> term, scale, offset;

  double Change(size_t i, size_t j) const { return term[j] * scale[i] + offset[i]; }
};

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

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  const size_t mid = v.size() / 2;
  std::nth_element(v.begin(), v.begin() + static_cast<long>(mid), v.end());
  const double upper = v[mid];
  if (v.size() % 2) return upper;
  return (*std::max_element(v.begin(), v.begin() + static_cast<long>(mid)) + upper) / 2.0;
}

// The random stream of a group: SplitMix64 from the seed and the group's
// number (a 64-bit counter through a mixing function; one add and three
// multiplies a number).
class GroupStream {
 public:
  GroupStream(uint64_t seed, size_t group) : state_(seed ^ (0xD1B54A32D192ED03ull * (static_cast<uint64_t>(group) + 1))) {}

  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  // A bar first .. first+count-1, uniform: the top 53 bits as a fraction
  // of count (exact in double arithmetic, the same on every machine).
  size_t Bar(size_t first, size_t count) {
    const double unit = static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0);
    return first + std::min(count - 1, static_cast<size_t>(unit * static_cast<double>(count)));
  }

 private:
  uint64_t state_;
};

// The value at a share (0..1) of the values, between neighbours, as if
// sorted (the values are reordered).
double Quantile(std::vector<double>& values, double share) {
  if (values.empty()) return 0;
  const double pos = share * static_cast<double>(values.size() - 1);
  const size_t lo = static_cast<size_t>(std::floor(pos));
  std::nth_element(values.begin(), values.begin() + static_cast<long>(lo), values.end());
  const double low = values[lo];
  if (lo + 1 >= values.size()) return low;
  const double high = *std::min_element(values.begin() + static_cast<long>(lo) + 1, values.end());
  return low + (high - low) * (pos - static_cast<double>(lo));
}

std::string Number(double v, int decimals) {
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  if (ec != std::errc()) return "0";
  std::string s(buf, end);
  if (s.find_first_not_of("-0.") == std::string::npos) s = decimals > 0 ? "0." + std::string(static_cast<size_t>(decimals), '0') : "0";
  return s;
}

// A p- or q-value: 6 significant digits, never in exponent form.
std::string Probability(double p) {
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, p, std::chars_format::general, 6);
  std::string s(buf, end);
  if (ec != std::errc() || s.find('e') != std::string::npos) return Number(p, 12);
  return s;
}

// A text cell: quoted where it holds a comma or a quote.
std::string Cell(const std::string& text) {
  if (text.find_first_of(",\"") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

}  // namespace

const char* ChangeKindName(ChangeKind kind) {
  switch (kind) {
    case ChangeKind::kPercent: return "percent";
    case ChangeKind::kLog: return "log";
    case ChangeKind::kDifference: return "difference";
  }
  return "";
}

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

StudyResult RunStudy(const std::vector<double>& values, const StudyEvents& events, const StudyOptions& options) {
  StudyResult result;
  result.options = options;
  const auto fail = [&](const std::string& why) {
    result.problem = why;
    result.groups.clear();
    return result;
  };
  if (options.horizons.empty()) return fail("No horizon is given.");
  for (int h : options.horizons)
    if (h < 1 || h > kMaxStudyHorizon)
      return fail("The horizon " + std::to_string(h) + " is outside 1 to " + std::to_string(kMaxStudyHorizon) + " bars.");
  if (options.window < 0 || options.window > kMaxStudyWindow)
    return fail("The window " + std::to_string(options.window) + " is outside 0 to " + std::to_string(kMaxStudyWindow) + " bars.");
  if (options.draws < 0 || options.draws > kMaxStudyDraws)
    return fail("The number of draws " + std::to_string(options.draws) + " is outside 0 to " + std::to_string(kMaxStudyDraws) + ".");
  if (events.eventBar.size() != events.eventGroup.size()) return fail("The events and their groups differ in number.");
  const size_t n = values.size();
  const int hmaxInt = *std::max_element(options.horizons.begin(), options.horizons.end());
  const size_t hmax = static_cast<size_t>(hmaxInt);
  if (n <= hmax)
    return fail("The series has " + std::to_string(n) + " bars: too few for a horizon of " + std::to_string(hmaxInt) + " bars.");
  for (size_t i = 0; i < n; ++i) {
    if (!std::isfinite(values[i])) return fail("Value " + std::to_string(i + 1) + " of the series is no finite number.");
    if (options.change == ChangeKind::kPercent && values[i] == 0)
      return fail("Value " + std::to_string(i + 1) +
                  " of the series is 0, and a percent change from 0 has no value: take the difference instead.");
    if (options.change == ChangeKind::kLog && values[i] <= 0)
      return fail("Value " + std::to_string(i + 1) +
                  " of the series is 0 or below, and its logarithm has no value: take the difference instead.");
  }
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
    chanceMean[k] = sum / static_cast<double>(drawable);
  }
  const size_t K = static_cast<size_t>(options.window);
  const bool withPath = K > 0 && n > 2 * K;
  const size_t width = 2 * K + 1;

  // The groups' bars.
  const size_t groupCount = events.groupNames.size();
  std::vector<std::vector<int32_t>> bars(groupCount);
  result.groups.resize(groupCount);
  for (size_t e = 0; e < events.eventBar.size(); ++e) {
    const int32_t g = events.eventGroup[e];
    if (g < 0 || static_cast<size_t>(g) >= groupCount) return fail("An event names a group that is not given.");
    ++result.groups[static_cast<size_t>(g)].events;
    const int32_t bar = events.eventBar[e];
    if (bar < 0 || static_cast<size_t>(bar) >= n) {
      ++result.eventsOffSeries;
      continue;
    }
    bars[static_cast<size_t>(g)].push_back(bar);
  }

  const auto studyGroup = [&](size_t g) {
    GroupStudy& out = result.groups[g];
    out.name = events.groupNames[g];
    std::vector<int32_t>& own = bars[g];
    std::sort(own.begin(), own.end());
    out.onSeries = static_cast<int>(own.size());
    for (size_t i = 1; i < own.size(); ++i) {
      const int gap = own[i] - own[i - 1];
      if (out.minGapBars < 0 || gap < out.minGapBars) out.minGapBars = gap;
    }
    std::vector<size_t> used, pathUsed;
    for (int32_t b : own) {
      const size_t bar = static_cast<size_t>(b);
      if (bar < drawable) used.push_back(bar);
      if (withPath && bar >= K && bar + K < n) pathUsed.push_back(bar);
    }
    const size_t m = used.size();
    out.horizons.resize(horizonCount);
    std::vector<double> observed(horizonCount, 0.0);
    for (size_t k = 0; k < horizonCount; ++k) {
      HorizonStats& s = out.horizons[k];
      s.horizon = options.horizons[k];
      s.count = static_cast<int>(m);
      s.chanceMean = chanceMean[k];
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
      s.median = Median(std::move(c));
    }
    // The path.
    out.pathCount = static_cast<int>(pathUsed.size());
    if (withPath) {
      out.path.assign(width, 0.0);
      out.bandLow.assign(width, 0.0);
      out.bandHigh.assign(width, 0.0);
      for (size_t bar : pathUsed)
        for (size_t j = 0; j < width; ++j) out.path[j] += terms.Change(bar, bar - K + j);
      if (!pathUsed.empty())
        for (double& v : out.path) v /= static_cast<double>(pathUsed.size());
    }
    if (options.draws == 0) return;
    GroupStream rng(options.seed, g);
    const size_t draws = static_cast<size_t>(options.draws);
    if (m > 0) {
      std::vector<size_t> farther(horizonCount, 0);
      std::vector<double> sums(horizonCount);
      for (size_t d = 0; d < draws; ++d) {
        std::fill(sums.begin(), sums.end(), 0.0);
        for (size_t i = 0; i < m; ++i) {
          const double* drawnBar = changes.data() + rng.Bar(0, drawable) * horizonCount;
          for (size_t k = 0; k < horizonCount; ++k) sums[k] += drawnBar[k];
        }
        for (size_t k = 0; k < horizonCount; ++k) {
          const double away = std::fabs(observed[k] - chanceMean[k]);
          const double drawn = std::fabs(sums[k] / static_cast<double>(m) - chanceMean[k]);
          // Equal within rounding counts as at least as far.
          if (drawn >= away * (1.0 - 1e-12)) ++farther[k];
        }
      }
      for (size_t k = 0; k < horizonCount; ++k)
        out.horizons[k].p = static_cast<double>(1 + farther[k]) / static_cast<double>(1 + draws);
    }
    const size_t mp = pathUsed.size();
    if (withPath && mp > 0) {
      std::vector<double> paths(draws * width);
      std::vector<double> acc(width);
      const size_t first = K, count = n - 2 * K;
      for (size_t d = 0; d < draws; ++d) {
        std::fill(acc.begin(), acc.end(), 0.0);
        double offsets = 0;
        for (size_t i = 0; i < mp; ++i) {
          const size_t bar = rng.Bar(first, count);
          const double scale = terms.scale[bar];
          const double* term = terms.term.data() + (bar - K);
          double* sum = acc.data();
          for (size_t j = 0; j < width; ++j) sum[j] += term[j] * scale;  // vectorized (see CMakeLists.txt)
          offsets += terms.offset[bar];
        }
        // By offset, then draw: each offset's draws side by side for the band.
        for (size_t j = 0; j < width; ++j) paths[j * draws + d] = (acc[j] + offsets) / static_cast<double>(mp);
      }
      std::vector<double> column(draws);
      for (size_t j = 0; j < width; ++j) {
        std::copy_n(paths.begin() + static_cast<long>(j * draws), draws, column.begin());
        out.bandLow[j] = Quantile(column, 0.025);
        out.bandHigh[j] = Quantile(column, 0.975);
      }
    }
  };

  WorkerPool pool(std::min<int>(ThreadsFor(options.threads), static_cast<int>(std::max<size_t>(groupCount, 1))));
  pool.ForEach(groupCount, [&](size_t g, int) { studyGroup(g); });

  // The q-values across every group and horizon that was tested.
  if (options.draws > 0) {
    std::vector<double> p;
    std::vector<HorizonStats*> tested;
    for (GroupStudy& g : result.groups)
      for (HorizonStats& s : g.horizons)
        if (s.count > 0) {
          p.push_back(s.p);
          tested.push_back(&s);
        }
    const std::vector<double> q = BenjaminiHochberg(p);
    for (size_t i = 0; i < tested.size(); ++i) tested[i]->q = q[i];
  }
  return result;
}

std::string StudyTableCsv(const StudyResult& study, const std::string& seriesName) {
  const std::string end = "\r\n";
  std::string out;
  out += "# series: " + seriesName + end;
  out += "# change: " + std::string(ChangeKindName(study.options.change)) + "; draws: " + std::to_string(study.options.draws) +
         "; seed: " + std::to_string(study.options.seed) + "; events off the series: " + std::to_string(study.eventsOffSeries) + end;
  out += "group,events,on series,horizon,events used,mean,median,share positive,chance mean,p,q,warning" + end;
  struct Row {
    const GroupStudy* g;
    const HorizonStats* s;
  };
  std::vector<Row> rows;
  for (const GroupStudy& g : study.groups)
    for (const HorizonStats& s : g.horizons) rows.push_back({&g, &s});
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    if (a.s->q != b.s->q) return a.s->q < b.s->q;
    if (a.s->p != b.s->p) return a.s->p < b.s->p;
    if (a.g->name != b.g->name) return a.g->name < b.g->name;
    return a.s->horizon < b.s->horizon;
  });
  for (const Row& r : rows) {
    std::string warning;
    if (r.s->overlapping)
      warning = "events closer than the horizon (" + std::to_string(r.g->minGapBars) + " bars apart)";
    else if (r.s->count == 0)
      warning = "no event with " + std::to_string(study.options.horizons.empty() ? 0 : *std::max_element(study.options.horizons.begin(), study.options.horizons.end())) + " bars after it";
    out += Cell(r.g->name) + "," + std::to_string(r.g->events) + "," + std::to_string(r.g->onSeries) + "," +
           std::to_string(r.s->horizon) + "," + std::to_string(r.s->count) + "," + Number(r.s->mean, 6) + "," +
           Number(r.s->median, 6) + "," + Number(r.s->sharePositive, 4) + "," + Number(r.s->chanceMean, 6) + "," +
           Probability(r.s->p) + "," + Probability(r.s->q) + "," + Cell(warning) + end;
  }
  return out;
}

std::string StudyPathsCsv(const StudyResult& study) {
  const std::string end = "\r\n";
  std::string out = "offset";
  for (const GroupStudy& g : study.groups)
    out += "," + Cell(g.name + " mean") + "," + Cell(g.name + " chance low") + "," + Cell(g.name + " chance high");
  out += end;
  const int K = study.options.window;
  bool any = false;
  for (const GroupStudy& g : study.groups) any = any || !g.path.empty();
  if (!any) return out;
  for (int k = -K; k <= K; ++k) {
    out += std::to_string(k);
    const size_t j = static_cast<size_t>(k + K);
    for (const GroupStudy& g : study.groups) {
      if (g.path.empty() || g.pathCount == 0) {
        out += ",,,";
        continue;
      }
      out += "," + Number(g.path[j], 6) + "," + Number(g.bandLow[j], 6) + "," + Number(g.bandHigh[j], 6);
    }
    out += end;
  }
  return out;
}

}  // namespace quenfar
