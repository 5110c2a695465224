// Benchmarks of the searches over a year. Run from the folder of the
// executables (where the program's files are):
//   build/bin/quenfar_bench
// Each case runs its command once on one thread and once on two, and
// reports the CPU time and wall time of each, the library's position calls
// (bodies, stars, house angles, obliquity) of the one-thread run, the
// distinct (moment, body, flags) questions among them, and the events found.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

#include "form/startup.h"
#include "astro/swe_gateway.h"
#include "cpu_time.h"
#include "commands/commands.h"
#include "form/run_command.h"
#include "output/event_export.h"
#include "output/event_views.h"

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
  q.txtTZ = "0";
  return q;
}

void TickRange(std::array<CheckValue, kBodyCount>& set, int from, int to, int except = -1) {
  set.fill(0);
  for (int b = from; b <= to; ++b)
    if (b != except) set[static_cast<size_t>(b)] = 1;
}

double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Measured {
  double cpu = 0, wall = 0;
  uint64_t calls = 0, unique = 0;
  size_t events = 0;
};

Measured RunOnce(const Quenfar& base, const char* command, int threads, bool countUnique) {
  Quenfar q = base;
  q.run.threads = threads;
  swe::CountUniqueQuestions(countUnique);
  const uint64_t callsBefore = swe::PositionCallCount();
  const double cpu0 = CpuSeconds(), wall0 = WallSeconds();
  const Result o = RunCommand(q, *FindCommand(command));
  Measured m;
  m.cpu = CpuSeconds() - cpu0;
  m.wall = WallSeconds() - wall0;
  m.calls = swe::PositionCallCount() - callsBefore;
  m.unique = swe::UniqueQuestions();
  swe::CountUniqueQuestions(false);
  m.events = 0;
  for (const EventPass& pass : o.runs) m.events += pass.events.size();
  if (!o.ok) m.events = 0;
  return m;
}

void Report(benchmark::State& state, const Quenfar& base, const char* command) {
  Measured one, two;
  for (auto _ : state) {
    one = RunOnce(base, command, 1, false);
    two = RunOnce(base, command, 2, false);
  }
  const Measured counted = RunOnce(base, command, 1, true);
  state.counters["cpu_s_1_thread"] = one.cpu;
  state.counters["wall_s_1_thread"] = one.wall;
  state.counters["cpu_s_2_threads"] = two.cpu;
  state.counters["wall_s_2_threads"] = two.wall;
  state.counters["wall_2_vs_1"] = one.wall > 0 ? two.wall / one.wall : 0;
  state.counters["library_calls"] = static_cast<double>(one.calls);
  state.counters["unique_evaluations"] = static_cast<double>(counted.unique);
  state.counters["events"] = static_cast<double>(one.events);
  state.counters["calls_per_event"] = one.events > 0 ? static_cast<double>(one.calls) / static_cast<double>(one.events) : 0;
}

Quenfar SpanState(const char* start, const char* end) {
  Quenfar q = YearState();
  q.txtStartdate = start;
  q.txtEndDate = end;
  return q;
}

// W1: Sun..Pluto in both sets, the six default aspects, time zone 0.
void BM_W1_Aspectarian(benchmark::State& state) {
  Quenfar q = YearState();
  TickRange(q.chkP1Planets, 0, 9);
  TickRange(q.chkP2Planets, 0, 9);
  Report(state, q, "aspectarian");
}
BENCHMARK(BM_W1_Aspectarian)->Unit(benchmark::kSecond)->Iterations(1);

// W2: bodies 0..20 without Earth in both sets, all 16 longitude slots.
void BM_W2_AspectarianAllBodiesAllSlots(benchmark::State& state) {
  Quenfar q = YearState();
  TickRange(q.chkP1Planets, 0, 20, 14);
  TickRange(q.chkP2Planets, 0, 20, 14);
  for (int k = 0; k <= kCustomSlot; ++k) q.chkAspects[static_cast<size_t>(k)] = 1;
  Report(state, q, "aspectarian");
}
BENCHMARK(BM_W2_AspectarianAllBodiesAllSlots)->Unit(benchmark::kSecond)->Iterations(1);

// W1 with the start and end of every aspect's influence (button 8).
void BM_W1_Influence(benchmark::State& state) {
  Quenfar q = YearState();
  TickRange(q.chkP1Planets, 0, 9);
  TickRange(q.chkP2Planets, 0, 9);
  Report(state, q, "influence");
}
BENCHMARK(BM_W1_Influence)->Unit(benchmark::kSecond)->Iterations(1);

// Parallels and contra-parallels of Sun..Pluto.
void BM_DeclinationAspects(benchmark::State& state) {
  Quenfar q = YearState();
  TickRange(q.chkP1Planets, 0, 9);
  TickRange(q.chkP2Planets, 0, 9);
  q.chkAspects[kParallelSlot] = 1;
  q.chkAspects[kContraParallelSlot] = 1;
  Report(state, q, "declination-aspects");
}
BENCHMARK(BM_DeclinationAspects)->Unit(benchmark::kSecond)->Iterations(1);

// The More searches over a year of their bodies.
void BM_OutOfBounds(benchmark::State& state) {
  Quenfar q = YearState();
  TickRange(q.chkP1Planets, 0, 9);
  Report(state, q, "out-of-bounds");
}
BENCHMARK(BM_OutOfBounds)->Unit(benchmark::kSecond)->Iterations(1);

void BM_Lunations(benchmark::State& state) { Report(state, YearState(), "lunations"); }
BENCHMARK(BM_Lunations)->Unit(benchmark::kSecond)->Iterations(1);

// Two centuries of phases: the Moon walked from one to the next.
void BM_Lunations_1900_2099(benchmark::State& state) {
  Report(state, SpanState("01/01/1900", "12/31/2099"), "lunations");
}
BENCHMARK(BM_Lunations_1900_2099)->Unit(benchmark::kSecond)->Iterations(1);

// The stations of Mars, Jupiter and Saturn over 263 years: the days looked
// at are as far apart as two stations of a body can never be.
void BM_Stations_1750_2012(benchmark::State& state) {
  Quenfar q = SpanState("01/01/1750", "12/31/2012");
  q.chkP1Planets.fill(0);
  for (int b : {4, 5, 6}) q.chkP1Planets[static_cast<size_t>(b)] = 1;
  Report(state, q, "direction-change");
}
BENCHMARK(BM_Stations_1750_2012)->Unit(benchmark::kSecond)->Iterations(1);

// A decade of void-of-course Moons.
void BM_VoidOfCourse_Decade(benchmark::State& state) {
  Report(state, SpanState("01/01/2005", "12/31/2014"), "void-of-course");
}
BENCHMARK(BM_VoidOfCourse_Decade)->Unit(benchmark::kSecond)->Iterations(1);

void BM_Eclipses(benchmark::State& state) { Report(state, YearState(), "eclipses"); }
BENCHMARK(BM_Eclipses)->Unit(benchmark::kSecond)->Iterations(1);

// The Moon's aspects to Sun..Pluto.
void BM_VoidOfCourse(benchmark::State& state) { Report(state, YearState(), "void-of-course"); }
BENCHMARK(BM_VoidOfCourse)->Unit(benchmark::kSecond)->Iterations(1);

// Sun..Pluto to three midpoints, one with the Moon, for the five major aspects.
void BM_Midpoints(benchmark::State& state) {
  Quenfar q = YearState();
  TickRange(q.chkP1Planets, 0, 9);
  q.chkAspects.fill(0);
  for (int k : {0, 5, 7, 9, 14}) q.chkAspects[static_cast<size_t>(k)] = 1;
  q.midpointPairs = "Sun/Moon,Jupiter/Saturn,Venus/Mars";
  Report(state, q, "midpoints");
}
BENCHMARK(BM_Midpoints)->Unit(benchmark::kSecond)->Iterations(1);

// JSON Lines and iCalendar of W1's events, formatted once each.
void BM_W1_Exports(benchmark::State& state) {
  Quenfar q = YearState();
  TickRange(q.chkP1Planets, 0, 9);
  TickRange(q.chkP2Planets, 0, 9);
  const Result r = RunCommand(q, *FindCommand("aspectarian"));
  size_t bytes = 0;
  for (auto _ : state) {
    bytes = EventsAsJsonLines(r.runs, r.style.captions(), r.style.zone).size() +
            EventsAsICalendar(r.runs, r.style.captions(), q.versionText, "20240101T000000Z").size();
    benchmark::DoNotOptimize(bytes);
  }
  size_t events = 0;
  for (const EventPass& pass : r.runs) events += pass.events.size();
  state.counters["events"] = static_cast<double>(events);
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_W1_Exports)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
