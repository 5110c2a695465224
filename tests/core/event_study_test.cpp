// The statistics of groups of events against a series: every figure of a
// small fixture worked out here by hand, the Benjamini-Hochberg q-values of
// a known case, an effect planted after one kind of event found and the
// others not, p-values uniform on a random walk, on a seasonal series and on
// a strongly autocorrelated one under the default null, a group beyond every
// draw in both directions, an event on the last usable bar, enough draws for
// a large table, the tables read back by their headings, the same result on
// any number of threads and in any table, and the options and series
// refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "research/event_study.h"
#include "support/csv_table.h"

namespace quenfar {
namespace {

// Bars 0..11.
const std::vector<double> kFixture = {100, 110, 99, 120, 90, 95, 100, 105, 80, 100, 120, 130};

double Pct(double from, double to) { return 100.0 * (to / from - 1.0); }

StudyEvents FixtureEvents() {
  StudyEvents ev;
  ev.groupNames = {"Mars 090 Saturn", "Full Moon"};
  // Mars 090 Saturn on bars 4 and 1 and once off the series; Full Moon on 2, 3 and 9.
  ev.eventBase = {4, 1, -1, 2, 9, 3};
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
  const StudyResult r = RunStudy(SeriesOfValues(kFixture), FixtureEvents(), FixtureOptions());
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
  // One event: its own band is the path itself.
  EXPECT_EQ(a.pathLow, a.path);
  EXPECT_EQ(a.pathHigh, a.path);
  // The standard error of the two changes at horizon 1: |a - b| / 2.
  EXPECT_NEAR(a.horizons[0].standardError, std::fabs(a1[0] - a1[1]) / 2, 1e-12);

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
  // The group's own band at offset +2: the mean plus or minus 1.96 standard errors.
  const double c4[] = {Pct(99, 90), Pct(120, 95), Pct(100, 130)};
  double ss = 0;
  for (double c : c4) ss += (c - bPath4) * (c - bPath4);
  const double half = 1.96 * std::sqrt(ss / 2) / std::sqrt(3.0);
  EXPECT_NEAR(b.pathLow[4], bPath4 - half, 1e-9);
  EXPECT_NEAR(b.pathHigh[4], bPath4 + half, 1e-9);
}

TEST(EventStudy, MedianOfAnOddCountAndTheOtherChanges) {
  StudyEvents ev;
  ev.groupNames = {"Mercury station retrograde"};
  ev.eventBase = {0, 5, 6};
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
    const StudyResult r = RunStudy(SeriesOfValues(kFixture), ev, o);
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
      ev.eventBase.push_back(static_cast<int32_t>(rng() % n));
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
  for (size_t e = 0; e < ev.eventBase.size(); ++e)
    if (ev.eventGroup[e] == 3)
      for (size_t k = 1; k <= 5; ++k) steps[static_cast<size_t>(ev.eventBase[e]) + k] += 0.006;
  std::vector<double> x(n);
  double level = std::log(100.0);
  for (size_t i = 0; i < n; ++i) x[i] = std::exp(level += steps[i]);

  StudyOptions o;
  o.draws = 5000;
  o.seed = 2026;
  o.window = 10;
  o.change = ChangeKind::kLog;
  const StudyResult r = RunStudy(SeriesOfValues(x), ev, o);
  ASSERT_TRUE(r.ok()) << r.problem;
  for (size_t g = 0; g < r.groups.size(); ++g) {
    for (const HorizonStats& s : r.groups[g].horizons) {
      if (g == 3) {
        EXPECT_LT(s.q, 0.01) << "horizon " << s.horizon << " mean " << s.mean << " chance " << s.chanceMean << " sd " << s.chanceSd << " p " << s.p << " draws " << s.draws << " z " << s.z;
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
  const StudyResult r = RunStudy(SeriesOfValues(x), RandomGroups(groups, 30, n, 5), o);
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

TEST(EventStudy, TheSameOnAnyNumberOfThreadsForTheSameSeedAndInAnyTable) {
  const std::vector<double> x = RandomWalk(2000, 21);
  const StudyEvents ev = RandomGroups(17, 25, 2000, 22);
  StudyOptions o;
  o.draws = 300;
  o.seed = 12345;
  o.threads = 1;
  const StudyResult one = RunStudy(SeriesOfValues(x), ev, o);
  ASSERT_TRUE(one.ok());
  for (int threads : {2, 3, 8}) {
    o.threads = threads;
    const StudyResult many = RunStudy(SeriesOfValues(x), ev, o);
    EXPECT_EQ(StudyTableCsv(many), StudyTableCsv(one)) << threads;
    EXPECT_EQ(StudyPathsCsv(many), StudyPathsCsv(one)) << threads;
  }
  o.seed = 54321;
  EXPECT_NE(StudyTableCsv(RunStudy(SeriesOfValues(x), ev, o)), StudyTableCsv(one));  // other draws, other p-values
  o.seed = 12345;

  // The same events give the same p whatever else the table holds and
  // wherever the group stands in it: group 5 alone, and under another name
  // with the key of its stream.
  StudyEvents alone;
  alone.groupNames = {"a name of its own"};
  alone.groupKeys = {ev.groupNames[5]};
  for (size_t e = 0; e < ev.eventGroup.size(); ++e)
    if (ev.eventGroup[e] == 5) {
      alone.eventGroup.push_back(0);
      alone.eventBase.push_back(ev.eventBase[e]);
    }
  const StudyResult single = RunStudy(SeriesOfValues(x), alone, o);
  ASSERT_TRUE(single.ok());
  for (size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(single.groups[0].horizons[k].p, one.groups[5].horizons[k].p) << k;
    EXPECT_EQ(single.groups[0].horizons[k].draws, one.groups[5].horizons[k].draws) << k;
  }
  EXPECT_EQ(single.groups[0].bandLow, one.groups[5].bandLow);
}

TEST(EventStudy, TheTableIsPlainCsvSortedByQAndWarnsOfOverlappingEvents) {
  const std::vector<double> x = RandomWalk(1000, 4);
  StudyEvents ev = RandomGroups(3, 20, 900, 8);
  ev.groupNames[1] = "Moon out of bounds north, start";
  ev.eventBase.push_back(ev.eventBase[20] + 2);  // two events of group 1 two bars apart
  ev.eventGroup.push_back(1);
  StudyOptions o;
  o.draws = 200;
  const StudyResult r = RunStudy(SeriesOfValues(x), ev, o);
  ASSERT_TRUE(r.ok()) << r.problem;
  const std::string csv = StudyTableCsv(r);
  EXPECT_EQ(csv.substr(0, csv.find("\r\n")),
            "group,events,on series,horizon,events used,mean,median,share positive,standard error,chance mean,"
            "chance sd,chance low,chance high,z,p,q,null,draws,warning");
  const testing::CsvTable t = testing::ReadCsvTable(csv);
  ASSERT_EQ(t.rows.size(), 3u * 4);
  EXPECT_LE(r.groups[1].minGapBars, 2);
  double lastQ = 0;
  for (size_t i = 0; i < t.rows.size(); ++i) {
    const double q = t.Number(i, "q");
    EXPECT_GE(q, lastQ) << i;
    lastQ = q;
    const std::string name = t.Cell(i, "group");
    const int horizon = static_cast<int>(t.Number(i, "horizon"));
    const auto g = std::find_if(r.groups.begin(), r.groups.end(), [&](const GroupStudy& s) { return s.name == name; });
    ASSERT_NE(g, r.groups.end()) << name;
    const bool warned = t.Cell(i, "warning") == "events closer than the horizon (" + std::to_string(g->minGapBars) + " bars apart)";
    EXPECT_EQ(warned, g->minGapBars >= 0 && g->minGapBars < horizon) << name << " " << horizon;
    EXPECT_EQ(t.Cell(i, "null"), "shift");
    if (name == "Moon out of bounds north, start") {
      EXPECT_EQ(t.Cell(i, "events"), "21");
    }
  }
}

// Reads the study's table, paths and events back by their headings and
// compares every figure with the result it was written from.
TEST(EventStudy, TheTablesReadBackByTheirHeadingsAreTheResult) {
  const std::vector<double> x = RandomWalk(1500, 31);
  StudyEvents ev = RandomGroups(4, 15, 1500, 32);
  ev.groupNames[2] = "Mars 090 Saturn, natal";  // a comma in the name
  StudyOptions o;
  o.draws = 400;
  o.window = 5;
  o.horizons = {1, 3, 1};
  o.seed = 3;
  const StudyResult r = RunStudy(SeriesOfValues(x), ev, o);
  ASSERT_TRUE(r.ok()) << r.problem;
  ASSERT_EQ(r.options.horizons, (std::vector<int>{1, 3}));  // a repeated horizon is one
  const testing::CsvTable table = testing::ReadCsvTable(StudyTableCsv(r));
  ASSERT_EQ(table.rows.size(), 4u * 2);
  for (size_t i = 0; i < table.rows.size(); ++i) {
    const std::string name = table.Cell(i, "group");
    const auto g = std::find_if(r.groups.begin(), r.groups.end(), [&](const GroupStudy& s) { return s.name == name; });
    ASSERT_NE(g, r.groups.end()) << name;
    const int horizon = static_cast<int>(table.Number(i, "horizon"));
    const auto h = std::find_if(g->horizons.begin(), g->horizons.end(), [&](const HorizonStats& s) { return s.horizon == horizon; });
    ASSERT_NE(h, g->horizons.end());
    const struct {
      const char* heading;
      double value, tolerance;
    } cells[] = {{"events", double(g->events), 0},          {"on series", double(g->onSeries), 0},
                 {"events used", double(h->count), 0},      {"mean", h->mean, 1e-6},
                 {"median", h->median, 1e-6},               {"share positive", h->sharePositive, 1e-4},
                 {"standard error", h->standardError, 1e-6}, {"chance mean", h->chanceMean, 1e-6},
                 {"chance sd", h->chanceSd, 1e-6},          {"chance low", h->chanceLow, 1e-6},
                 {"chance high", h->chanceHigh, 1e-6},      {"z", h->z, 1e-4},
                 {"p", h->p, 1e-5 * h->p},                  {"q", h->q, 1e-5 * h->q},
                 {"draws", double(h->draws), 0}};
    for (const auto& c : cells) EXPECT_NEAR(table.Number(i, c.heading), c.value, c.tolerance) << name << " " << c.heading;
    EXPECT_LT(h->chanceLow, h->chanceHigh);
    EXPECT_NE(h->mean, h->median);
  }
  const testing::CsvTable paths = testing::ReadCsvTable(StudyPathsCsv(r));
  ASSERT_EQ(paths.rows.size(), 11u);
  for (size_t row = 0; row < paths.rows.size(); ++row) {
    EXPECT_EQ(paths.Number(row, "offset"), static_cast<double>(row) - 5);
    for (const GroupStudy& g : r.groups) {
      EXPECT_NEAR(paths.Number(row, g.name + " mean"), g.path[row], 1e-6);
      EXPECT_NEAR(paths.Number(row, g.name + " own low"), g.pathLow[row], 1e-6);
      EXPECT_NEAR(paths.Number(row, g.name + " own high"), g.pathHigh[row], 1e-6);
      EXPECT_NEAR(paths.Number(row, g.name + " chance low"), g.bandLow[row], 1e-6);
      EXPECT_NEAR(paths.Number(row, g.name + " chance high"), g.bandHigh[row], 1e-6);
      if (row != 5) {
        EXPECT_LT(g.bandLow[row], g.bandHigh[row]);
      }
    }
  }
  const testing::CsvTable events = testing::ReadCsvTable(StudyEventsCsv(r, SeriesOfValues(x)));
  ASSERT_EQ(events.rows.size(), ev.eventGroup.size());
  for (size_t e = 0; e < events.rows.size(); ++e) {
    EXPECT_EQ(events.Cell(e, "group"), ev.groupNames[static_cast<size_t>(ev.eventGroup[e])]);
    const size_t b = static_cast<size_t>(ev.eventBase[e]);
    if (b + 3 < x.size()) {
      EXPECT_NEAR(events.Number(e, "change 1"), Pct(x[b], x[b + 1]), 1e-6);
      EXPECT_NEAR(events.Number(e, "change 3"), Pct(x[b], x[b + 3]), 1e-6);
      EXPECT_EQ(events.Cell(e, "used"), "1");
    }
  }
}

// A series whose value jumps by `jump` right after each event of the group.
Series JumpAfterEvents(const StudyEvents& ev, size_t n, double jump, uint64_t seed) {
  std::vector<double> x = RandomWalk(n, seed);
  for (double& v : x) v = std::log(v) * 100;  // levels around 460, steps of about 1
  std::vector<double> add(n, 0.0);
  for (int32_t b : ev.eventBase) add[static_cast<size_t>(b) + 1] += jump;
  double shift = 0;
  for (size_t i = 0; i < n; ++i) x[i] += shift += add[i];
  return SeriesOfValues(x);
}

// A group beyond every draw, above or below, has the smallest p the draws
// allow: 1 / (1 + draws); with the years null every whole year is a shift.
TEST(EventStudy, AGroupBeyondEveryDrawInEitherDirectionHasTheSmallestP) {
  const size_t n = 3000;
  StudyEvents ev = RandomGroups(1, 30, n - 40, 41);
  std::sort(ev.eventBase.begin(), ev.eventBase.end());
  ev.eventBase.erase(std::unique(ev.eventBase.begin(), ev.eventBase.end()), ev.eventBase.end());
  ev.eventGroup.assign(ev.eventBase.size(), 0);
  // Daily dates from 1 January 1900, and each event at noon of its base's next day.
  for (double jump : {+50.0, -50.0}) {
    Series s = JumpAfterEvents(ev, n, jump, 42);
    for (size_t i = 0; i < n; ++i) {
      const CalendarDate d = DateOfJulianDay(GetJulianDay(1, 1, 1900) + static_cast<double>(i));
      s.when.push_back(DateTime{d, 0, 0, 0});
      s.line.push_back(static_cast<int32_t>(i + 2));
    }
    const std::vector<double> ends = BarEnds(s);
    ev.eventKey.clear();
    for (int32_t b : ev.eventBase) ev.eventKey.push_back(ends[static_cast<size_t>(b)] + 43200);
    for (NullKind null : {NullKind::kShift, NullKind::kBars, NullKind::kYears}) {
      StudyOptions o;
      o.horizons = {1, 2};
      o.window = 3;
      o.draws = 999;
      o.change = ChangeKind::kDifference;
      o.null = null;
      const StudyResult r = RunStudy(s, ev, o);
      ASSERT_TRUE(r.ok()) << r.problem;
      // 2998 bars with 2 after them: 8 whole years, 7 shifts.
      const int draws = null == NullKind::kYears ? 7 : 999;
      for (const HorizonStats& h : r.groups[0].horizons) {
        EXPECT_EQ(h.draws, draws) << NullKindName(null) << " " << jump;
        EXPECT_EQ(h.p, 1.0 / (1 + draws)) << NullKindName(null) << " " << jump;
        EXPECT_EQ(h.mean > h.chanceMean, jump > 0);
        EXPECT_GT(std::fabs(h.z), 5) << NullKindName(null);
      }
      // The path rises (or falls) out of its band after the event, not before.
      const GroupStudy& g = r.groups[0];
      EXPECT_EQ(g.path[3 + 1] > g.bandHigh[3 + 1], jump > 0) << NullKindName(null);
      EXPECT_EQ(g.path[3 + 1] < g.bandLow[3 + 1], jump < 0) << NullKindName(null);
    }
  }
}

// An event on the last bar with the longest horizon's bars after it counts;
// one a bar later is on the series but not in the table.
TEST(EventStudy, AnEventOnTheLastUsableBarCounts) {
  StudyEvents ev;
  ev.groupNames = {"Full Moon"};
  ev.eventBase = {12 - 1 - 3, 12 - 3, 12 - 2};
  ev.eventGroup = {0, 0, 0};
  StudyOptions o = FixtureOptions();  // horizons 1 and 3
  const StudyResult r = RunStudy(SeriesOfValues(kFixture), ev, o);
  ASSERT_TRUE(r.ok()) << r.problem;
  const GroupStudy& g = r.groups[0];
  EXPECT_EQ(g.onSeries, 3);
  EXPECT_EQ(g.horizons[0].count, 1);
  EXPECT_NEAR(g.horizons[0].mean, Pct(kFixture[8], kFixture[9]), 1e-12);
  EXPECT_NEAR(g.horizons[1].mean, Pct(kFixture[8], kFixture[11]), 1e-12);
  ASSERT_EQ(r.events.size(), 3u);
  EXPECT_TRUE(r.events[0].used);
  EXPECT_FALSE(r.events[1].used);
  EXPECT_NEAR(r.events[1].change[0], Pct(kFixture[9], kFixture[10]), 1e-12);  // horizon 1 is there
  EXPECT_TRUE(std::isnan(r.events[1].change[1]));                            // horizon 3 is not
  // The chance mean is over every bar with three after it, the last usable one too.
  double sum = 0;
  for (int i = 0; i <= 8; ++i) sum += Pct(kFixture[i], kFixture[i + 1]);
  EXPECT_NEAR(g.horizons[0].chanceMean, sum / 9, 1e-12);
}

// No shift of the null keeps part of the event's own changes: one event
// with a jump right after it, horizon 5, on a quiet series; shifts of fewer
// than 5 bars either way would carry the jump along.
TEST(EventStudy, NoShiftKeepsPartOfTheEventsOwnChanges) {
  std::vector<double> x(80);
  for (size_t i = 0; i < x.size(); ++i) x[i] = 0.01 * static_cast<double>(i % 7) + (i > 30 ? 10.0 : 0.0);
  StudyEvents ev;
  ev.groupNames = {"Full Moon"};
  ev.eventBase = {30};
  ev.eventGroup = {0};
  StudyOptions o;
  o.horizons = {5};
  o.window = 0;
  o.change = ChangeKind::kDifference;
  const StudyResult r = RunStudy(SeriesOfValues(x), ev, o);
  ASSERT_TRUE(r.ok()) << r.problem;
  const HorizonStats& h = r.groups[0].horizons[0];
  // 75 bars with 5 after them; shifts 5 .. 70: 66, each taken once.
  EXPECT_EQ(h.draws, 66);
  EXPECT_DOUBLE_EQ(h.p, 1.0 / 67);
}

// Seasonal and autocorrelated series against events that follow the
// calendar or come in clusters: under the default null about 5 % of the p
// are below 0.05, where as many bars drawn at random find "effects"
// everywhere.
struct NullCase {
  const char* what;
  std::vector<double> series;
  StudyEvents events;
};

NullCase SeasonalWithIngresses(uint64_t seed) {
  // Forty years of daily values: a yearly sine plus AR(1) noise, started on
  // a random day of the year; twelve groups of events a year apart, one a
  // sign of the Sun's path (about 30.44 days apart), a day or so of jitter.
  std::mt19937_64 rng(seed);
  std::normal_distribution<double> noise(0.0, 1.0);
  std::uniform_real_distribution<double> jitter(-1.0, 1.0);
  const size_t n = 40 * 365;
  const double start = std::uniform_real_distribution<double>(0, 365.2425)(rng);
  NullCase c{"seasonal", std::vector<double>(n), {}};
  double ar = 0;
  for (size_t i = 0; i < n; ++i) {
    ar = 0.6 * ar + noise(rng);
    c.series[i] = 10.0 * std::sin(2 * M_PI * (static_cast<double>(i) + start) / 365.2425) + ar;
  }
  for (int sign = 0; sign < 12; ++sign) {
    c.events.groupNames.push_back("Sun ingress " + std::to_string(sign));
    for (int year = 0; year < 40; ++year) {
      const double day = year * 365.2425 + sign * 30.44 + jitter(rng);
      if (day < 0 || day >= static_cast<double>(n - 30)) continue;
      c.events.eventBase.push_back(static_cast<int32_t>(day));
      c.events.eventGroup.push_back(sign);
    }
  }
  return c;
}

NullCase AutocorrelatedWithClusters(uint64_t seed) {
  // AR(1) with phi 0.95; twelve groups of 15 clusters of three events a day
  // or two apart (as the stations and exact hits of a slow planet come).
  std::mt19937_64 rng(seed);
  std::normal_distribution<double> noise(0.0, 1.0);
  const size_t n = 20000;
  NullCase c{"AR(1) 0.95", std::vector<double>(n), {}};
  double ar = 0;
  for (double& v : c.series) v = ar = 0.95 * ar + noise(rng);
  for (int g = 0; g < 12; ++g) {
    c.events.groupNames.push_back("cluster " + std::to_string(g));
    for (int k = 0; k < 15; ++k) {
      const int32_t at = static_cast<int32_t>(rng() % (n - 60));
      for (int32_t d : {0, 1, 3}) {
        c.events.eventBase.push_back(at + d);
        c.events.eventGroup.push_back(g);
      }
    }
  }
  return c;
}

TEST(EventStudy, UnderTheDefaultNullSeasonsAndClustersAreNoFinding) {
  for (NullCase (*make)(uint64_t) : {&SeasonalWithIngresses, &AutocorrelatedWithClusters}) {
    int below = 0, total = 0, belowBars = 0;
    for (uint64_t seed = 1; seed <= 30; ++seed) {
      const NullCase c = make(seed);
      StudyOptions o;
      o.horizons = {1, 5, 10, 20};
      o.window = 0;
      o.change = ChangeKind::kDifference;
      o.seed = seed;
      const StudyResult r = RunStudy(SeriesOfValues(c.series), c.events, o);
      ASSERT_TRUE(r.ok()) << r.problem;
      o.null = NullKind::kBars;
      o.draws = 1000;
      const StudyResult bars = RunStudy(SeriesOfValues(c.series), c.events, o);
      for (size_t g = 0; g < r.groups.size(); ++g)
        for (size_t k = 0; k < r.groups[g].horizons.size(); ++k) {
          ++total;
          below += r.groups[g].horizons[k].p < 0.05 ? 1 : 0;
          belowBars += bars.groups[g].horizons[k].p < 0.05 ? 1 : 0;
        }
    }
    const double share = static_cast<double>(below) / total, shareBars = static_cast<double>(belowBars) / total;
    const char* what = make(1).what;
    EXPECT_GE(share, 0.02) << what;
    EXPECT_LE(share, 0.08) << what;
    EXPECT_GT(shareBars, 0.15) << what << ": the bars null should be fooled here";
  }
}

// With many tests the draws reach a p that survives the correction: a
// planted effect among 100 groups and 4 horizons gets q far below 0.05,
// while the clear nulls stop drawing early.
TEST(EventStudy, TheDrawsAreEnoughForTheTable) {
  const size_t n = 200000;
  StudyEvents ev = RandomGroups(100, 20, n - 30, 51);
  StudyEvents planted;
  for (size_t e = 0; e < ev.eventGroup.size(); ++e)
    if (ev.eventGroup[e] == 7) planted.eventBase.push_back(ev.eventBase[e]);
  const Series s = JumpAfterEvents(planted, n, 8.0, 52);
  StudyOptions o;
  o.window = 0;
  o.change = ChangeKind::kDifference;
  const StudyResult r = RunStudy(s, ev, o);
  ASSERT_TRUE(r.ok()) << r.problem;
  EXPECT_EQ(r.tests, 400);
  EXPECT_EQ(r.maxDraws, 160000);  // 20 m / 0.05
  int early = 0;
  for (size_t g = 0; g < r.groups.size(); ++g)
    for (const HorizonStats& h : r.groups[g].horizons) {
      if (g == 7) {
        EXPECT_EQ(h.draws, 160000);
        EXPECT_DOUBLE_EQ(h.p, 1.0 / 160001);
        EXPECT_LT(h.q, 0.05 / 20);  // p * m / 4 for the planted group's four horizons
      } else {
        early += h.draws < 5000 ? 1 : 0;
      }
    }
  EXPECT_GT(early, 350);
}

TEST(EventStudy, OptionsAndSeriesItCannotStudy) {
  const StudyEvents ev = FixtureEvents();
  Series dated = SeriesOfValues({1, 0, 2, 3});
  for (int d = 1; d <= 4; ++d) {
    dated.when.push_back(DateTime{CalendarDate{2005, 1, d}, 0, 0, 0});
    dated.line.push_back(d + 1);
  }
  Series negative = dated;
  negative.value = {1, 2, -2, 3};
  Series huge = dated;
  huge.value = {1, 1e308, -1e308, 3};
  struct Case {
    Series series;
    std::vector<int> horizons;
    int window, draws;
    ChangeKind change;
    NullKind null;
    std::string message;
  } cases[] = {
      {SeriesOfValues(kFixture), {0}, 2, 0, ChangeKind::kPercent, NullKind::kShift, "The horizon 0 is outside 1 to"},
      {SeriesOfValues(kFixture), {}, 2, 0, ChangeKind::kPercent, NullKind::kShift, "No horizon is given."},
      {SeriesOfValues(kFixture), {1}, -1, 0, ChangeKind::kPercent, NullKind::kShift, "The window -1 is outside"},
      {SeriesOfValues(kFixture), {1}, 2, -5, ChangeKind::kPercent, NullKind::kShift, "The number of draws -5 is outside"},
      {SeriesOfValues(kFixture), {12}, 2, 0, ChangeKind::kPercent, NullKind::kShift, "The series has 12 bars: too few for a horizon of 12 bars."},
      {dated, {1}, 0, 0, ChangeKind::kPercent, NullKind::kShift, "The value of line 3 (2005-01-02) is 0, and a percent change"},
      {negative, {1}, 0, 0, ChangeKind::kLog, NullKind::kShift, "The value of line 4 (2005-01-03) is 0 or below"},
      {huge, {1}, 0, 0, ChangeKind::kDifference, NullKind::kShift, "The value of line 3 (2005-01-02) is too large"},
      {dated, {1}, 0, 0, ChangeKind::kDifference, NullKind::kYears, "span 0 whole years: the years null needs two or more"},
      {SeriesOfValues(kFixture), {1}, 0, 0, ChangeKind::kDifference, NullKind::kYears, "The years null needs the dates"},
  };
  for (const Case& c : cases) {
    StudyOptions o = FixtureOptions();
    o.horizons = c.horizons;
    o.window = c.window;
    o.draws = c.draws;
    o.change = c.change;
    o.null = c.null;
    StudyEvents fitting = ev;
    for (int32_t& bar : fitting.eventBase) bar = std::min<int32_t>(bar, static_cast<int32_t>(c.series.size()) - 2);
    if (c.null == NullKind::kYears && !c.series.when.empty()) fitting.eventKey.assign(fitting.eventBase.size(), 0.0);
    const StudyResult r = RunStudy(c.series, fitting, o);
    EXPECT_FALSE(r.ok()) << c.message;
    EXPECT_TRUE(r.groups.empty());
    EXPECT_NE(r.problem.find(c.message), std::string::npos) << r.problem;
  }
  // Values that reach 0 are studied by their differences.
  StudyOptions o = FixtureOptions();
  o.change = ChangeKind::kDifference;
  std::vector<double> counts = kFixture;
  counts[5] = 0;
  EXPECT_TRUE(RunStudy(SeriesOfValues(counts), ev, o).ok());
}

}  // namespace
}  // namespace quenfar
