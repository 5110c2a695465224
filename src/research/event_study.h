// Whether groups of events move a series more than chance: a superposed
// epoch (event) study with a permutation test.
//
// Each event stands on its base bar, the last bar whose period had ended at
// the event's moment (see series_file.h). The change at horizon h runs from
// the base bar to the bar h after it, so horizon 1 is the move of the bar
// the event happens in. For each group of events (each event counted once)
// and each horizon: the number of events, the mean, the median, the share of
// positive changes and the standard error of the mean; against the null,
// the mean, spread and middle 95 % of the group's mean under the null, z,
// the two-sided p-value and the Benjamini-Hochberg q-value across every
// group and horizon tested. The average path runs from K bars before the
// base to K after it, with the group's own 95 % band (the mean plus or
// minus 1.96 standard errors) and the band of chance (the middle 95 % of
// the null's average paths).
//
// The null (what the group's events would show if they meant nothing):
// - shift (the default): all of the group's base bars moved together by one
//   random offset, circularly within the bars that can be drawn; the events'
//   number and spacing are kept, so a series' own runs and clusters of
//   events cannot pass for an effect. An offset is at least the longest
//   horizon either way (for the path's band, twice its half width), so that
//   no shifted event keeps part of its own changes (Haurwitz & Brier 1981, Mon. Wea. Rev.
//   109:2074; Laken & Calogovic 2013, J. Space Weather Space Clim. 3:A29);
// - years: all of the group's events moved together by a whole number of
//   years (mean years of 365.2425 days), circularly within the whole years
//   the series spans; keeps the events' place in the season as well;
// - bars: as many bars drawn uniformly, with replacement (ignores the
//   spacing and the season: a seasonal series or clustered events give
//   false findings).
// The p-value is two-sided: the share of null draws whose mean lies at
// least as far from the null's centre (the mean over every shift) as the
// group's own. Draws stop early for a clear null (Besag & Clifford 1991,
// Biometrika 78:301): a horizon stops counting at its kStopAfter-th draw as
// far as the group's own, with p = kStopAfter / draws made; else p = (1 + k)
// / (1 + D) after D draws. D is, unless given, enough for the table: 20 m /
// alpha for m tests at alpha = 0.05, so that a p can reach alpha / (20 m).
// Where the null has no more distinct shifts than D, every shift is taken
// once, in a random order, and p is exact.
//
// Which bars count:
// - an event counts for the horizons when its base bar has the longest
//   horizon's bars after it (so every horizon of a group has the same
//   events); the null's bars are the same, 0 .. n-1-hmax;
// - an event counts for the path when its base has K bars before and after
//   it; the path's null bars are K .. n-1-K.
//
// Every group is drawn with a random stream of its own, made from the seed
// and the group's key (its name, or the name both orders of a pair share):
// the result is the same on any number of threads, in any table.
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

// What the group's events are compared with (see above).
enum class NullKind : uint8_t { kShift, kYears, kBars };

const char* NullKindName(NullKind kind);  // "shift", "years", "bars"

// Draws per group: enough for the table (see above).
constexpr int kAutoDraws = -1;
// The level the table is read at, for the number of draws it needs.
constexpr double kStudyLevel = 0.05;
// A horizon stops drawing at so many draws as far as the group's own.
constexpr int kStopAfter = 20;
// Draws for the bands (the null's spread and the chance band of the path).
constexpr int kBandDraws = 1000;
// A mean year, for the years null (days).
constexpr double kMeanYearDays = 365.2425;

struct StudyOptions {
  std::vector<int> horizons{1, 5, 10, 20};  // bars, each at least 1 (repeated ones are one)
  int window = 30;      // K: the path runs from K bars before to K after (0: no path)
  int draws = kAutoDraws;  // at most so many draws per group (0: no test; kAutoDraws: enough for the table)
  uint64_t seed = 1;    // of the random draws
  ChangeKind change = ChangeKind::kPercent;
  NullKind null = NullKind::kShift;
  int threads = 0;      // 0: every core
};

// The limits of the options.
constexpr int kMaxStudyHorizon = 100000, kMaxStudyWindow = 10000, kMaxStudyDraws = 1000000;

struct HorizonStats {
  int horizon = 0;
  int count = 0;             // events used (the group's events with hmax bars after their base)
  double mean = 0, median = 0, sharePositive = 0;  // of the changes; 0 when count is 0
  double standardError = 0;  // of the mean: the changes' standard deviation / sqrt(count); 0 below 2 events
  // The null: its centre (the mean over every shift; for shift and bars the
  // mean change of all bars that can be drawn), the spread (standard
  // deviation) of the group's mean under it and its middle 95 %.
  double chanceMean = 0, chanceSd = 0, chanceLow = 0, chanceHigh = 0;
  double z = 0;              // (mean - chanceMean) / chanceSd; 0 without a spread
  double p = 1, q = 1;       // p-value and Benjamini-Hochberg q-value (1 without draws or events)
  int draws = 0;             // null draws the p-value comes from
  // Two events of the group lie fewer bars apart than the horizon: their
  // changes overlap and are not independent.
  bool overlapping = false;
};

struct GroupStudy {
  std::string name;
  int events = 0;            // the group's events given
  int onSeries = 0;          // of them with a base bar on the series
  int minGapBars = -1;       // the fewest bars between two of its events on the series (-1: fewer than two)
  std::vector<HorizonStats> horizons;  // in the order of the options
  // The path, offsets -K..K (index k + K): the mean change from the base
  // bar to bar + k, over pathCount events; the group's own 95 % band
  // (pathLow, pathHigh) and the band of chance (bandLow, bandHigh, empty
  // without draws).
  int pathCount = 0;
  std::vector<double> path, pathLow, pathHigh, bandLow, bandHigh;
};

// One event of the study: its group, moment, base bar and changes.
struct StudyEventRow {
  int32_t group = 0;
  double jd = 0;              // the moment (UT); 0 where not given
  int32_t base = -1;          // the base bar; -1 off the series
  bool used = false;          // counted in the horizons (hmax bars after its base)
  std::vector<double> change;  // per horizon; NaN where the series ends first
};

struct StudyResult {
  std::string problem;         // not empty: no study, and why
  std::vector<GroupStudy> groups;
  std::vector<StudyEventRow> events;  // in the order given
  int eventsOffSeries = 0;     // events before the first bar's end or after the last bar's
  int repeatedEvents = 0;      // events found twice in one group, counted once (see GroupEvents)
  int tests = 0;               // group and horizon pairs tested (m)
  int maxDraws = 0;            // D: the most draws a group was given
  StudyOptions options;        // as used (the horizons without repeats; the seed to give again)
  bool ok() const { return problem.empty(); }
};

// The events: eventGroup[e] is the group of event e, an index into
// groupNames; eventBase[e] its base bar (-1: off the series). eventKey[e]
// is its local moment (seconds, as DateTimeKey), which the years null
// needs; eventJd[e] its moment (UT) for the events' table. groupKeys name
// each group's random stream (empty: the names).
struct StudyEvents {
  std::vector<std::string> groupNames, groupKeys;
  std::vector<int32_t> eventGroup;
  std::vector<int32_t> eventBase;
  std::vector<double> eventKey, eventJd;
};

// The study of every group of events on the series. A problem (options out
// of their limits, a percent or log change over a value of 0 or below, a
// change too large for a number, a series too short for the horizons, the
// years null without dates or two whole years) gives no groups; it names
// the lines and dates of the file.
StudyResult RunStudy(const Series& series, const StudyEvents& events, const StudyOptions& options);

// A series of bare values (bars 1..n, without lines or dates).
Series SeriesOfValues(std::vector<double> values);

// Benjamini-Hochberg q-values of p-values, in their order: q of the p of
// rank r (1 = smallest) among m is min over ranks s >= r of p_s * m / s, at most 1.
std::vector<double> BenjaminiHochberg(const std::vector<double>& p);

// The headings of the study table, in order.
const std::vector<std::string>& StudyTableHeadings();

// The study as a comma-separated table with a heading row, one row per
// group and horizon, sorted by q-value (then p, then name and horizon);
// CR LF line ends, "." decimals, nothing but the heading and the rows.
std::string StudyTableCsv(const StudyResult& study);

// The average paths with their bands: a heading row, then one row per
// offset; five columns per group ("NAME mean", "NAME own low", "NAME own
// high", "NAME chance low", "NAME chance high").
std::string StudyPathsCsv(const StudyResult& study);

// One row per event: group, jd, utc (ISO 8601), base date, base line
// (of the series file), used (1: counted in the table), then the change at
// each horizon ("change 1", "change 5", ...); empty cells off the series.
std::string StudyEventsCsv(const StudyResult& study, const Series& series);

// The line that sums a study up: "study of N groups against WHAT: the
// shift null, at most D draws a group, seed S; F group and horizon pairs
// with q < 0.05" (WHAT: the series as StudiedSeriesText names it).
std::string StudySummary(const StudyResult& study, const std::string& against);

}  // namespace quenfar
