#include "cli/plot_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <string_view>

#include "app/named_output.h"
#include "base/letter_case.h"
#include "form/startup.h"
#include "output/chart/chart_model.h"
#include "plot/plot_module.h"

namespace quenfar::cli {
namespace {

// The module is looked for beside the program (the build folder) and in
// ../lib/quenfar/plugins from it (an installation), nowhere else: no variable of
// the environment and no working folder decides which code is loaded.
plot::DrawPlotFunction LoadDrawPlot(std::string* error) {
  static plot::DrawPlotFunction draw = nullptr;
  static std::string problem;
  if (draw || !problem.empty()) {
    *error = problem;
    return draw;
  }
  const std::string folder = ExecutableFolder();
  for (const std::string& path : {folder + "/" + plot::kPlotModuleFile,
                                  folder + "/../lib/quenfar/plugins/" + plot::kPlotModuleFile}) {
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
      // A module that is there but cannot be loaded is named; a missing
      // one sends the search on to the next folder.
      if (::access(path.c_str(), F_OK) == 0) {
        const char* why = ::dlerror();
        problem = "the graph module " + path + " could not be loaded" + (why ? std::string(": ") + why : "");
        break;
      }
      continue;
    }
    draw = reinterpret_cast<plot::DrawPlotFunction>(::dlsym(module, plot::kDrawPlotSymbol));
    if (!draw) problem = "the graph module " + path + " is not the one of this program (it has no entry)";
    break;
  }
  if (!draw && problem.empty())
    problem = std::string("this installation draws no graphs: its graph module ") + plot::kPlotModuleFile +
              " is neither beside the program nor in " + folder + "/../lib/quenfar/plugins";
  *error = problem;
  return draw;
}

bool NamesSvg(const std::string& path) {
  return path.size() >= 4 && Lower(std::string_view(path).substr(path.size() - 4)) == ".svg";
}

// Paints the job with the module and writes the image whole.
std::string DrawWith(plot::PlotJob& job, const std::string& path) {
  std::string error;
  const plot::DrawPlotFunction draw = LoadDrawPlot(&error);
  if (!draw) return error + "; nothing was written to " + path;
  job.svg = NamesSvg(path);
  draw(&job);
  if (job.bytes.empty())
    return "Cannot write the file " + path + ": " + (job.error.empty() ? "the graph could not be drawn" : job.error);
  return WriteNamedOutput(path, job.bytes);
}

}  // namespace

std::string DrawCommandChart(const Result& result, const std::string& path, int modulo, int threads) {
  const CalcMode lastRun = result.runs.empty() ? CalcMode::kNone : result.runs.back().calcMode;
  const ChartKind kind = modulo != 0 ? ChartKind::kGraphicEphemeris : ChartKindOfCommand(lastRun);
  Chart chart = PlanChart(result, kind, modulo != 0 ? modulo : 360);
  const EphemerisSettings settings = result.ephemeris ? *result.ephemeris : EphemerisSettings();
  plot::PlotJob job;
  job.chart = &chart;
  job.sample = [&settings, threads](Chart& planned, const ChartCanvas& canvas) {
    SampleChart(planned, settings, canvas, threads);
  };
  return DrawWith(job, path);
}

std::string DrawStudyGraph(const StudyGraph& graph, const std::string& path) {
  plot::PlotJob job;
  job.study = &graph;
  return DrawWith(job, path);
}

}  // namespace quenfar::cli
