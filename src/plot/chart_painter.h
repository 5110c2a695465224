// Draws a graph (output/chart/chart_model.h) with QPainter onto any paint
// device: the Explore window's widget, an image, an SVG generator. The
// layout puts the title above, the value axis left, the time axis below and
// the legend right of the plot area, and a series studied in a strip under
// the plot on the same time axis; the axis maps say where a moment and a
// value lie in it.
#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>

#include <vector>

#include "output/chart/chart_axes.h"
#include "output/chart/chart_model.h"

class QPainter;

namespace quenfar::plot {

struct ChartLayout {
  QRectF plot;    // the plot area
  QRectF legend;  // the legend's columns right of it
  // The rows of a timeline shown (from the top), when there are more than
  // the plot's height holds at a readable pitch; the others are scrolled to.
  int firstRow = 0, rowsShown = 0;
  QRectF rowScroll;  // where a scroll bar over the rows goes (empty: all rows shown, or none asked for)
  int valueLabelLines = 1;  // lines the title of the value axis takes beside the plot
  int legendRows = 1;            // entries in a column of the legend; the rest go on in the next column
  double legendColumnWidth = 0;  // pixels
  AxisMap time;   // Julian days (UT) onto x
  AxisMap value;  // values (degrees, rows) onto y, upwards
  // The strip of the series under the plot (empty without a series) and
  // its values onto y; the time axis is the plot's.
  QRectF strip;
  AxisMap stripValue;
};

// What to draw of a graph: the part of the time axis, the event whose mark
// stands out (an index into the explored events, -1 for none), and which
// events the table shows (empty: all; the others' marks are drawn faint).
struct PaintOptions {
  double fromJd = 0, toJd = 0;  // 0, 0: the whole range of the graph
  int highlightedEvent = -1;
  std::vector<char> shownEvents;
  // Curves hidden by the user (by curve index, 1: hidden): not drawn, their
  // legend entries faint and marked so; the marks stay.
  std::vector<char> hiddenCurves;
  QFont font;
  // The first row of a timeline shown (from the top) where not all rows fit.
  int firstRow = 0;
  // Room for a scroll bar right of the plot, pixels, where not all rows
  // fit (0: none, as in an image).
  double rowScrollWidth = 0;
};

// Whether the options hide a curve.
bool CurveHidden(const PaintOptions& options, size_t curve);

ChartLayout LayoutChart(const Chart& chart, const QRectF& target, const PaintOptions& options);

// The least distance between the rows of a timeline, pixels: a row label's
// line and a little air.
double RowPitch(const QFont& font);

// The size an image of the graph takes: the given size, taller where a
// timeline has more rows than that holds at the row pitch (at most
// maxHeight pixels high).
QSize ImageSizeFor(const Chart& chart, const PaintOptions& options, QSize size, int maxHeight = 16000);

// The legend entry (index into chart.legend) under a point, -1 for none.
int LegendEntryAt(const Chart& chart, const ChartLayout& layout, const PaintOptions& options, QPointF at);

void PaintChart(QPainter& painter, const QRectF& target, const Chart& chart, const PaintOptions& options);

// The colour of a colour key: a body's, an aspect slot's, or the grey of
// lines of reference.
QColor ColourOf(int key);

// The radius of a mark, pixels.
inline constexpr double kMarkRadius = 5.0;

}  // namespace quenfar::plot
