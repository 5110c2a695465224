// Benchmarks of the longitude searches. Run: build/bin/quenfar_bench
// (from build/bin, where the program's files are). Each case reports the
// library calls it made per run.
#include <benchmark/benchmark.h>

#include "app/startup.h"
#include "astro/swe_gateway.h"
#include "output/data_output.h"
#include "commands/longitude_commands.h"

namespace {

using namespace quenfar;

Quenfar YearState() {
  Quenfar q;
  StartProgram(q, ExecutableFolder(), "/tmp/quenfar_bench", false);
  q.dateFormatMode = 0;
  q.dateSeparator = '/';
  q.txtStartdate = "01/01/2005";
  q.txtEndDate = "12/31/2005";
  q.txtNatalDate = "09/22/1949";
  return q;
}

template <typename Command>
void RunCommand(benchmark::State& state, Quenfar base, Command command) {
  uint64_t calls = 0, hits = 0;
  int32_t events = 0;
  for (auto _ : state) {
    Quenfar q = base;
    const uint64_t before = swe::CallCount();
    const uint64_t hitsBefore = swe::CacheHits();
    command(q);
    calls = swe::CallCount() - before;
    hits = swe::CacheHits() - hitsBefore;
    events = q.eventRowCount;
  }
  state.counters["ephemeris_calls"] = static_cast<double>(calls);
  state.counters["answered_from_cache"] = static_cast<double>(hits);
  state.counters["events"] = events;
}

// One year, the 20 geocentric bodies 0..20 but Earth in both sets, every longitude slot.
void BM_AspectarianYearAllBodies(benchmark::State& state) {
  Quenfar q = YearState();
  for (int b = 0; b <= 20; ++b) {
    q.chkP1Planets[static_cast<size_t>(b)] = b == 14 ? 0 : 1;
    q.chkP2Planets[static_cast<size_t>(b)] = b == 14 ? 0 : 1;
  }
  for (int k = 0; k <= kCustomSlot; ++k) q.chkAspects[static_cast<size_t>(k)] = 1;
  RunCommand(state, q, cmdAspectarian_Click);
}
BENCHMARK(BM_AspectarianYearAllBodies)->Unit(benchmark::kSecond)->Iterations(1);

// One year, Sun to Saturn against the same bodies, the major aspects, with influence windows.
void BM_InfluenceYearSunToSaturn(benchmark::State& state) {
  Quenfar q = YearState();
  q.chkP1Planets.fill(0);
  q.chkP2Planets.fill(0);
  for (int b = 0; b <= 6; ++b) {
    q.chkP1Planets[static_cast<size_t>(b)] = 1;
    q.chkP2Planets[static_cast<size_t>(b)] = 1;
  }
  RunCommand(state, q, cmdAspectarian_start_and_end_Click);
}
BENCHMARK(BM_InfluenceYearSunToSaturn)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
