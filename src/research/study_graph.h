// The graph of a study: the average path of one group of events around its
// events' bars, with the band that random sets of bars of the series keep
// to, as numbers (the painter draws this and nothing else).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "research/event_study.h"

namespace quenfar {

struct StudyGraph {
  std::string title;       // "Full Moon: the average path of 1237 events"
  std::string subtitle;    // the series, the change, the draws and the seed
  std::string valueLabel;  // "Mean change (percent)"
  std::string barsLabel;   // "Bars after the last bar before the event"
  int window = 0;          // K: the path runs over the offsets -K..K
  // Offsets -K..K (index k + K): the average path, the group's own 95 %
  // band around it, and the band of chance (none without draws).
  std::vector<double> path, pathLow, pathHigh, bandLow, bandHigh;
  double minValue = 0, maxValue = 0;            // the value axis, 0 within it
  std::vector<std::pair<double, std::string>> valueTicks, barTicks;
  std::string empty;  // not empty: nothing to draw, and why
};

// The group a graph shows when none is named: of the groups with a path,
// the one whose smallest q-value over its horizons is smallest (then the
// smaller p-value, the more events, the name); -1 when no group has a path.
int StrongestGroup(const StudyResult& study);

// The group of that name, any case and blanks around it aside, as the
// bodies are named ("mars 090 saturn"); -1 when there is none.
int GroupNamed(const StudyResult& study, const std::string& name);

// The graph of a group (an index into study.groups) of a study of the
// series named seriesName.
StudyGraph PlanStudyGraph(const StudyResult& study, int group, const std::string& seriesName);

// The series as a study names it: "FILE, column C, N bars".
std::string StudiedSeriesText(const std::string& file, const Series& series);

// Ticks at a round step (1, 2 or 5 times a power of ten) from..to, at most
// maxTicks steps apart in all, labelled with as many decimals as the step
// needs.
std::vector<std::pair<double, std::string>> RoundTicks(double from, double to, int maxTicks);

}  // namespace quenfar
