// Benchmark of the study of events against a series: a century of daily
// bars (36,500), 20,000 events in 300 groups, four horizons (1, 5, 10, 20
// bars), the path from 30 bars before to 30 after, and 1,000 random draws
// per group. Run on one thread and on two; the wall time is the figure:
//   build/bin/quenfar_bench --benchmark_filter=Study
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "research/event_study.h"

namespace {

using namespace quenfar;

struct Century {
  std::vector<double> values;
  StudyEvents events;
};

const Century& TheCentury() {
  static const Century c = [] {
    Century out;
    std::mt19937_64 rng(1);
    std::normal_distribution<double> step(0.0, 0.01);
    double level = std::log(100.0);
    out.values.resize(36500);
    for (double& v : out.values) v = std::exp(level += step(rng));
    for (int g = 0; g < 300; ++g) out.events.groupNames.push_back("group " + std::to_string(g));
    for (int e = 0; e < 20000; ++e) {
      out.events.eventBar.push_back(static_cast<int32_t>(rng() % out.values.size()));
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
  o.draws = 1000;
  o.seed = 42;
  o.threads = static_cast<int>(state.range(0));
  size_t groups = 0;
  for (auto _ : state) {
    const StudyResult r = RunStudy(c.values, c.events, o);
    if (!r.ok()) state.SkipWithError(r.problem.c_str());
    groups = r.groups.size();
    benchmark::DoNotOptimize(r.groups.data());
  }
  state.counters["groups"] = static_cast<double>(groups);
  state.counters["threads"] = static_cast<double>(o.threads);
}
BENCHMARK(BM_StudyCentury)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
