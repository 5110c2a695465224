// Whether groups of events move a series more than chance. For each group
// of events (each event already on its bar of the series): the number of
// events, and for each horizon h (in bars) the mean, the median and the
// share of positive changes of the series from the event's bar to the bar h
// later; the average path from K bars before to K bars after; and, against
// chance, the same means for many sets of as many bars drawn at random from
// the series' own bars (a seeded permutation test), which give an empirical
// p-value per group and horizon and a band of chance paths. The
// Benjamini-Hochberg q-values are taken across every group and horizon
// tested.
//
// Which bars count:
// - an event counts for the horizons when its bar has the longest horizon's
//   bars after it (so every horizon of a group has the same events); the
//   draws for the horizons come from the same bars, 0 .. n-1-hmax;
// - an event counts for the path when its bar has K bars before and after
//   it; the path's draws come from the bars K .. n-1-K.
// Draws are uniform, with replacement. The p-value is two-sided: the share
// of draws whose mean lies at least as far from the mean change of all the
// bars that can be drawn as the group's own mean does, (1 + k) / (1 + draws).
// The chance band holds the middle 95 % of the draws' average paths.
//
// Every group is drawn with a random stream of its own, made from the seed
// and the group's number: the result is the same on any number of threads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "research/series_file.h"

namespace quenfar {

// The change of the series from bar i to bar j.
enum class ChangeKind : uint8_t {
  kPercent,     // 100 * (x[j] / x[i] - 1); needs values other than 0
  kLog,         // ln(x[j] / x[i]); needs values above 0 (prices)
  kDifference,  // x[j] - x[i] (measurements that reach 0, such as counts)
};

const char* ChangeKindName(ChangeKind kind);  // "percent", "log", "difference"

struct StudyOptions {
  std::vector<int> horizons{1, 5, 10, 20};  // bars, each at least 1
  int window = 30;      // K: the path runs from K bars before to K after (0: no path)
  int draws = 1000;     // random sets per group (0: no test)
  uint64_t seed = 1;    // of the random draws
  ChangeKind change = ChangeKind::kPercent;
  int threads = 0;      // 0: every core
};

// The limits of the options.
constexpr int kMaxStudyHorizon = 100000, kMaxStudyWindow = 10000, kMaxStudyDraws = 1000000;

struct HorizonStats {
  int horizon = 0;
  int count = 0;             // events used (the group's events with hmax bars after them)
  double mean = 0, median = 0, sharePositive = 0;  // of the changes; 0 when count is 0
  double chanceMean = 0;     // the mean change of all bars that can be drawn
  double p = 1, q = 1;       // empirical p-value and Benjamini-Hochberg q-value (1 without draws or events)
  // Two events of the group lie fewer bars apart than the horizon: their
  // changes overlap and are not independent.
  bool overlapping = false;
};

struct GroupStudy {
  std::string name;
  int events = 0;            // the group's events given
  int onSeries = 0;          // of them on a bar of the series
  int minGapBars = -1;       // the fewest bars between two of its events on the series (-1: fewer than two)
  std::vector<HorizonStats> horizons;  // in the order of the options
  // The path, offsets -K..K (index k + K): the mean change from the
  // event's bar to bar + k, over pathCount events; and the chance band.
  int pathCount = 0;
  std::vector<double> path, bandLow, bandHigh;
};

struct StudyResult {
  std::string problem;         // not empty: no study, and why
  std::vector<GroupStudy> groups;
  int eventsOffSeries = 0;     // events before the first or after the last bar
  StudyOptions options;        // as used (the seed to give again for the same draws)
  bool ok() const { return problem.empty(); }
};

// The events: eventBar[e] is the bar of event e (-1: not on the series,
// see BarsOfMoments) and eventGroup[e] its group, an index into groupNames.
struct StudyEvents {
  std::vector<std::string> groupNames;
  std::vector<int32_t> eventBar;
  std::vector<int32_t> eventGroup;
};

// The study of every group of events on the series' values. A problem
// (options out of their limits, a percent or log change over a value of 0
// or below, a series too short for the horizons) gives no groups.
StudyResult RunStudy(const std::vector<double>& values, const StudyEvents& events, const StudyOptions& options);

// Benjamini-Hochberg q-values of p-values, in their order: q of the p of
// rank r (1 = smallest) among m is min over ranks s >= r of p_s * m / s, at most 1.
std::vector<double> BenjaminiHochberg(const std::vector<double>& p);

// The study as a comma-separated table, one row per group and horizon,
// sorted by q-value (then p, then name and horizon); CR LF line ends, "."
// decimals. The first lines, starting with "#", give the series, the
// change, the draws and the seed.
std::string StudyTableCsv(const StudyResult& study, const std::string& seriesName);

// The average paths with their chance bands: one row per offset, three
// columns per group (mean, band low, band high).
std::string StudyPathsCsv(const StudyResult& study);

}  // namespace quenfar
