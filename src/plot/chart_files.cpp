/*
 * Turns a painting callback into PNG or SVG bytes, or into a file whose format is chosen by its
 * extension; the chart functions supply the chart's title and PaintChart as that callback.
 * CommandChartBytes sizes and lays out a chart, lets the caller sample it for that layout, and
 * then paints it. This painting needs a QGuiApplication, which HeadlessPainting creates on the
 * offscreen platform when none exists.
 */
#include "plot/chart_files.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include <algorithm>
#include <functional>
#include <cctype>

#include "app/named_output.h"
#include "base/letter_case.h"
#include "output/event_views.h"

namespace quenfar::plot {
namespace {

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

ImageFormat ImageFormatOf(const std::string& path) {
  const std::string lower = Lower(path);
  if (EndsWith(lower, ".png")) return ImageFormat::kPng;
  if (EndsWith(lower, ".svg")) return ImageFormat::kSvg;
  return ImageFormat::kNone;
}

std::string ImageBytes(QSize size, ImageFormat format, const std::string& title,
                       const std::function<void(QPainter&, const QRectF&)>& paint) {
  // A zero or negative size, or an unknown format, gives the same empty result as a failed
  // drawing, which SaveImage reports as a graph that could not be drawn.
  if (size.width() < 1 || size.height() < 1 || format == ImageFormat::kNone) return std::string();
  const QRectF target(0, 0, size.width(), size.height());
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  if (format == ImageFormat::kPng) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return std::string();
    // The image starts white because a new QImage's pixels are not set.
    image.fill(Qt::white);
    QPainter painter(&image);
    paint(painter, target);
    // The painter must end before the save so that the drawing is complete in the image.
    painter.end();
    if (!image.save(&buffer, "PNG")) return std::string();
  } else {
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(QString::fromStdString(title));
    svg.setDescription("A graph drawn by Quenfar");
    QPainter painter;
    if (!painter.begin(&svg)) return std::string();
    paint(painter, target);
    // Ending the painter finishes the SVG document in the buffer before its bytes are read below.
    painter.end();
  }
  const QByteArray& bytes = buffer.data();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

namespace {

// The title of the graph as drawn: of the part of its range the options show.
std::string DrawnTitle(const Chart& chart, const PaintOptions& options) {
  // Only a range whose toJd is above its fromJd counts as a part; otherwise the title covers the
  // chart's whole range.
  const bool part = options.toJd > options.fromJd;
  return ViewTitle(chart, part ? options.fromJd : chart.startJd, part ? options.toJd : chart.endJd);
}

}  // namespace

std::string ChartImageBytes(const Chart& chart, const PaintOptions& options, QSize size, ImageFormat format) {
  return ImageBytes(size, format, DrawnTitle(chart, options),
                    [&](QPainter& painter, const QRectF& target) { PaintChart(painter, target, chart, options); });
}

std::string SaveImage(QSize size, const std::string& path, const std::string& title,
                      const std::function<void(QPainter&, const QRectF&)>& paint) {
  const ImageFormat format = ImageFormatOf(path);
  if (format == ImageFormat::kNone) return "Cannot write the file " + path + ": its name ends neither in .png nor in .svg";
  const std::string bytes = ImageBytes(size, format, title, paint);
  if (bytes.empty())
    return "Cannot write the file " + path + ": the graph of " + std::to_string(size.width()) + " x " +
           std::to_string(size.height()) + " pixels could not be drawn";
  return WriteNamedOutput(path, bytes);
}

std::string SaveChartImage(const Chart& chart, const PaintOptions& options, QSize size, const std::string& path) {
  return SaveImage(size, path, DrawnTitle(chart, options),
                   [&](QPainter& painter, const QRectF& target) { PaintChart(painter, target, chart, options); });
}

std::string CommandChartBytes(Chart& chart, const std::function<void(Chart&, const ChartCanvas&)>& sample,
                              ImageFormat format, QSize* size) {
  PaintOptions options;
  options.font = QGuiApplication::font();
  // The same options go to the sizing, the layout and the painting, so the sampled columns match
  // the plot that is drawn.
  options.font.setPixelSize(14);
  // A timeline of many pairs is drawn taller, every row at a readable pitch.
  *size = ImageSizeFor(chart, options, QSize(kPlotWidth, kPlotHeight));
  const ChartLayout layout = LayoutChart(chart, QRectF(0, 0, size->width(), size->height()), options);
  ChartCanvas canvas;
  canvas.fromJd = chart.startJd;
  canvas.toJd = chart.endJd;
  // Sampling gets one column per plot pixel across the chart's whole range.
  canvas.columns = static_cast<int>(layout.plot.width());
  canvas.height = static_cast<int>(layout.plot.height());
  sample(chart, canvas);
  return ChartImageBytes(chart, options, *size, format);
}

namespace {
char kProgram[] = "quenfar";
char kPlatformOption[] = "-platform";
char kOffscreen[] = "offscreen";
// argc and argv live as long as the program because QGuiApplication keeps references to them while
// it exists.
int g_argc = 3;
char* g_argv[] = {kProgram, kPlatformOption, kOffscreen, nullptr};
QtMessageHandler g_previousHandler = nullptr;

// Without a desktop session Qt notes what it falls back to (a runtime
// folder and the like); the shell front end keeps its stderr for messages
// about the user's command.
void QuietNotes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  // Critical and fatal messages still reach the handler that was installed before.
  if (type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg) return;
  if (g_previousHandler) g_previousHandler(type, context, message);
}
}  // namespace

HeadlessPainting::HeadlessPainting() {
  // When an application already exists nothing is created and app_ stays null, so the destructor
  // leaves the handler alone.
  if (QGuiApplication::instance()) return;
  g_previousHandler = qInstallMessageHandler(QuietNotes);
  app_ = std::make_unique<QGuiApplication>(g_argc, g_argv);
}

HeadlessPainting::~HeadlessPainting() {
  if (!app_) return;
  // The application is destroyed first so its shutdown notes stay muted; only then does the
  // earlier handler return.
  app_.reset();
  qInstallMessageHandler(g_previousHandler);
}

}  // namespace quenfar::plot
