// The events of a command grouped for a study: each kind named as a
// researcher reads it, the two orders of a pair merged on request, and the
// events put on the bars of a series in the run's time zone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "research/event_groups.h"
#include "support/test_program.h"

namespace quenfar {
namespace {

constexpr int16_t kMercury = 2, kMars = 4, kSaturn = 6, kMoon = 1, kSun = 0, kJupiter = 5;
constexpr int16_t kSlot090 = 7, kSlot000 = 0;

Event Aspect(int16_t p1, int16_t slot, int16_t p2, double jd) {
  Event e;
  e.kind = EventKind::kAspect;
  e.p1 = p1;
  e.slot = slot;
  e.p2 = p2;
  e.jd = jd;
  return e;
}

Event OneBodyEvent(EventKind kind, int16_t body, uint8_t detail, double jd) {
  Event e;
  e.kind = kind;
  e.p1 = body;
  e.detail = detail;
  e.jd = jd;
  return e;
}

// Runs of every kind, as the commands would have found them: transits, a
// natal run, single-body events, ingresses and a midpoint.
std::vector<EventPass> RunsOfEveryKind() {
  EventPass transits;
  transits.calcMode = CalcMode::kAspects;
  transits.events = {Aspect(kMars, kSlot090, kSaturn, 2453371.5), Aspect(kSaturn, kSlot090, kMars, 2453372.5),
                     Aspect(kMars, kSlot090, kSaturn, 2453380.5)};
  EventPass natal = transits;
  natal.natal = true;
  natal.events = {Aspect(kSaturn, kSlot090, kMars, 2453373.5)};
  EventPass single;
  single.calcMode = CalcMode::kStations;
  Event station = OneBodyEvent(EventKind::kStation, kMercury, 0, 2453374.5);
  station.detail = event_detail::kTurnsRetrograde;
  Event direct = OneBodyEvent(EventKind::kStation, kMercury, 0, 2453375.5);
  direct.detail = event_detail::kTurnsDirect;
  Event out = OneBodyEvent(EventKind::kOutOfBounds, kMoon, event_detail::kGoesOut, 2453376.5);
  out.decl1 = 23.5;
  Event back = OneBodyEvent(EventKind::kOutOfBounds, kMoon, event_detail::kComesBackIn, 2453377.5);
  back.decl1 = -23.5;
  Event full = OneBodyEvent(EventKind::kLunation, kMoon, event_detail::kFullMoon, 2453378.5);
  full.p2 = kSun;
  Event crossing = OneBodyEvent(EventKind::kZeroCrossing, kMars, 0, 2453379.5);
  crossing.decl1 = 0.0001;
  crossing.detail = event_detail::kNorthToSouth;
  single.events = {station, direct, out, back, full, crossing};
  EventPass ingresses;
  ingresses.calcMode = CalcMode::kIngresses;
  ingresses.pairMode = 0;
  Event ingress;
  ingress.kind = EventKind::kDegreeTransit;
  ingress.p1 = kMars;
  ingress.lon1 = 30.0;
  ingress.speed1 = 0.6;
  ingress.jd = 2453381.5;
  ingresses.events = {ingress};
  EventPass midpoints;
  midpoints.calcMode = CalcMode::kAspects;
  Event mid = Aspect(kSun, kSlot000, kMars, 2453382.5);
  mid.kind = EventKind::kMidpoint;
  mid.pair = {kMars, kJupiter};
  mid.p2 = -1;
  midpoints.events = {mid};
  return {transits, natal, single, ingresses, midpoints};
}

TEST(EventGroups, EachKindIsNamedAsAResearcherReadsIt) {
  const Quenfar q = testing::StartedProgram();
  const std::vector<EventPass> runs = RunsOfEveryKind();
  const std::vector<std::vector<std::string>> expected = {
      {"Mars 090 Saturn", "Saturn 090 Mars", "Mars 090 Saturn"},
      {"Saturn 090 Mars, natal"},
      {"Mercury station retrograde", "Mercury station direct", "Moon out of bounds north, start",
       "Moon out of bounds south, end", "Full Moon", "Mars declination north to south"},
      {"Mars ingress Taurus"},
      {"Sun 000 Mars/Jupiter midpoint"},
  };
  ASSERT_EQ(runs.size(), expected.size());
  for (size_t p = 0; p < runs.size(); ++p)
    for (size_t i = 0; i < runs[p].events.size(); ++i)
      EXPECT_EQ(EventGroupName(CaptionsOf(q), runs[p], runs[p].events[i], false), expected[p][i]) << p << " " << i;
  // Merged, both orders of a pair of moving bodies are one group; the natal side keeps its order.
  EXPECT_EQ(EventGroupName(CaptionsOf(q), runs[0], runs[0].events[1], true), "Mars 090 Saturn");
  EXPECT_EQ(EventGroupName(CaptionsOf(q), runs[1], runs[1].events[0], true), "Saturn 090 Mars, natal");
}

TEST(EventGroups, GroupsAreSortedByNameAndEveryEventKeepsItsMoment) {
  const Quenfar q = testing::StartedProgram();
  const std::vector<EventPass> runs = RunsOfEveryKind();
  for (bool merge : {false, true}) {
    const GroupedEvents g = GroupEvents(runs, CaptionsOf(q), merge);
    ASSERT_EQ(g.jd.size(), 12u);
    ASSERT_EQ(g.group.size(), 12u);
    EXPECT_TRUE(std::is_sorted(g.groupNames.begin(), g.groupNames.end()));
    EXPECT_EQ(g.groupNames.size(), merge ? 10u : 11u);
    EXPECT_EQ(g.jd[0], 2453371.5);
    EXPECT_EQ(g.groupNames[static_cast<size_t>(g.group[0])], "Mars 090 Saturn");
    EXPECT_EQ(g.groupNames[static_cast<size_t>(g.group[1])], merge ? "Mars 090 Saturn" : "Saturn 090 Mars");
    EXPECT_EQ(g.group[2], g.group[0]);
  }
}

TEST(EventGroups, TheStudyOfTheLastCommandPutsEventsOnBarsInTheRunsTimeZone) {
  Quenfar q = testing::StartedProgram();
  const std::vector<EventPass> runs = RunsOfEveryKind();
  // One bar a day from 1 to 20 January 2005 (2453371.5 is 0 h UT on 1 January).
  std::string text = "Date,Close\n";
  for (int d = 1; d <= 20; ++d) text += "2005-01-" + std::string(d < 10 ? "0" : "") + std::to_string(d) + "," + std::to_string(100 + d * d) + "\n";
  const SeriesRead read = ReadSeriesText(text, SeriesFormat{}, "days.csv");
  ASSERT_TRUE(read.series) << read.problem;
  StudyOptions o;
  o.horizons = {1};
  o.window = 0;
  o.draws = 0;
  o.change = ChangeKind::kDifference;
  q.txtTZ = "0";
  const auto group = [](const StudyResult& r, const std::string& name) -> const GroupStudy& {
    for (const GroupStudy& g : r.groups)
      if (g.name == name) return g;
    static const GroupStudy kNone;
    ADD_FAILURE() << "no group " << name;
    return kNone;
  };
  // Each event stands on the last day that had ended before it; x = 100 +
  // d*d, so the change from day d to the next is 2d + 1. Mars 090 Saturn on
  // 1 January 0 h (no day had ended: off the series) and 10 January 0 h
  // (base 9 January: 19).
  StudyResult r = StudyCommandEvents(runs, CaptionsOf(q), ZoneOfText(q.txtTZ), *read.series, o, true);
  ASSERT_TRUE(r.ok()) << r.problem;
  EXPECT_EQ(group(r, "Mars 090 Saturn").onSeries, 1);
  EXPECT_DOUBLE_EQ(group(r, "Mars 090 Saturn").horizons[0].mean, 2 * 9 + 1);
  EXPECT_EQ(group(r, "Saturn 090 Mars").onSeries, 1);  // 2 January: base 1 January
  EXPECT_DOUBLE_EQ(group(r, "Saturn 090 Mars").horizons[0].mean, 2 * 1 + 1);
  // By default the two orders are one group.
  r = StudyCommandEvents(runs, CaptionsOf(q), ZoneOfText(q.txtTZ), *read.series, o);
  ASSERT_TRUE(r.ok()) << r.problem;
  EXPECT_EQ(group(r, "Mars 090 Saturn").events, 3);
  EXPECT_DOUBLE_EQ(group(r, "Mars 090 Saturn").horizons[0].mean, (19 + 3) / 2.0);
  // Five hours west, 10 January 0 h UT is 9 January 19:00: base 8 January.
  q.txtTZ = "5";
  r = StudyCommandEvents(runs, CaptionsOf(q), ZoneOfText(q.txtTZ), *read.series, o, true);
  ASSERT_TRUE(r.ok()) << r.problem;
  EXPECT_DOUBLE_EQ(group(r, "Mars 090 Saturn").horizons[0].mean, 2 * 8 + 1);
}

// A pair whose bodies are in both sets is found in both orders at one
// moment: one group, each event once, and the same draws under either name.
TEST(EventGroups, EachEventCountsOnce) {
  const Quenfar q = testing::StartedProgram();
  EventPass both;
  both.calcMode = CalcMode::kAspects;
  for (double jd : {2453371.5, 2453385.25}) {
    both.events.push_back(Aspect(kSun, kSlot090, kMoon, jd));
    both.events.push_back(Aspect(kMoon, kSlot090, kSun, jd + 1e-9));
  }
  const GroupedEvents merged = GroupEvents({both}, CaptionsOf(q), true);
  EXPECT_EQ(merged.groupNames, std::vector<std::string>{"Sun 090 Moon"});
  EXPECT_EQ(merged.jd.size(), 2u);
  EXPECT_EQ(merged.repeats, 2);
  const GroupedEvents split = GroupEvents({both}, CaptionsOf(q), false);
  EXPECT_EQ(split.groupNames, (std::vector<std::string>{"Moon 090 Sun", "Sun 090 Moon"}));
  EXPECT_EQ(split.jd.size(), 4u);
  EXPECT_EQ(split.groupKeys, (std::vector<std::string>{"Sun 090 Moon", "Sun 090 Moon"}));
}

}  // namespace
}  // namespace quenfar
