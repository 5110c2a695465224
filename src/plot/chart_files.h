// Graphs as files: a PNG image or an SVG drawing, written whole (a file
// beside the target replaces it in one step), and the graph of the last
// command drawn headless for the shell front end.
#pragma once

#include <QSize>

#include <functional>
#include <memory>
#include <string>

#include "output/chart/chart_model.h"
#include "plot/chart_painter.h"

class QGuiApplication;

namespace quenfar::plot {

enum class ImageFormat { kNone, kPng, kSvg };

// The format a file name asks for by its extension (".png" or ".svg", any case).
ImageFormat ImageFormatOf(const std::string& path);

// A drawing as the bytes of a PNG image or an SVG drawing of the given size
// (pixels), painted by paint onto the whole of it. Empty when it could not
// be drawn.
std::string ImageBytes(QSize size, ImageFormat format, const std::string& title,
                       const std::function<void(QPainter&, const QRectF&)>& paint);
// Draws into the file, its format by its name, written whole. Returns an
// empty text on success, else a message that names the file and the cause.
std::string SaveImage(QSize size, const std::string& path, const std::string& title,
                      const std::function<void(QPainter&, const QRectF&)>& paint);

// The graph as the bytes of a PNG image or an SVG drawing of the given size
// (pixels). Empty when it could not be drawn.
std::string ChartImageBytes(const Chart& chart, const PaintOptions& options, QSize size, ImageFormat format);

// Draws the graph into the file, its format by its name. Returns an empty
// text on success, else a message that names the file and the cause.
std::string SaveChartImage(const Chart& chart, const PaintOptions& options, QSize size, const std::string& path);

// The size of the graphs the shell front end draws, pixels.
inline constexpr int kPlotWidth = 1600;
inline constexpr int kPlotHeight = 900;

// The graph of a command's result as the shell front end draws it: laid
// out at kPlotWidth x kPlotHeight (taller for a timeline of many rows),
// sampled by sample for that layout, painted into the bytes of an image.
// Empty when it could not be drawn; *size is the size it was drawn at. The
// painting needs a QGuiApplication (HeadlessPainting).
std::string CommandChartBytes(Chart& chart, const std::function<void(Chart&, const ChartCanvas&)>& sample,
                              ImageFormat format, QSize* size);

// A QGuiApplication on the "offscreen" platform while it lives, for
// painting without a display; nothing when an application exists already.
class HeadlessPainting {
 public:
  HeadlessPainting();
  ~HeadlessPainting();
  HeadlessPainting(const HeadlessPainting&) = delete;
  HeadlessPainting& operator=(const HeadlessPainting&) = delete;

 private:
  std::unique_ptr<QGuiApplication> app_;
};

}  // namespace quenfar::plot
