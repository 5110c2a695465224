// Benchmarks of the graphs. Run from the folder of the executables:
//   build/bin/quenfar_chart_bench
// A century (1950-2049) of the declinations of Sun..Pluto with their
// extremes marked (the max-declination command, run once before), and a
// year of the same: sampled for a plot area of 1400 x 700 pixels, and
// sampled and painted into a 1600 x 900 image. Reported: wall time (the
// measure of "draws in under a second"), the process' CPU time, the
// library's position calls and the points kept.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "cpu_time.h"
#include "form/startup.h"
#include "astro/swe_gateway.h"
#include "commands/commands.h"
#include "form/run_command.h"
#include "output/chart/chart_model.h"
#include "plot/chart_files.h"

namespace {

using namespace quenfar;

Result Declinations(const char* start, const char* end) {
  Quenfar q;
  StartProgram(q, ExecutableFolder(), "/tmp/quenfar_chart_bench", false);
  q.dateFormatMode = 0;
  q.dateSeparator = '/';
  q.txtStartdate = start;
  q.txtEndDate = end;
  q.txtTZ = "0";
  q.chkP1Planets.fill(0);
  for (int b = 0; b <= 9; ++b) q.chkP1Planets[static_cast<size_t>(b)] = 1;
  return RunCommand(q, *FindCommand("max-declination"));
}

const Result& Century() {
  static const Result r = Declinations("01/01/1950", "12/31/2049");
  return r;
}

const Result& Year() {
  static const Result r = Declinations("01/01/2005", "12/31/2005");
  return r;
}

// Sampled (and painted when paint is set) on the benchmark's number of threads.
void Draw(benchmark::State& state, const Result& r, bool paint) {
  const Chart plan = PlanChart(r, ChartKind::kDeclinations);
  const EphemerisSettings settings = r.ephemeris ? *r.ephemeris : EphemerisSettings();
  const int threads = static_cast<int>(state.range(0));
  uint64_t calls = 0;
  size_t points = 0;
  double cpu = 0;
  for (auto _ : state) {
    const double cpu0 = CpuSeconds();
    const uint64_t calls0 = swe::PositionCallCount();
    Chart chart = plan;
    SampleChart(chart, settings, {chart.startJd, chart.endJd, 1400, 700}, threads);
    if (paint) {
      QImage image(1600, 900, QImage::Format_ARGB32_Premultiplied);
      QPainter painter(&image);
      plot::PaintOptions options;
      options.font.setPixelSize(14);
      plot::PaintChart(painter, QRectF(0, 0, 1600, 900), chart, options);
      painter.end();
      benchmark::DoNotOptimize(image.constBits());
    }
    calls = swe::PositionCallCount() - calls0;
    points = 0;
    for (const ChartCurve& c : chart.curves) points += c.points.size();
    cpu += CpuSeconds() - cpu0;
  }
  state.counters["calls"] = static_cast<double>(calls);
  state.counters["points"] = static_cast<double>(points);
  state.counters["marks"] = static_cast<double>(plan.marks.size());
  state.counters["cpu_s"] = cpu / static_cast<double>(state.iterations());
}

void BM_CenturyTenBodiesSample(benchmark::State& state) { Draw(state, Century(), false); }
void BM_CenturyTenBodiesSampleAndPaint(benchmark::State& state) { Draw(state, Century(), true); }
void BM_YearTenBodiesSampleAndPaint(benchmark::State& state) { Draw(state, Year(), true); }

BENCHMARK(BM_CenturyTenBodiesSample)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_CenturyTenBodiesSampleAndPaint)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_YearTenBodiesSampleAndPaint)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  const quenfar::plot::HeadlessPainting painting;  // fonts and images without a display
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
