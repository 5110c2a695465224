// The statistics of groups of events against a series: every figure of a
// small fixture worked out here by hand, the Benjamini-Hochberg q-values of
// a known case, an effect planted after one kind of event found and the
// others not, p-values uniform on a random walk, the same result on any
// number of threads, and the options and series refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "research/event_study.h"

namespace quenfar {
namespace {

// Bars 0..11.
const std::vector<double> kFixture = {100, 110, 99, 120, 90, 95, 100, 105, 80, 100, 120, 130};

double Pct(double from, double to) { return 100.0 * (to / from - 1.0); }

StudyEvents FixtureEvents() {
  StudyEvents ev;
  ev.groupNames = {"Mars 090 Saturn", "Full Moon"};
  // Mars 090 Saturn on bars 4 and 1 and once off the series; Full Moon on 2, 3 and 9.
  ev.eventBar = {4, 1, -1, 2, 9, 3};
  ev.eventGroup = {0, 0, 0, 1, 1, 1};
  return ev;
}

StudyOptions FixtureOptions() {
  StudyOptions o;
  o.horizons = {1, 3};
  o.window = 2;
  o.draws = 0;
  o.threads = 1;
  return o;
}

TEST(EventStudy, EveryFigureOfASmallFixture) {
  const StudyResult r = RunStudy(kFixture, FixtureEvents(), FixtureOptions());
  ASSERT_TRUE(r.ok()) << r.problem;
  ASSERT_EQ(r.groups.size(), 2u);
  EXPECT_EQ(r.eventsOffSeries, 1);

  // Mars 090 Saturn: bars 1 and 4. Horizons use bars 0..8 (3 bars after).
  const GroupStudy& a = r.groups[0];
  EXPECT_EQ(a.name, "Mars 090 Saturn");
  EXPECT_EQ(a.events, 3);
  EXPECT_EQ(a.onSeries, 2);
  EXPECT_EQ(a.minGapBars, 3);
  ASSERT_EQ(a.horizons.size(), 2u);
  const double a1[] = {Pct(110, 99), Pct(90, 95)};   // -10 %, +5.56 %
  const double a3[] = {Pct(110, 90), Pct(90, 105)};  // -18.18 %, +16.67 %
  EXPECT_EQ(a.horizons[0].horizon, 1);
  EXPECT_EQ(a.horizons[0].count, 2);
  EXPECT_NEAR(a.horizons[0].mean, (a1[0] + a1[1]) / 2, 1e-12);
  EXPECT_NEAR(a.horizons[0].median, (a1[0] + a1[1]) / 2, 1e-12);
  EXPECT_DOUBLE_EQ(a.horizons[0].sharePositive, 0.5);
  EXPECT_NEAR(a.horizons[1].mean, (a3[0] + a3[1]) / 2, 1e-12);
  EXPECT_FALSE(a.horizons[0].overlapping);
  EXPECT_FALSE(a.horizons[1].overlapping);  // 3 bars apart: not closer than 3
  // Without draws nothing is tested.
  EXPECT_EQ(a.horizons[0].p, 1.0);
  EXPECT_EQ(a.horizons[0].q, 1.0);
  // The mean of every bar that can be drawn (0..8), at horizon 1.
  double chance1 = 0;
  for (int i = 0; i <= 8; ++i) chance1 += Pct(kFixture[i], kFixture[i + 1]);
  EXPECT_NEAR(a.horizons[0].chanceMean, chance1 / 9, 1e-12);
  // The path: only bar 4 has two bars on each side... and bar 1 has not.
  EXPECT_EQ(a.pathCount, 1);
  ASSERT_EQ(a.path.size(), 5u);
  const double aPath[] = {Pct(90, 99), Pct(90, 120), 0.0, Pct(90, 95), Pct(90, 100)};
  for (size_t j = 0; j < 5; ++j) EXPECT_NEAR(a.path[j], aPath[j], 1e-12) << j;

  // Full Moon: bars 2, 3 and 9; bar 9 has only two bars after it, so the
  // horizons use 2 and 3; the path all three (bars 2..9).
  const GroupStudy& b = r.groups[1];
  EXPECT_EQ(b.onSeries, 3);
  EXPECT_EQ(b.minGapBars, 1);
  EXPECT_EQ(b.horizons[0].count, 2);
  const double b1[] = {Pct(99, 120), Pct(120, 90)};  // +21.2 %, -25 %
  const double b3[] = {Pct(99, 95), Pct(120, 100)};  // -4.04 %, -16.67 %
  EXPECT_NEAR(b.horizons[0].mean, (b1[0] + b1[1]) / 2, 1e-12);
  EXPECT_NEAR(b.horizons[1].mean, (b3[0] + b3[1]) / 2, 1e-12);
  EXPECT_NEAR(b.horizons[1].median, (b3[0] + b3[1]) / 2, 1e-12);
  EXPECT_DOUBLE_EQ(b.horizons[1].sharePositive, 0.0);
  EXPECT_FALSE(b.horizons[0].overlapping);
  EXPECT_TRUE(b.horizons[1].overlapping);  // bars 2 and 3: one bar apart, horizon 3
  EXPECT_EQ(b.pathCount, 3);
  const double bPath0 = (Pct(99, 100) + Pct(120, 110) + Pct(100, 105)) / 3;  // offset -2
  const double bPath4 = (Pct(99, 90) + Pct(120, 95) + Pct(100, 130)) / 3;   // offset +2
  EXPECT_NEAR(b.path[0], bPath0, 1e-12);
  EXPECT_NEAR(b.path[4], bPath4, 1e-12);
}

TEST(EventStudy, MedianOfAnOddCountAndTheOtherChanges) {
  StudyEvents ev;
  ev.groupNames = {"Mercury station retrograde"};
  ev.eventBar = {0, 5, 6};
  ev.eventGroup = {0, 0, 0};
  StudyOptions o = FixtureOptions();
  o.horizons = {2};
  struct Case {
    ChangeKind kind;
    double c[3];  // bars 0, 5, 6 to two bars later
  } cases[] = {
      {ChangeKind::kPercent, {Pct(100, 99), Pct(95, 105), Pct(100, 80)}},
      {ChangeKind::kLog, {std::log(99.0 / 100), std::log(105.0 / 95), std::log(80.0 / 100)}},
      {ChangeKind::kDifference, {99.0 - 100, 105.0 - 95, 80.0 - 100}},
  };
  for (const Case& c : cases) {
    o.change = c.kind;
    const StudyResult r = RunStudy(kFixture, ev, o);
    ASSERT_TRUE(r.ok()) << r.problem;
    const HorizonStats& s = r.groups[0].horizons[0];
    EXPECT_EQ(s.count, 3);
    EXPECT_NEAR(s.mean, (c.c[0] + c.c[1] + c.c[2]) / 3, 1e-12) << ChangeKindName(c.kind);
    EXPECT_NEAR(s.median, c.c[0], 1e-12) << ChangeKindName(c.kind);  // the middle one of the three
    EXPECT_NEAR(s.sharePositive, 1.0 / 3, 1e-12);
  }
}

TEST(EventStudy, BenjaminiHochbergOfKnownCases) {
  const auto near = [](const std::vector<double>& a, const std::vector<double>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], 1e-15) << i;
  };
  // Ranks 3, 4, 2, 1: p*m/rank = 0.04, 0.04, 0.02, 0.02.
  near(BenjaminiHochberg({0.03, 0.04, 0.01, 0.005}), {0.04, 0.04, 0.02, 0.02});
  // A larger p of a higher rank lowers the q of the smaller one.
  near(BenjaminiHochberg({0.02, 0.021}), {0.021, 0.021});
  // At most 1.
  near(BenjaminiHochberg({0.9, 0.8, 0.7}), {0.9, 0.9, 0.9});
  near(BenjaminiHochberg({0.6, 1.0}), {1.0, 1.0});
  EXPECT_TRUE(BenjaminiHochberg({}).empty());
}

// A random walk of prices (daily steps of about 1 %), seeded.
std::vector<double> RandomWalk(size_t n, uint64_t seed, std::vector<double>* steps = nullptr) {
  std::mt19937_64 rng(seed);
  std::normal_distribution<double> step(0.0, 0.01);
  std::vector<double> s(n);
  for (double& v : s) v = step(rng);
  if (steps) *steps = s;
  std::vector<double> x(n);
  double level = std::log(100.0);
  for (size_t i = 0; i < n; ++i) {
    level += s[i];
    x[i] = std::exp(level);
  }
  return x;
}

// Groups of events on random bars of a series of n bars.
StudyEvents RandomGroups(size_t groups, size_t perGroup, size_t n, uint64_t seed) {
  std::mt19937_64 rng(seed);
  StudyEvents ev;
  for (size_t g = 0; g < groups; ++g) {
    ev.groupNames.push_back("group " + std::to_string(g));
    for (size_t k = 0; k < perGroup; ++k) {
      ev.eventBar.push_back(static_cast<int32_t>(rng() % n));
      ev.eventGroup.push_back(static_cast<int32_t>(g));
    }
  }
  return ev;
}

TEST(EventStudy, AnEffectPlantedAfterOneKindOfEventIsFoundAndTheOthersAreNot) {
  const size_t n = 5000;
  StudyEvents ev = RandomGroups(10, 40, n - 30, 11);
  ev.groupNames[3] = "Jupiter 000 Uranus";
  // After each event of group 3 the series rises by 0.6 % a bar for five bars.
  std::vector<double> steps;
  RandomWalk(n, 7, &steps);
  for (size_t e = 0; e < ev.eventBar.size(); ++e)
    if (ev.eventGroup[e] == 3)
      for (size_t k = 1; k <= 5; ++k) steps[static_cast<size_t>(ev.eventBar[e]) + k] += 0.006;
  std::vector<double> x(n);
  double level = std::log(100.0);
  for (size_t i = 0; i < n; ++i) x[i] = std::exp(level += steps[i]);

  StudyOptions o;
  o.draws = 5000;
  o.seed = 2026;
  o.window = 10;
  o.change = ChangeKind::kLog;
  const StudyResult r = RunStudy(x, ev, o);
  ASSERT_TRUE(r.ok()) << r.problem;
  for (size_t g = 0; g < r.groups.size(); ++g) {
    for (const HorizonStats& s : r.groups[g].horizons) {
      if (g == 3) {
        EXPECT_LT(s.q, 0.01) << "horizon " << s.horizon;
        EXPECT_GT(s.mean, s.chanceMean);
      } else {
        EXPECT_GE(s.q, 0.01) << r.groups[g].name << " horizon " << s.horizon;
      }
    }
  }
  // The planted group's path rises above its chance band after the event
  // and stays within it before.
  const GroupStudy& planted = r.groups[3];
  EXPECT_GT(planted.path[10 + 5], planted.bandHigh[10 + 5]);
  EXPECT_GE(planted.path[10 - 5], planted.bandLow[10 - 5]);
  EXPECT_LE(planted.path[10 - 5], planted.bandHigh[10 - 5]);
}

TEST(EventStudy, OnARandomWalkThePValuesAreUniformWithinChance) {
  const size_t n = 3000, groups = 200;
  const std::vector<double> x = RandomWalk(n, 3);
  StudyOptions o;
  o.horizons = {5};
  o.draws = 500;
  o.window = 10;
  o.seed = 99;
  const StudyResult r = RunStudy(x, RandomGroups(groups, 30, n, 5), o);
  ASSERT_TRUE(r.ok()) << r.problem;
  std::vector<double> p;
  int insideBand = 0;
  for (const GroupStudy& g : r.groups) {
    p.push_back(g.horizons[0].p);
    const size_t last = g.path.size() - 1;
    if (g.path[last] >= g.bandLow[last] && g.path[last] <= g.bandHigh[last]) ++insideBand;
  }
  // Kolmogorov-Smirnov distance to the uniform distribution, against its
  // 1 % critical value 1.63 / sqrt(m).
  std::sort(p.begin(), p.end());
  double d = 0;
  const double m = static_cast<double>(p.size());
  for (size_t i = 0; i < p.size(); ++i)
    d = std::max({d, std::fabs(static_cast<double>(i + 1) / m - p[i]), std::fabs(p[i] - static_cast<double>(i) / m)});
  EXPECT_LT(d, 1.63 / std::sqrt(m));
  // Not all large either: some groups look "significant" by chance alone.
  EXPECT_GT(std::count_if(p.begin(), p.end(), [](double v) { return v < 0.05; }), 0);
  // The 95 % band holds about 95 % of the groups' own paths (binomial, 200 groups).
  EXPECT_GE(insideBand, 180);
  EXPECT_LE(insideBand, 199);
  // And the q-values find nothing.
  for (const GroupStudy& g : r.groups) EXPECT_GT(g.horizons[0].q, 0.05) << g.name;
}

TEST(EventStudy, TheSameOnAnyNumberOfThreadsAndForTheSameSeed) {
  const std::vector<double> x = RandomWalk(2000, 21);
  const StudyEvents ev = RandomGroups(17, 25, 2000, 22);
  StudyOptions o;
  o.draws = 300;
  o.seed = 12345;
  o.threads = 1;
  const StudyResult one = RunStudy(x, ev, o);
  ASSERT_TRUE(one.ok());
  for (int threads : {2, 3, 8}) {
    o.threads = threads;
    const StudyResult many = RunStudy(x, ev, o);
    EXPECT_EQ(StudyTableCsv(many, "x"), StudyTableCsv(one, "x")) << threads;
    for (size_t g = 0; g < one.groups.size(); ++g) {
      EXPECT_EQ(many.groups[g].bandLow, one.groups[g].bandLow);
      EXPECT_EQ(many.groups[g].bandHigh, one.groups[g].bandHigh);
      for (size_t k = 0; k < one.groups[g].horizons.size(); ++k)
        EXPECT_EQ(many.groups[g].horizons[k].p, one.groups[g].horizons[k].p);
    }
  }
  o.seed = 54321;
  const StudyResult other = RunStudy(x, ev, o);
  EXPECT_NE(StudyTableCsv(other, "x"), StudyTableCsv(one, "x"));  // other draws, other p-values
  EXPECT_NE(StudyTableCsv(one, "x").find("; seed: 12345;"), std::string::npos);
}

TEST(EventStudy, TheTableIsSortedByQAndWarnsOfOverlappingEvents) {
  const std::vector<double> x = RandomWalk(1000, 4);
  StudyEvents ev = RandomGroups(3, 20, 900, 8);
  ev.groupNames[1] = "Moon out of bounds north, start";
  ev.eventBar.push_back(ev.eventBar[20] + 2);  // two events of group 1 two bars apart
  ev.eventGroup.push_back(1);
  StudyOptions o;
  o.draws = 200;
  const StudyResult r = RunStudy(x, ev, o);
  ASSERT_TRUE(r.ok()) << r.problem;
  const std::string csv = StudyTableCsv(r, "walk.csv, column Close");
  std::vector<std::string> lines;
  for (size_t at = 0; at < csv.size();) {
    const size_t end = csv.find("\r\n", at);
    ASSERT_NE(end, std::string::npos) << "every line ends in CR LF";
    lines.push_back(csv.substr(at, end - at));
    at = end + 2;
  }
  ASSERT_EQ(lines.size(), 3u + 3 * 4);
  EXPECT_EQ(lines[0], "# series: walk.csv, column Close");
  EXPECT_EQ(lines[2], "group,events,on series,horizon,events used,mean,median,share positive,chance mean,p,q,warning");
  EXPECT_LE(r.groups[1].minGapBars, 2);
  double lastQ = 0;
  for (size_t i = 3; i < lines.size(); ++i) {
    const size_t qEnd = lines[i].rfind(',');
    const size_t qStart = lines[i].rfind(',', qEnd - 1);
    const double q = std::stod(lines[i].substr(qStart + 1, qEnd - qStart - 1));
    EXPECT_GE(q, lastQ) << lines[i];
    lastQ = q;
    // The name (quoted where it holds a comma), then events, on series, horizon.
    const size_t nameEnd = lines[i][0] == '"' ? lines[i].find('"', 1) + 1 : lines[i].find(',');
    std::string name = lines[i].substr(0, nameEnd);
    if (name[0] == '"') name = name.substr(1, name.size() - 2);
    size_t at = nameEnd + 1;
    for (int field = 0; field < 2; ++field) at = lines[i].find(',', at) + 1;
    const int horizon = std::stoi(lines[i].substr(at));
    const auto g = std::find_if(r.groups.begin(), r.groups.end(), [&](const GroupStudy& s) { return s.name == name; });
    ASSERT_NE(g, r.groups.end()) << lines[i];
    const bool warned = lines[i].find("events closer than the horizon (" + std::to_string(g->minGapBars) + " bars apart)") !=
                        std::string::npos;
    EXPECT_EQ(warned, g->minGapBars >= 0 && g->minGapBars < horizon) << lines[i];
    if (name == "Moon out of bounds north, start") {
      EXPECT_EQ(lines[i].substr(nameEnd, 4), ",21,");
    }
  }
}

TEST(EventStudy, OptionsAndSeriesItCannotStudy) {
  const StudyEvents ev = FixtureEvents();
  struct Case {
    std::vector<double> values;
    std::vector<int> horizons;
    int window, draws;
    ChangeKind change;
    std::string message;
  } cases[] = {
      {kFixture, {0}, 2, 0, ChangeKind::kPercent, "The horizon 0 is outside 1 to"},
      {kFixture, {}, 2, 0, ChangeKind::kPercent, "No horizon is given."},
      {kFixture, {1}, -1, 0, ChangeKind::kPercent, "The window -1 is outside"},
      {kFixture, {1}, 2, -5, ChangeKind::kPercent, "The number of draws -5 is outside"},
      {kFixture, {12}, 2, 0, ChangeKind::kPercent, "The series has 12 bars: too few for a horizon of 12 bars."},
      {{1, 0, 2, 3}, {1}, 0, 0, ChangeKind::kPercent, "Value 2 of the series is 0, and a percent change"},
      {{1, 2, -2, 3}, {1}, 0, 0, ChangeKind::kLog, "Value 3 of the series is 0 or below"},
  };
  for (const Case& c : cases) {
    StudyOptions o = FixtureOptions();
    o.horizons = c.horizons;
    o.window = c.window;
    o.draws = c.draws;
    o.change = c.change;
    StudyEvents fitting = ev;
    for (int32_t& bar : fitting.eventBar) bar = std::min<int32_t>(bar, static_cast<int32_t>(c.values.size()) - 1);
    const StudyResult r = RunStudy(c.values, fitting, o);
    EXPECT_FALSE(r.ok()) << c.message;
    EXPECT_TRUE(r.groups.empty());
    EXPECT_NE(r.problem.find(c.message), std::string::npos) << r.problem;
  }
  // Values that reach 0 are studied by their differences.
  StudyOptions o = FixtureOptions();
  o.change = ChangeKind::kDifference;
  std::vector<double> counts = kFixture;
  counts[5] = 0;
  EXPECT_TRUE(RunStudy(counts, ev, o).ok());
}

}  // namespace
}  // namespace quenfar
