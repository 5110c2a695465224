// The graph of a study: which group it shows, and the path, band, axis and
// words it is drawn from.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "research/study_graph.h"

using namespace quenfar;

namespace {

// A group with one horizon of the given p and q and a path over -1..1.
GroupStudy Group(const std::string& name, double p, double q, int pathCount) {
  // The path has three points, for bars -1, 0 and 1, which matches the window of 1 that Study
  // sets.
  GroupStudy g;
  g.name = name;
  g.events = g.onSeries = pathCount;
  HorizonStats h;
  // The horizon of 5 is the "at 5 bars" in the graph's title, and the q of 0.0123 is shown there
  // rounded to 0.012.
  h.horizon = 5;
  h.count = pathCount;
  h.p = p;
  h.q = q;
  h.draws = 200;
  g.horizons.push_back(h);
  g.pathCount = pathCount;
  // With a pathCount of 0 the path and band vectors stay empty, and that is what the cases for a
  // group without a path rely on.
  if (pathCount > 0) {
    g.path = {-0.4, 0.0, 2.5};
    g.pathLow = {-0.7, 0.0, 1.5};
    g.pathHigh = {-0.1, 0.0, 3.4};
    // bandLow's -1.0 is the lowest value drawn and pathHigh's 3.4 the highest; the axis checks in
    // the plan test are set around these two.
    g.bandLow = {-1.0, 0.0, -0.8};
    g.bandHigh = {0.9, 0.0, 1.1};
  }
  return g;
}

StudyResult Study(std::vector<GroupStudy> groups) {
  StudyResult s;
  s.groups = std::move(groups);
  s.options.window = 1;
  s.options.draws = 200;
  s.maxDraws = 200;
  s.options.seed = 42;
  // Log change gives the "log change" in the subtitle and the "Mean change (log)" value label.
  s.options.change = ChangeKind::kLog;
  return s;
}

TEST(StudyGraph, TheStrongestGroupHasTheSmallestQThenPThenMoreEvents) {
  struct Case {
    const char* what;
    std::vector<GroupStudy> groups;
    int expected;
  };
  // Each expected value is an index into the groups, or -1. In the first case B wins on its q of
  // 0.04, although A has the smaller p.
  const std::vector<Case> cases = {
      {"smallest q", {Group("A", 0.01, 0.20, 30), Group("B", 0.02, 0.04, 10), Group("C", 0.50, 0.60, 90)}, 1},
      {"q tie: smaller p", {Group("A", 0.03, 0.10, 30), Group("B", 0.01, 0.10, 10)}, 1},
      {"q and p tie: more events", {Group("A", 0.03, 0.10, 10), Group("B", 0.03, 0.10, 30)}, 1},
      {"a group without a path is left out", {Group("A", 0.001, 0.001, 0), Group("B", 0.5, 0.5, 3)}, 1},
      {"no group has a path", {Group("A", 0.001, 0.001, 0)}, -1},
      {"no groups", {}, -1},
  };
  // A group whose pathCount is 0 is never chosen, even with the smallest q, so a study with only
  // such groups, or none, gives -1.
  for (const Case& c : cases) EXPECT_EQ(StrongestGroup(Study(c.groups)), c.expected) << c.what;
  // A group is named as the bodies are, in any case; the name as written
  // first, so that two groups that differ in case alone stay apart.
  const StudyResult s = Study({Group("Mars 090 Saturn", 0.5, 0.5, 3), Group("Full Moon", 0.5, 0.5, 3),
                               Group("full moon", 0.5, 0.5, 3)});
  // An exact name wins over one that differs only in case; a name that differs in case, or has
  // blanks around it, matches the first group of that name. A part of a name, as in "Mars 090",
  // matches nothing.
  EXPECT_EQ(GroupNamed(s, "Full Moon"), 1);
  EXPECT_EQ(GroupNamed(s, "full moon"), 2);
  EXPECT_EQ(GroupNamed(s, "FULL MOON"), 1);
  EXPECT_EQ(GroupNamed(s, " mars 090 SATURN "), 0);
  EXPECT_EQ(GroupNamed(s, "Mars 090"), -1);
}

TEST(StudyGraph, ThePlanHoldsThePathTheBandAndAnAxisAroundThemAndZero) {
  const StudyResult s = Study({Group("Sun 090 Mars", 0.004, 0.0123, 17)});
  const StudyGraph g = PlanStudyGraph(s, 0, "prices.csv, column Close, 500 bars");
  ASSERT_TRUE(g.empty.empty()) << g.empty;
  EXPECT_EQ(g.title, "Sun 090 Mars: the average path of 17 events; smallest q-value 0.012 at 5 bars");
  EXPECT_NE(g.subtitle.find("prices.csv, column Close, 500 bars"), std::string::npos) << g.subtitle;
  EXPECT_NE(g.subtitle.find("log change"), std::string::npos) << g.subtitle;
  EXPECT_NE(g.subtitle.find("the shift null (200 draws at most"), std::string::npos) << g.subtitle;
  EXPECT_NE(g.subtitle.find("seed 42"), std::string::npos) << g.subtitle;
  EXPECT_EQ(g.valueLabel, "Mean change (log)");
  EXPECT_EQ(g.window, 1);
  EXPECT_EQ(g.path, s.groups[0].path);
  EXPECT_EQ(g.bandLow, s.groups[0].bandLow);
  EXPECT_EQ(g.bandHigh, s.groups[0].bandHigh);
  EXPECT_EQ(g.pathLow, s.groups[0].pathLow);
  EXPECT_EQ(g.pathHigh, s.groups[0].pathHigh);
  // Every value drawn lies inside the axis, with a margin.
  EXPECT_LT(g.minValue, -1.0);
  EXPECT_GT(g.maxValue, 3.4);
  EXPECT_GT(g.minValue, -1.5);
  EXPECT_LT(g.maxValue, 4.0);
  ASSERT_FALSE(g.valueTicks.empty());
  for (const auto& [v, label] : g.valueTicks) {
    EXPECT_GE(v, g.minValue);
    EXPECT_LE(v, g.maxValue);
  }
  ASSERT_FALSE(g.barTicks.empty());
  // The bar ticks run from -window to window, here -1 to 1.
  EXPECT_EQ(g.barTicks.front().first, -1.0);
  EXPECT_EQ(g.barTicks.back().first, 1.0);
}

TEST(StudyGraph, NothingToDrawSaysWhy) {
  StudyResult failed = Study({});
  failed.problem = "The value of line 4 (2005-01-03) is 0";
  // The study's problem is shown after "No study: ", word for word.
  EXPECT_EQ(PlanStudyGraph(failed, 0, "s").empty, "No study: The value of line 4 (2005-01-03) is 0");
  const StudyResult noPath = Study({Group("Full Moon", 0.5, 0.5, 0)});
  // The window of 1 is the "1 bars" in this message.
  EXPECT_NE(PlanStudyGraph(noPath, 0, "s").empty.find("no event has 1 bars of the series before and after it"),
            std::string::npos);
  // An index out of range, 3 or -1, gives a message too and not a graph.
  EXPECT_FALSE(PlanStudyGraph(noPath, 3, "s").empty.empty());
  EXPECT_FALSE(PlanStudyGraph(noPath, -1, "s").empty.empty());
}

TEST(StudyGraph, RoundTicks) {
  struct Case {
    double from, to;
    int most;
    std::vector<std::string> labels;
  };
  // For -1.37..2.2 with at most 8 ticks, the labels step by 0.5 and keep one decimal. For 5..5, an
  // empty range, and for a most of 0, there are no ticks at all.
  const std::vector<Case> cases = {
      {0, 10, 5, {"0", "2", "4", "6", "8", "10"}},
      {-30, 30, 12, {"-30", "-25", "-20", "-15", "-10", "-5", "0", "5", "10", "15", "20", "25", "30"}},
      {-1.37, 2.2, 8, {"-1.0", "-0.5", "0.0", "0.5", "1.0", "1.5", "2.0"}},
      {-0.0031, 0.0042, 4, {"-0.002", "0.000", "0.002", "0.004"}},
      {5, 5, 4, {}},
      {0, 1, 0, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> labels;
    for (const auto& [v, label] : RoundTicks(c.from, c.to, c.most)) {
      labels.push_back(label);
      // The 1e-12 allows for rounding in a tick built from a step.
      EXPECT_GE(v, c.from - 1e-12);
      EXPECT_LE(v, c.to + 1e-12);
      // Each label reads back as its tick's value.
      EXPECT_NEAR(std::stod(label), v, 1e-9);
    }
    EXPECT_EQ(labels, c.labels) << c.from << " .. " << c.to;
  }
}

}  // namespace
