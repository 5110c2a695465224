/*
 * Paints a study's average path around an event as a graph with QPainter, then turns it into image
 * bytes or a saved file. PaintStudyGraph stacks wrapped title and subtitle at the top. Under them
 * sits a plot area with value tick labels and an upright axis title on its left, and bar ticks and
 * the bars' label below it. Inside the plot it draws, in order, the chance band, the group's band,
 * dashed lines at zero, the path and the frame. Both image entry points paint with the same
 * 14-pixel font through the shared image helpers.
 */
#include "plot/study_painter.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

#include "output/chart/chart_axes.h"
#include "plot/chart_files.h"

namespace quenfar::plot {
namespace {

// Draws a text centred in lines no wider than the width, broken at blanks,
// from the top given; returns where its last line ends.
double WrappedText(QPainter& painter, const QString& text, const QFont& font, double left, double top, double width) {
  // An empty text takes no room, so whatever follows starts at the same top.
  if (text.isEmpty()) return top;
  painter.setFont(font);
  const QFontMetricsF fm(font);
  // The huge height lets wrapping use as many lines as the text needs; only the measured height is
  // kept.
  const QRectF room(left, top, width, 100000);
  const QRectF used = fm.boundingRect(room, Qt::AlignHCenter | Qt::TextWordWrap, text);
  painter.drawText(QRectF(left, top, width, used.height()), Qt::AlignHCenter | Qt::TextWordWrap, text);
  return top + used.height();
}

}  // namespace

void PaintStudyGraph(QPainter& painter, const QRectF& target, const StudyGraph& graph, const QFont& font) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.fillRect(target, Qt::white);
  painter.setFont(font);
  const QFontMetricsF metrics(font);
  const double line = metrics.height();
  painter.setPen(Qt::black);
  // The title and the subtitle break into lines where the view is narrow;
  // the plot starts under them.
  const double textWidth = std::max(10.0, target.width() - line);
  const double titleBottom =
      WrappedText(painter, QString::fromStdString(graph.title), font, target.left() + line / 2, target.top() + 0.3 * line, textWidth);
  QFont small = font;
  // Pixel-sized fonts shrink to 4/5, at least 8 pixels (14 gives 11); point-sized ones shrink to
  // 0.8, at least 6 points.
  if (font.pixelSize() > 0) small.setPixelSize(std::max(8, font.pixelSize() * 4 / 5));
  else small.setPointSizeF(std::max(6.0, font.pointSizeF() * 0.8));
  const double subtitleBottom =
      WrappedText(painter, QString::fromStdString(graph.subtitle), small, target.left() + line / 2, titleBottom + 0.1 * line, textWidth);
  painter.setFont(font);
  // A message in graph.empty replaces the whole graph, centred; the restore balances the save at
  // the top.
  if (!graph.empty.empty()) {
    painter.drawText(target, Qt::AlignCenter | Qt::TextWordWrap, QString::fromStdString(graph.empty));
    painter.restore();
    return;
  }
  // The value axis' title upright beside the tick labels: on two lines
  // where one is longer than the plot is high.
  const double top = std::max(target.top() + 3.0 * line, subtitleBottom + 0.6 * line);
  const double plotHeight = target.bottom() - 3.0 * line - top;
  const QString valueLabel = QString::fromStdString(graph.valueLabel);
  const int labelLines = metrics.horizontalAdvance(valueLabel) > plotHeight - line ? 2 : 1;
  // Five lines hold the value tick labels, which are 5.4 lines wide and end 0.4 line before the
  // plot; each title line adds one more.
  const double left = (5.0 + labelLines) * line;
  const QRectF plot(target.left() + left, top, target.width() - left - line, plotHeight);
  // With too small a target only the titles are drawn.
  if (plot.width() < 10 || plot.height() < 10) {
    painter.restore();
    return;
  }
  // Bars span -window to +window across the plot; values map with the minimum at the bottom.
  const AxisMap bars{-static_cast<double>(graph.window), static_cast<double>(graph.window), plot.left(), plot.right()};
  const AxisMap values{graph.minValue, graph.maxValue, plot.bottom(), plot.top()};
  // Point i is bar i - window: with window 10, index 0 is the left edge, index 10 is bar 0 and
  // index 20 is the right edge.
  auto at = [&](size_t i, double v) { return QPointF(bars.ToPixel(static_cast<double>(i) - graph.window), values.ToPixel(v)); };

  // The grid and the ticks.
  painter.setPen(QPen(QColor(225, 225, 225), 1));
  for (const auto& [v, label] : graph.valueTicks) painter.drawLine(QPointF(plot.left(), values.ToPixel(v)), QPointF(plot.right(), values.ToPixel(v)));
  for (const auto& [b, label] : graph.barTicks) painter.drawLine(QPointF(bars.ToPixel(b), plot.top()), QPointF(bars.ToPixel(b), plot.bottom()));
  painter.setPen(Qt::black);
  for (const auto& [v, label] : graph.valueTicks)
    painter.drawText(QRectF(plot.left() - 5.8 * line, values.ToPixel(v) - line / 2, 5.4 * line, line),
                     Qt::AlignRight | Qt::AlignVCenter, QString::fromStdString(label));
  for (const auto& [b, label] : graph.barTicks)
    painter.drawText(QRectF(bars.ToPixel(b) - 2 * line, plot.bottom() + 0.2 * line, 4 * line, line), Qt::AlignHCenter,
                     QString::fromStdString(label));
  painter.drawText(QRectF(plot.left(), plot.bottom() + 1.4 * line, plot.width(), line), Qt::AlignHCenter,
                   QString::fromStdString(graph.barsLabel));
  painter.save();
  // After rotating by -90, x runs up the plot from its middle and y runs rightwards from 0.3 line
  // inside the target. labelRoom therefore spans the plot's height and takes labelLines lines.
  painter.translate(target.left() + 0.3 * line, plot.center().y());
  painter.rotate(-90);
  const QRectF labelRoom(-plot.height() / 2, 0, plot.height(), labelLines * line);
  painter.drawText(labelRoom, Qt::AlignHCenter | Qt::TextWordWrap,
                   labelLines == 1 ? metrics.elidedText(valueLabel, Qt::ElideRight, labelRoom.width()) : valueLabel);
  painter.restore();

  // The chance band, then the zero line and the event's bar, then the path.
  const size_t n = graph.path.size();
  // Drawn only when both bounds have one value per path point. The polygon runs along the low
  // values left to right and back along the high ones, which closes it.
  if (graph.bandLow.size() == n && graph.bandHigh.size() == n) {
    QPolygonF band;
    for (size_t i = 0; i < n; ++i) band << at(i, graph.bandLow[i]);
    // Counts from n-1 down to 0; testing before the decrement keeps the unsigned index from
    // wrapping.
    for (size_t i = n; i-- > 0;) band << at(i, graph.bandHigh[i]);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(200, 200, 200, 160));
    painter.drawPolygon(band);
    painter.setBrush(Qt::NoBrush);
  }
  // The group's own band, light blue, over the band of chance.
  if (graph.pathLow.size() == n && graph.pathHigh.size() == n) {
    QPolygonF own;
    for (size_t i = 0; i < n; ++i) own << at(i, graph.pathLow[i]);
    for (size_t i = n; i-- > 0;) own << at(i, graph.pathHigh[i]);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(120, 170, 230, 90));
    painter.drawPolygon(own);
    painter.setBrush(Qt::NoBrush);
  }
  // Dashed grey lines at value 0 and at bar 0, the event's own bar.
  painter.setPen(QPen(QColor(90, 90, 90), 1, Qt::DashLine));
  painter.drawLine(QPointF(plot.left(), values.ToPixel(0)), QPointF(plot.right(), values.ToPixel(0)));
  painter.drawLine(QPointF(bars.ToPixel(0), plot.top()), QPointF(bars.ToPixel(0), plot.bottom()));
  QPainterPath path;
  for (size_t i = 0; i < n; ++i) {
    // Non-finite values are skipped, so the line joins the finite points on either side; the first
    // finite point starts the path.
    if (!std::isfinite(graph.path[i])) continue;
    if (path.elementCount() == 0) path.moveTo(at(i, graph.path[i]));
    else path.lineTo(at(i, graph.path[i]));
  }
  painter.setPen(QPen(QColor(20, 80, 180), 2));
  painter.drawPath(path);
  // The frame comes last so it lies over the bands' and path's edges.
  painter.setPen(QPen(Qt::black, 1));
  painter.drawRect(plot);
  painter.restore();
}

namespace {
// A fixed pixel size makes the text height independent of the screen's resolution.
QFont StudyGraphFont() {
  QFont font = QGuiApplication::font();
  font.setPixelSize(14);
  return font;
}
}  // namespace

// Returns whatever SaveImage returns; the closure borrows graph and font, which outlive the call.
std::string SaveStudyGraphImage(const StudyGraph& graph, QSize size, const std::string& path) {
  const QFont font = StudyGraphFont();
  return SaveImage(size, path, graph.title,
                   [&](QPainter& painter, const QRectF& target) { PaintStudyGraph(painter, target, graph, font); });
}

std::string StudyGraphBytes(const StudyGraph& graph, QSize size, ImageFormat format) {
  const QFont font = StudyGraphFont();
  return ImageBytes(size, format, graph.title,
                    [&](QPainter& painter, const QRectF& target) { PaintStudyGraph(painter, target, graph, font); });
}

}  // namespace quenfar::plot
