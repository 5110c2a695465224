/*
 * Turns a study result into the numbers a painter needs for one group's graph. StrongestGroup or
 * GroupNamed picks a group index, PlanStudyGraph copies that group's path and bands and sets the
 * value range, and RoundTicks places labelled ticks on both axes. Strongest ranks groups for
 * StrongestGroup, and Fixed formats every number shown. Whenever there is nothing to draw,
 * PlanStudyGraph returns with the reason in the empty field.
 */
#include "research/study_graph.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace quenfar {
namespace {

// The smallest q-value (then p-value) of a group's horizons.
std::pair<double, double> Strongest(const GroupStudy& g) {
  // (2, 2) remains the result when no horizon has events; std::min on pairs compares q first, then
  // p on a tie.
  std::pair<double, double> best{2.0, 2.0};
  for (const HorizonStats& h : g.horizons)
    if (h.count > 0) best = std::min(best, std::pair<double, double>{h.q, h.p});
  return best;
}

std::string Fixed(double v, int decimals) {
  // Values that round to zero at that many decimals become exactly 0, so -0.0004 with 3 decimals
  // prints "0.000", not "-0.000".
  if (std::fabs(v) < 0.5 * std::pow(10.0, -decimals)) v = 0.0;  // no "-0"
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, v);
  return text;
}

}  // namespace

int StrongestGroup(const StudyResult& study) {
  int best = -1;
  for (size_t i = 0; i < study.groups.size(); ++i) {
    const GroupStudy& g = study.groups[i];
    // Groups without a path cannot be drawn, so the result is -1 when every group lacks one.
    if (g.pathCount <= 0 || g.path.empty()) continue;
    if (best < 0) {
      best = static_cast<int>(i);
      continue;
    }
    const GroupStudy& b = study.groups[static_cast<size_t>(best)];
    const auto gs = Strongest(g), bs = Strongest(b);
    // A group replaces the best only when its (q, p) pair is smaller, or equal with more paths, or
    // equal in both with a name that sorts first.
    if (gs != bs ? gs < bs : g.pathCount != b.pathCount ? g.pathCount > b.pathCount : g.name < b.name)
      best = static_cast<int>(i);
  }
  return best;
}

int GroupNamed(const StudyResult& study, const std::string& name) {
  const auto caseless = [](const std::string& text) {
    std::string out;
    // Only spaces and tabs are trimmed; a name of blanks alone becomes empty.
    const size_t from = text.find_first_not_of(" \t"), to = text.find_last_not_of(" \t");
    if (from != std::string::npos) out = text.substr(from, to - from + 1);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
  };
  // The name as written first: groups that differ in case alone stay apart.
  for (size_t i = 0; i < study.groups.size(); ++i)
    if (study.groups[i].name == name) return static_cast<int>(i);
  // Second pass: the first group whose trimmed, lower-cased name matches, so " Full moon " finds
  // "full Moon".
  const std::string wanted = caseless(name);
  for (size_t i = 0; i < study.groups.size(); ++i)
    if (caseless(study.groups[i].name) == wanted) return static_cast<int>(i);
  return -1;
}

std::vector<std::pair<double, std::string>> RoundTicks(double from, double to, int maxTicks) {
  std::vector<std::pair<double, std::string>> ticks;
  // The negated comparison also refuses NaN bounds; reversed or equal bounds, infinite ones or
  // maxTicks below 1 give no ticks.
  if (!(to > from) || maxTicks < 1 || !std::isfinite(from) || !std::isfinite(to)) return ticks;
  const double rough = (to - from) / maxTicks;
  // For from -0.3, to 1.7 and 8 ticks, rough is 0.25 and power 0.1; steps 0.1 and 0.2 need 20 and
  // 10 spans, so 0.5 (4 spans) is chosen.
  double power = std::pow(10.0, std::floor(std::log10(rough)));
  double step = power;
  for (double m : {1.0, 2.0, 5.0, 10.0}) {
    step = m * power;
    if ((to - from) / step <= maxTicks) break;
  }
  // A step of 0.5 gives 1 decimal and a step of 1 or more gives 0; the 1e-9 keeps a log10 result
  // just under an integer from taking one decimal too many.
  const int decimals = std::max(0, -static_cast<int>(std::floor(std::log10(step) + 1e-9)));
  // Ticks run over the multiples of step inside from..to, with tolerances for rounding: for the
  // example above k starts at ceil(-0.6) = 0, giving 0.0, 0.5, 1.0 and 1.5.
  for (double k = std::ceil(from / step - 1e-9); k * step <= to + step * 1e-9; k += 1.0)
    ticks.push_back({k * step, Fixed(k * step, decimals)});
  return ticks;
}

StudyGraph PlanStudyGraph(const StudyResult& study, int group, const std::string& seriesName) {
  StudyGraph graph;
  // The labels are set before any early return, so an empty graph still names its axes.
  graph.barsLabel = "Bars after the last bar before the event (1: the event's bar)";
  graph.valueLabel = std::string("Mean change (") + ChangeKindName(study.options.change) + ")";
  if (!study.ok()) {
    graph.empty = "No study: " + study.problem;
    return graph;
  }
  if (group < 0 || static_cast<size_t>(group) >= study.groups.size()) {
    graph.empty = "No group of events to draw.";
    return graph;
  }
  const GroupStudy& g = study.groups[static_cast<size_t>(group)];
  graph.window = study.options.window;
  graph.title = g.name + ": the average path of " + std::to_string(g.pathCount) + " event" +
                (g.pathCount == 1 ? "" : "s");
  const HorizonStats* strongest = nullptr;
  for (const HorizonStats& h : g.horizons)
    if (h.count > 0 && h.draws > 0 && (!strongest || h.q < strongest->q)) strongest = &h;
  if (strongest)
    graph.title += "; smallest q-value " + Fixed(strongest->q, strongest->q < 0.001 ? 5 : 3) + " at " +
                   std::to_string(strongest->horizon) + " bar" + (strongest->horizon == 1 ? "" : "s");
  graph.subtitle = seriesName + "; " + ChangeKindName(study.options.change) + " change from the last bar before the event";
  graph.subtitle += "; light blue: the group's own 95 % band";
  if (!g.bandLow.empty())
    graph.subtitle += "; grey: the middle 95 % of the paths under the " + std::string(NullKindName(study.options.null)) +
                      " null (" + std::to_string(std::min(study.maxDraws, kBandDraws)) + " draws at most, seed " +
                      std::to_string(study.options.seed) + ")";
  if (g.pathCount <= 0 || g.path.empty() || graph.window <= 0) {
    graph.empty = g.name + ": no event has " + std::to_string(study.options.window) +
                  " bars of the series before and after it, so there is no path to draw.";
    return graph;
  }
  graph.path = g.path;
  graph.pathLow = g.pathLow;
  graph.pathHigh = g.pathHigh;
  graph.bandLow = g.bandLow;
  graph.bandHigh = g.bandHigh;
  // Starting low and high at 0 keeps 0 on the value axis; non-finite values are left out.
  double low = 0, high = 0;
  for (const std::vector<double>* values : {&graph.path, &graph.pathLow, &graph.pathHigh, &graph.bandLow, &graph.bandHigh})
    for (double v : *values)
      if (std::isfinite(v)) {
        low = std::min(low, v);
        high = std::max(high, v);
      }
  // An all-zero path gets a range of 1; values from -2 to 3 give a 5 % pad of 0.25 and an axis of
  // -2.25 to 3.25.
  if (!(high > low)) high = low + 1.0;
  const double pad = 0.05 * (high - low);
  graph.minValue = low - pad;
  graph.maxValue = high + pad;
  graph.valueTicks = RoundTicks(graph.minValue, graph.maxValue, 8);
  // For a window of 20, steps 1 and 2 need 40 and 20 spans, more than 12, so the bar ticks fall
  // every 5 from -20 to 20.
  graph.barTicks = RoundTicks(-graph.window, graph.window, 12);
  return graph;
}

std::string StudiedSeriesText(const std::string& file, const Series& series) {
  return file + ", column " + series.column + ", " + std::to_string(series.size()) + " bars";
}

}  // namespace quenfar
