// Benchmark of the study of events against a series: a century of daily
// bars (36,500), 20,000 events in 300 groups, four horizons (1, 5, 10, 20
// bars), the path from 30 bars before to 30 after, the default null (the
// group's events shifted together) and the draws the table of 1,200 tests
// needs (at most 480,000 a group; a clear null stops early). Run on one
// thread and on two; the wall time is the figure:
//   build/bin/quenfar_bench --benchmark_filter=Study
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "research/event_study.h"

namespace {

using namespace quenfar;

struct Century {
  Series series;
  StudyEvents events;
};

const Century& TheCentury() {
  static const Century c = [] {
    Century out;
    std::mt19937_64 rng(1);
    std::normal_distribution<double> step(0.0, 0.01);
    double level = std::log(100.0);
    out.series.value.resize(36500);
    for (double& v : out.series.value) v = std::exp(level += step(rng));
    for (int g = 0; g < 300; ++g) out.events.groupNames.push_back("group " + std::to_string(g));
    for (int e = 0; e < 20000; ++e) {
      out.events.eventBase.push_back(static_cast<int32_t>(rng() % (out.series.value.size() - 1)));
      out.events.eventGroup.push_back(static_cast<int32_t>(rng() % 300));
    }
    return out;
  }();
  return c;
}

void BM_StudyCentury(benchmark::State& state) {
  const Century& c = TheCentury();
  StudyOptions o;
  o.horizons = {1, 5, 10, 20};
  o.window = 30;
  o.seed = 42;
  o.threads = static_cast<int>(state.range(0));
  size_t groups = 0;
  double draws = 0, most = 0;
  for (auto _ : state) {
    const StudyResult r = RunStudy(c.series, c.events, o);
    if (!r.ok()) state.SkipWithError(r.problem.c_str());
    groups = r.groups.size();
    most = r.maxDraws;
    draws = 0;
    for (const GroupStudy& g : r.groups)
      for (const HorizonStats& h : g.horizons) draws += h.draws;
    benchmark::DoNotOptimize(r.groups.data());
  }
  state.counters["groups"] = static_cast<double>(groups);
  state.counters["most_draws"] = most;
  state.counters["mean_draws"] = draws / (4.0 * static_cast<double>(std::max<size_t>(groups, 1)));
  state.counters["threads"] = static_cast<double>(o.threads);
}
BENCHMARK(BM_StudyCentury)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
