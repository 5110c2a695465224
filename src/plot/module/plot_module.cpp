// The entry of the graph module that the shell front end loads for --plot.
#include "plot/plot_module.h"

#include <QSize>

#include "plot/chart_files.h"
#include "plot/study_painter.h"

// Exported unmangled with default visibility so the symbol named by kDrawPlotSymbol can be looked
// up in the module. A study takes precedence when both study and chart are set.
extern "C" __attribute__((visibility("default"))) void quenfar_draw_plot(quenfar::plot::PlotJob* job) {
  using namespace quenfar::plot;
  const HeadlessPainting painting;
  const ImageFormat format = job->svg ? ImageFormat::kSvg : ImageFormat::kPng;
  QSize size(kPlotWidth, kPlotHeight);
  if (job->study) {
    job->bytes = StudyGraphBytes(*job->study, size, format);
  } else if (job->chart) {
    // Size goes by address because CommandChartBytes may leave a different size there, and the
    // error below then reports the size actually tried.
    job->bytes = CommandChartBytes(*job->chart, job->sample, format, &size);
  } else {
    job->error = "there is no graph to draw";
    return;
  }
  if (job->bytes.empty())
    job->error = "the graph of " + std::to_string(size.width()) + " x " + std::to_string(size.height()) +
                 " pixels could not be drawn";
}

// Breaks the build if this function's signature stops matching DrawPlotFunction, the type declared
// for the symbol.
static_assert(std::is_same_v<decltype(&quenfar_draw_plot), quenfar::plot::DrawPlotFunction>);
