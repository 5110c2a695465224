// The graphs of the shell front end live in a module of their own
// (quenfar-plot.so, beside the program or in ../lib/quenfar/plugins from it), loaded
// only when a graph is asked for: a run without --plot opens no Qt library.
// The program plans and samples the graph with its own ephemeris access and
// writes the file; the module lays the graph out and paints it into the
// bytes of an image. This header is what both sides agree on; it names no Qt
// type.
#pragma once

#include <functional>
#include <string>

#include "output/chart/chart_model.h"
#include "research/study_graph.h"

namespace quenfar::plot {

struct PlotJob {
  bool svg = false;  // an SVG drawing, else a PNG image
  // One of the two: the average path of a study's group, or the graph of a
  // command's result, planned (PlanCommandChart), which the module samples
  // through sample once it has laid out the plot area.
  const StudyGraph* study = nullptr;
  Chart* chart = nullptr;
  std::function<void(Chart&, const ChartCanvas&)> sample;
  // Out: the image, or why there is none.
  std::string bytes;
  std::string error;
};

inline constexpr char kPlotModuleFile[] = "quenfar-plot.so";
inline constexpr char kDrawPlotSymbol[] = "quenfar_draw_plot";
using DrawPlotFunction = void (*)(PlotJob* job);

}  // namespace quenfar::plot
