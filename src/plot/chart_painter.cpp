#include "plot/chart_painter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "research/study_graph.h"

namespace quenfar::plot {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

const QColor kGrid(232, 232, 232);
const QColor kFrame(150, 150, 150);
const QColor kText(40, 40, 40);
const QColor kFaintText(110, 110, 110);

double FromJd(const Chart& chart, const PaintOptions& o) { return o.toJd > o.fromJd ? o.fromJd : chart.startJd; }
double ToJd(const Chart& chart, const PaintOptions& o) { return o.toJd > o.fromJd ? o.toJd : chart.endJd; }

QPainterPath ShapePath(MarkShape shape, double r) {
  QPainterPath path;
  const auto polygon = [&](std::initializer_list<QPointF> points) {
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    path.closeSubpath();
  };
  switch (shape) {
    case MarkShape::kCircle: path.addEllipse(QPointF(0, 0), r, r); break;
    case MarkShape::kSquare: path.addRect(-0.85 * r, -0.85 * r, 1.7 * r, 1.7 * r); break;
    case MarkShape::kDiamond: polygon({{0, -1.25 * r}, {1.25 * r, 0}, {0, 1.25 * r}, {-1.25 * r, 0}}); break;
    case MarkShape::kTriangleUp: polygon({{0, -1.25 * r}, {1.1 * r, 0.8 * r}, {-1.1 * r, 0.8 * r}}); break;
    case MarkShape::kTriangleDown: polygon({{0, 1.25 * r}, {1.1 * r, -0.8 * r}, {-1.1 * r, -0.8 * r}}); break;
    case MarkShape::kCross:
      path.moveTo(-r, -r);
      path.lineTo(r, r);
      path.moveTo(-r, r);
      path.lineTo(r, -r);
      break;
    case MarkShape::kPlus:
      path.moveTo(-1.2 * r, 0);
      path.lineTo(1.2 * r, 0);
      path.moveTo(0, -1.2 * r);
      path.lineTo(0, 1.2 * r);
      break;
    case MarkShape::kTriangleLeft: polygon({{-1.25 * r, 0}, {0.8 * r, -1.1 * r}, {0.8 * r, 1.1 * r}}); break;
    case MarkShape::kTriangleRight: polygon({{1.25 * r, 0}, {-0.8 * r, -1.1 * r}, {-0.8 * r, 1.1 * r}}); break;
    case MarkShape::kPentagon:
    case MarkShape::kHexagon: {
      const int corners = shape == MarkShape::kPentagon ? 5 : 6;
      QPolygonF polygonPoints;
      for (int i = 0; i < corners; ++i) {
        const double a = -M_PI / 2 + i * 2 * M_PI / corners;
        polygonPoints << QPointF(1.15 * r * std::cos(a), 1.15 * r * std::sin(a));
      }
      path.addPolygon(polygonPoints);
      path.closeSubpath();
      break;
    }
    case MarkShape::kStar: {
      QPolygonF star;
      for (int i = 0; i < 10; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double radius = i % 2 == 0 ? 1.3 * r : 0.55 * r;
        star << QPointF(radius * std::cos(a), radius * std::sin(a));
      }
      path.addPolygon(star);
      path.closeSubpath();
      break;
    }
  }
  return path;
}

bool StrokeOnly(MarkShape shape) { return shape == MarkShape::kCross || shape == MarkShape::kPlus; }

// The outline of a shape of the mark radius, made once.
const QPainterPath& MarkPath(MarkShape shape) {
  static const std::array<QPainterPath, kMarkShapeCount> kPaths = [] {
    std::array<QPainterPath, kMarkShapeCount> paths;
    for (size_t i = 0; i < paths.size(); ++i) paths[i] = ShapePath(static_cast<MarkShape>(i), kMarkRadius);
    return paths;
  }();
  return kPaths[static_cast<size_t>(shape)];
}

void DrawShape(QPainter& p, MarkShape shape, QPointF at, double r, QColor colour, bool filled, int alpha) {
  colour.setAlpha(alpha);
  const QPainterPath path = r == kMarkRadius ? MarkPath(shape).translated(at) : ShapePath(shape, r).translated(at);
  if (StrokeOnly(shape)) {
    p.setPen(QPen(colour, 2.0));
    p.setBrush(Qt::NoBrush);
  } else {
    QColor edge = colour.darker(150);
    edge.setAlpha(alpha);
    p.setPen(QPen(edge, 1.0));
    p.setBrush(filled ? QBrush(colour) : QBrush(QColor(255, 255, 255, alpha)));
  }
  p.drawPath(path);
}

// A curve's points as pixels; a wrapping curve as its segments, each drawn
// once for every wrap it crosses, so that it leaves the top and comes in at
// the bottom (or the other way) without a line across the plot.
void DrawCurve(QPainter& p, const ChartCurve& curve, const ChartLayout& l) {
  if (curve.points.size() < 2) return;
  if (curve.wrap <= 0) {
    // In pieces: a stroke of thousands of crossing segments (the Moon over
    // decades) is far slower to fill as one outline than as short ones.
    constexpr size_t kPiece = 4;
    QPolygonF line;
    for (size_t i = 0; i < curve.points.size(); i += kPiece) {
      line.clear();
      const size_t end = std::min(curve.points.size(), i + kPiece + 1);
      for (size_t k = i; k < end; ++k)
        line << QPointF(l.time.ToPixel(curve.points[k].jd), l.value.ToPixel(curve.points[k].value));
      p.drawPolyline(line);
    }
    return;
  }
  const double w = curve.wrap;
  QList<QLineF> lines;
  lines.reserve(static_cast<qsizetype>(curve.points.size()) + 16);
  for (size_t i = 1; i < curve.points.size(); ++i) {
    const ChartPoint& a = curve.points[i - 1];
    const ChartPoint& b = curve.points[i];
    const double ua = a.value + a.turn * w, ub = b.value + b.turn * w;
    const double xa = l.time.ToPixel(a.jd), xb = l.time.ToPixel(b.jd);
    const long first = static_cast<long>(std::floor(std::min(ua, ub) / w));
    const long last = static_cast<long>(std::floor(std::max(ua, ub) / w));
    for (long k = first; k <= last && k - first < 100000; ++k)
      lines << QLineF(xa, l.value.ToPixel(ua - static_cast<double>(k) * w), xb,
                      l.value.ToPixel(ub - static_cast<double>(k) * w));
  }
  p.drawLines(lines);
}

// A font smaller by about a sixth for the labels of lines, in the unit it
// was given in (a font set in pixels has no point size).
QFont SmallerFont(const QFont& font) {
  QFont small = font;
  if (font.pixelSize() > 0) small.setPixelSize(std::max(9, static_cast<int>(std::lround(font.pixelSize() * 0.85))));
  else small.setPointSizeF(std::max(6.0, font.pointSizeF() * 0.85));
  return small;
}

// The curves come first in the legend: one the library could not give says so.
std::string LegendNote(const Chart& chart, size_t entry) {
  const bool missing =
      chart.legend[entry].line && entry < chart.curves.size() && !chart.curves[entry].problem.empty();
  return missing ? " (no positions)" : "";
}

}  // namespace

QColor ColourOf(int key) {
  static const QColor kBodies[] = {QColor(230, 160, 0),   QColor(120, 120, 140), QColor(31, 158, 137),
                                   QColor(44, 160, 44),   QColor(214, 39, 40),   QColor(148, 103, 189),
                                   QColor(140, 86, 75),   QColor(23, 190, 207),  QColor(31, 119, 180),
                                   QColor(227, 119, 194), QColor(188, 189, 34),  QColor(150, 150, 30)};
  static const QColor kSlots[] = {
      QColor("#1f77b4"), QColor("#ff7f0e"), QColor("#2ca02c"), QColor("#d62728"), QColor("#9467bd"),
      QColor("#8c564b"), QColor("#e377c2"), QColor("#7f7f7f"), QColor("#bcbd22"), QColor("#17becf"),
      QColor("#393b79"), QColor("#637939"), QColor("#8c6d31"), QColor("#843c39"), QColor("#7b4173"),
      QColor("#3182bd"), QColor("#e6550d"), QColor("#31a354"), QColor("#756bb1")};
  if (key >= kReferenceColour) return QColor(96, 96, 96);
  if (key >= kSlotColour) {
    const int slot = key - kSlotColour;
    return slot < static_cast<int>(std::size(kSlots)) ? kSlots[slot] : QColor(90, 90, 90);
  }
  if (key >= 0 && key < static_cast<int>(std::size(kBodies))) return kBodies[key];
  return QColor::fromHsv((key * 47) % 360, 190, 170);
}

bool CurveHidden(const PaintOptions& options, size_t curve) {
  return curve < options.hiddenCurves.size() && options.hiddenCurves[curve] != 0;
}

int LegendEntryAt(const Chart& chart, const ChartLayout& l, const PaintOptions& options, QPointF at) {
  if (!chart.empty.empty() || !l.legend.contains(at) || l.legendColumnWidth <= 0) return -1;
  const double line = QFontMetricsF(options.font).height() * 1.15;
  const int column = static_cast<int>((at.x() - l.legend.left()) / l.legendColumnWidth);
  const int row = static_cast<int>((at.y() - l.legend.top()) / line);
  if (row < 0 || row >= l.legendRows || column < 0) return -1;
  const int entry = column * l.legendRows + row;
  return entry < static_cast<int>(chart.legend.size()) ? entry : -1;
}

namespace {

// The series in its strip: its values over the view (the lowest and the
// highest of each pixel column where there are more values than columns),
// its value axis, and a tick at the foot of the strip for each event (faint
// for those the table does not show; the highlighted one across the strip).
void PaintSeriesStrip(QPainter& p, const Chart& chart, const ChartLayout& l, const PaintOptions& options,
                      const std::vector<ChartTick>& timeTicks) {
  const QFontMetricsF fm(options.font);
  const double line = fm.height();
  p.save();
  p.setPen(QPen(kGrid, 1));
  for (const ChartTick& t : timeTicks) {
    const double x = l.time.ToPixel(t.at);
    p.drawLine(QPointF(x, l.strip.top()), QPointF(x, l.strip.bottom()));
  }
  p.setClipRect(l.strip);
  QPolygonF line_;
  const auto& points = chart.series.points;
  const auto first = std::lower_bound(points.begin(), points.end(), std::pair<double, double>{l.time.from, -1e300});
  const auto last = std::upper_bound(points.begin(), points.end(), std::pair<double, double>{l.time.to, 1e300});
  // One point before and after the view, so that the line reaches its edges.
  const auto from = first == points.begin() ? first : first - 1;
  const auto to = last == points.end() ? last : last + 1;
  const bool dense = static_cast<double>(to - from) > 3.0 * l.strip.width();
  long column = std::numeric_limits<long>::min();
  double low = 0, high = 0;
  auto flush = [&] {
    if (column == std::numeric_limits<long>::min()) return;
    line_ << QPointF(static_cast<double>(column), l.stripValue.ToPixel(low))
          << QPointF(static_cast<double>(column), l.stripValue.ToPixel(high));
  };
  for (auto it = from; it != to; ++it) {
    if (!std::isfinite(it->second)) continue;
    const double x = l.time.ToPixel(it->first), y = l.stripValue.ToPixel(it->second);
    if (!dense) {
      line_ << QPointF(x, y);
      continue;
    }
    const long c = std::lround(x);
    if (c != column) {
      flush();
      column = c;
      low = high = it->second;
    } else {
      low = std::min(low, it->second);
      high = std::max(high, it->second);
    }
  }
  if (dense) flush();
  QPen pen(QColor(20, 80, 180), 1.2);
  pen.setCosmetic(true);
  p.setPen(pen);
  p.drawPolyline(line_);
  // The events at the foot of the strip.
  for (const ChartMark& mark : chart.marks) {
    if (mark.jd < l.time.from || mark.jd > l.time.to) continue;
    const bool shown = options.shownEvents.empty() ||
                       (mark.event >= 0 && static_cast<size_t>(mark.event) < options.shownEvents.size() &&
                        options.shownEvents[static_cast<size_t>(mark.event)]);
    QColor c = ColourOf(mark.colour);
    c.setAlpha(shown ? 200 : 50);
    const double x = l.time.ToPixel(mark.jd);
    const bool highlighted = mark.event == options.highlightedEvent && options.highlightedEvent >= 0;
    p.setPen(QPen(c, highlighted ? 2.0 : 1.0));
    p.drawLine(QPointF(x, highlighted ? l.strip.top() : l.strip.bottom() - 0.45 * line), QPointF(x, l.strip.bottom()));
  }
  p.setClipping(false);
  p.setPen(QPen(kFrame, 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(l.strip);
  p.setPen(kText);
  const std::vector<std::pair<double, std::string>> ticks =
      RoundTicks(l.stripValue.from, l.stripValue.to, std::max(2, static_cast<int>(l.strip.height() / (1.6 * line))));
  for (const auto& [v, label] : ticks) {
    const double y = l.stripValue.ToPixel(v);
    p.drawLine(QPointF(l.strip.left() - 4, y), QPointF(l.strip.left(), y));
    p.drawText(QRectF(l.strip.left() - 200, y - line / 2, 194, line), Qt::AlignRight | Qt::AlignVCenter, Q(label));
  }
  p.setPen(kFaintText);
  p.drawText(QRectF(l.strip.left() + 6, l.strip.top() + 2, l.strip.width() - 12, line), Qt::AlignLeft | Qt::AlignTop,
             Q(chart.series.label));
  p.restore();
}

}  // namespace

double RowPitch(const QFont& font) { return QFontMetricsF(font).height() * 1.25; }

ChartLayout LayoutChart(const Chart& chart, const QRectF& target, const PaintOptions& options) {
  const QFontMetricsF fm(options.font);
  const double line = fm.height();
  ChartLayout l;
  const double top = line * 1.8, bottom = line * 2.8;
  const double plotHeight = std::max(10.0, target.height() - top - bottom);
  // The legend shows every entry, whole: in as many columns as its entries
  // need, as wide as its longest label where the graph has room for it.
  double widest = 0;
  for (size_t i = 0; i < chart.legend.size(); ++i)
    widest = std::max(widest, fm.horizontalAdvance(Q(chart.legend[i].label + LegendNote(chart, i))));
  const int entries = static_cast<int>(chart.legend.size());
  l.legendRows = std::max(1, static_cast<int>(plotHeight / (line * 1.15)));
  const int columns = std::max(1, (entries + l.legendRows - 1) / l.legendRows);
  const double legend =
      entries == 0 ? 10 : std::min(columns * (widest + 40), target.width() * (columns > 1 ? 0.5 : 0.4));
  l.legendColumnWidth = std::max(0.0, legend - 12) / columns;

  // A series studied takes a quarter of the height under the plot.
  double height = plotHeight, stripHeight = 0;
  const bool strip = !chart.series.points.empty() && plotHeight > 6 * line;
  if (strip) {
    stripHeight = std::max(3.0 * line, plotHeight * 0.26);
    height -= stripHeight + line * 0.6;
  }
  // A timeline shows as many rows as its height holds at the row pitch; the
  // others are scrolled to (a scroll bar right of the plot where one is asked for).
  const int rows = static_cast<int>(chart.rows.size());
  l.rowsShown = rows;
  if (chart.rowsAxis && rows > 0) {
    l.rowsShown = std::clamp(static_cast<int>(height / RowPitch(options.font)), 1, rows);
    l.firstRow = std::clamp(options.firstRow, 0, rows - l.rowsShown);
  }
  const double scroll = l.rowsShown < rows ? std::max(0.0, options.rowScrollWidth) : 0.0;

  double left = 0;
  if (chart.rowsAxis) {
    for (const ChartRow& row : chart.rows) left = std::max(left, fm.horizontalAdvance(Q(row.label)));
    left = std::min(left + 14, target.width() * 0.4);
  } else {
    for (const ChartTick& t : ValueTicks(chart, 12)) left = std::max(left, fm.horizontalAdvance(Q(t.label)));
    // The value axis' title beside it: on one line where the plot is tall
    // enough for it, else on two.
    l.valueLabelLines = fm.horizontalAdvance(Q(chart.valueLabel)) > height - line ? 2 : 1;
    left += l.valueLabelLines * line + 14;
  }
  l.plot = QRectF(target.left() + left, target.top() + top, std::max(10.0, target.width() - left - legend - scroll),
                  height);
  if (scroll > 0) l.rowScroll = QRectF(l.plot.right() + 2, l.plot.top(), scroll, l.plot.height());
  l.legend = QRectF(l.plot.right() + scroll + 8, l.plot.top(), std::max(0.0, legend - 12), plotHeight);
  l.time = {FromJd(chart, options), ToJd(chart, options), l.plot.left(), l.plot.right()};
  if (strip) {
    l.strip = QRectF(l.plot.left(), l.plot.top() + plotHeight - stripHeight, l.plot.width(), stripHeight);
    // Its values span what the view shows of it.
    double lowest = std::numeric_limits<double>::infinity(), highest = -lowest;
    for (const auto& [jd, v] : chart.series.points)
      if (jd >= l.time.from && jd <= l.time.to && std::isfinite(v)) {
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
      }
    if (!(highest >= lowest)) lowest = 0, highest = 1;
    if (highest == lowest) lowest -= 1, highest += 1;
    const double pad = 0.06 * (highest - lowest);
    l.stripValue = {lowest - pad, highest + pad, l.strip.bottom(), l.strip.top()};
  }
  double low = chart.maxValue > chart.minValue ? chart.minValue : 0;
  double high = chart.maxValue > chart.minValue ? chart.maxValue : 1;
  if (chart.rowsAxis && l.rowsShown < rows) {
    // Row i (from the top) lies at the value rows - 1 - i.
    high = rows - 1 - l.firstRow + 0.5;
    low = high - l.rowsShown;
  }
  l.value = {low, high, l.plot.bottom(), l.plot.top()};
  return l;
}

QSize ImageSizeFor(const Chart& chart, const PaintOptions& options, QSize size, int maxHeight) {
  if (!chart.rowsAxis || chart.rows.empty() || !chart.empty.empty()) return size;
  for (int i = 0; i < 64 && size.height() < maxHeight; ++i) {
    const ChartLayout l = LayoutChart(chart, QRectF(0, 0, size.width(), size.height()), options);
    if (l.rowsShown >= static_cast<int>(chart.rows.size())) break;
    const int more = static_cast<int>(std::ceil((static_cast<int>(chart.rows.size()) - l.rowsShown) * RowPitch(options.font))) + 2;
    size.setHeight(std::min(maxHeight, size.height() + more));
  }
  return size;
}

namespace {

// The title above the plot: the graph's, or the part of its range shown.
void PaintTitle(QPainter& p, const QRectF& target, const Chart& chart, const PaintOptions& options) {
  QFont bold = options.font;
  bold.setBold(true);
  const QFontMetricsF fm(bold);
  p.setFont(bold);
  p.setPen(kText);
  const QRectF room(target.left() + 8, target.top(), target.width() - 16, QFontMetricsF(options.font).height() * 1.6);
  p.drawText(room, Qt::AlignLeft | Qt::AlignVCenter,
             fm.elidedText(Q(ViewTitle(chart, FromJd(chart, options), ToJd(chart, options))), Qt::ElideRight, room.width()));
  p.setFont(options.font);
}

// The other midpoint of a pair's midpoint curve: half a circle away, with
// its whole wraps.
ChartCurve OppositeMidpoint(const ChartCurve& curve) {
  ChartCurve opposite = curve;
  const double w = curve.wrap > 0 ? curve.wrap : 360.0;
  for (ChartPoint& pt : opposite.points) {
    const double unwrapped = pt.value + pt.turn * w + 180.0;
    pt.turn = static_cast<int32_t>(std::floor(unwrapped / w));
    pt.value = unwrapped - pt.turn * w;
  }
  return opposite;
}

// The curves in their colours; natal positions dash-dotted; a pair's
// midpoint with the other midpoint of the pair paler.
void PaintCurves(QPainter& p, const Chart& chart, const ChartLayout& l, const PaintOptions& options) {
  for (size_t c = 0; c < chart.curves.size(); ++c) {
    const ChartCurve& curve = chart.curves[c];
    if (CurveHidden(options, c)) continue;
    // A curve of many more points than pixel columns is drawn with the
    // thin pen, much the quicker to paint.
    const bool dense = static_cast<double>(curve.points.size()) > 2.5 * l.plot.width();
    QPen pen(ColourOf(curve.colour), dense ? 1.0 : 1.4, curve.what.natal ? Qt::DashDotLine : Qt::SolidLine, Qt::RoundCap,
             Qt::RoundJoin);
    pen.setCosmetic(dense);
    p.setPen(pen);
    DrawCurve(p, curve, l);
    if (curve.what.of == CurveOf::kMidpoint) {
      // Paler: a dash pattern would not show on a curve drawn in short strokes.
      QColor paler = pen.color();
      paler.setAlpha(110);
      pen.setColor(paler);
      p.setPen(pen);
      DrawCurve(p, OppositeMidpoint(curve), l);
    }
  }
}

// The rows' labels left of the plot, each on its row.
void PaintRowLabels(QPainter& p, const Chart& chart, const ChartLayout& l, const QRectF& target, const QFontMetricsF& fm) {
  const double line = fm.height();
  for (const ChartRow& row : chart.rows) {
    const double y = l.value.ToPixel(row.value);
    if (y < l.plot.top() - 1 || y > l.plot.bottom() + 1) continue;
    p.drawText(QRectF(target.left() + 2, y - line / 2, l.plot.left() - target.left() - 8, line),
               Qt::AlignRight | Qt::AlignVCenter, fm.elidedText(Q(row.label), Qt::ElideRight, l.plot.left() - target.left() - 10));
  }
}

// The value axis' title, turned upright beside the tick labels; on two
// lines where one is longer than the plot is high.
void PaintValueLabel(QPainter& p, const Chart& chart, const ChartLayout& l, const QRectF& target, const QFontMetricsF& fm) {
  if (chart.rowsAxis || chart.valueLabel.empty()) return;
  const double line = fm.height();
  const double lines = l.valueLabelLines;
  QString text = Q(chart.valueLabel);
  const QRectF room(-l.plot.height() / 2, 0, l.plot.height(), lines * line);
  if (lines > 1) {
    // Broken where the words allow; what still does not fit ends in an ellipsis.
    const QRectF needed = fm.boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, text);
    if (needed.height() > room.height() + 0.5) text = fm.elidedText(text, Qt::ElideRight, 2 * room.width() - line);
  } else {
    text = fm.elidedText(text, Qt::ElideRight, room.width());
  }
  p.save();
  p.translate(target.left() + line * 0.2, l.plot.center().y());
  p.rotate(-90);
  p.drawText(room, Qt::AlignCenter | Qt::TextWordWrap, text);
  p.restore();
}

// The legend: a line for each curve, a shape for each kind of mark, drawn
// as the marks are (filled or hollow).
void PaintLegend(QPainter& p, const Chart& chart, const ChartLayout& l, const PaintOptions& options, const QFontMetricsF& fm) {
  const double line = fm.height();
  for (size_t i = 0; i < chart.legend.size(); ++i) {
    const LegendEntry& e = chart.legend[i];
    const int column = static_cast<int>(i) / l.legendRows, row = static_cast<int>(i) % l.legendRows;
    const double y = l.legend.top() + row * line * 1.15;
    const double left = l.legend.left() + column * l.legendColumnWidth;
    const double width = l.legendColumnWidth;
    const bool hidden = e.line && CurveHidden(options, i);
    const bool missing = !LegendNote(chart, i).empty() || hidden;
    const QPointF mid(left + 11, y + line / 2);
    if (e.line) {
      QColor colour = ColourOf(e.colour);
      if (hidden) colour.setAlpha(60);
      p.setPen(QPen(colour, 2));
      p.drawLine(QPointF(mid.x() - 9, mid.y()), QPointF(mid.x() + 9, mid.y()));
    } else {
      DrawShape(p, e.shape, mid, kMarkRadius * 0.9, ColourOf(e.colour), e.filled, 255);
    }
    p.setPen(missing ? kFaintText : kText);
    p.drawText(QRectF(left + 26, y, width - 26, line), Qt::AlignLeft | Qt::AlignVCenter,
               fm.elidedText(Q(e.label + LegendNote(chart, i) + (hidden ? " (hidden)" : "")), Qt::ElideRight,
                             width - 26));
  }
}

}  // namespace

void PaintChart(QPainter& p, const QRectF& target, const Chart& chart, const PaintOptions& options) {
  p.save();
  p.setFont(options.font);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  p.fillRect(target, Qt::white);
  const QFontMetricsF fm(options.font);
  const double line = fm.height();

  PaintTitle(p, target, chart, options);
  if (!chart.empty.empty()) {
    p.setPen(kFaintText);
    p.drawText(target, Qt::AlignCenter | Qt::TextWordWrap, Q(chart.empty));
    p.restore();
    return;
  }

  const ChartLayout l = LayoutChart(chart, target, options);
  const std::vector<ChartTick> timeTicks =
      TimeTicks(l.time.from, l.time.to, chart.timeZone, std::max(2, static_cast<int>(l.plot.width() / 95)));
  const std::vector<ChartTick> valueTicks = ValueTicks(chart, std::max(2, static_cast<int>(l.plot.height() / 40)));

  // Grid, then everything inside the plot area, clipped to it.
  p.setPen(QPen(kGrid, 1));
  for (const ChartTick& t : timeTicks) {
    const double x = l.time.ToPixel(t.at);
    p.drawLine(QPointF(x, l.plot.top()), QPointF(x, l.plot.bottom()));
  }
  for (const ChartTick& t : valueTicks) {
    const double y = l.value.ToPixel(t.at);
    p.drawLine(QPointF(l.plot.left(), y), QPointF(l.plot.right(), y));
  }
  for (const ChartRow& row : chart.rows) {
    const double y = l.value.ToPixel(row.value);
    if (y >= l.plot.top() && y <= l.plot.bottom()) p.drawLine(QPointF(l.plot.left(), y), QPointF(l.plot.right(), y));
  }
  p.save();
  p.setClipRect(l.plot);

  // Each retrograde stretch shaded along its own body's curve, a broad
  // pale stroke under the curve, so that bodies retrograde at once keep
  // their own colours.
  for (const ChartBand& band : chart.bands) {
    if (band.curve < 0 || band.curve >= static_cast<int>(chart.curves.size())) continue;
    if (CurveHidden(options, static_cast<size_t>(band.curve))) continue;
    const ChartCurve& curve = chart.curves[static_cast<size_t>(band.curve)];
    ChartCurve stretch;
    stretch.wrap = curve.wrap;
    for (const ChartPoint& pt : curve.points)
      if (pt.jd >= band.fromJd && pt.jd <= band.toJd) stretch.points.push_back(pt);
    QColor c = ColourOf(curve.colour);
    c.setAlpha(70);
    p.setPen(QPen(c, 9.0, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    DrawCurve(p, stretch, l);
  }

  // Out of bounds: the zones beyond the greatest declination of the Sun.
  if (chart.kind == ChartKind::kOutOfBounds) {
    for (const ReferenceLine& ref : chart.lines) {
      if (ref.obliquity == 0 || ref.points.empty()) continue;
      QPolygonF zone;
      for (const ChartPoint& pt : ref.points) zone << QPointF(l.time.ToPixel(pt.jd), l.value.ToPixel(pt.value));
      const double edge = ref.obliquity > 0 ? l.plot.top() : l.plot.bottom();
      zone << QPointF(zone.back().x(), edge) << QPointF(zone.front().x(), edge);
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(214, 39, 40, 28));
      p.drawPolygon(zone);
    }
    p.setBrush(Qt::NoBrush);
  }

  const QFont small = SmallerFont(options.font);
  for (const ReferenceLine& ref : chart.lines) {
    if (ref.points.empty()) continue;
    p.setPen(ref.strong ? QPen(QColor(90, 90, 90), 1.3) : QPen(QColor(165, 165, 165), 1, Qt::DashLine));
    QPolygonF poly;
    for (const ChartPoint& pt : ref.points) poly << QPointF(l.time.ToPixel(pt.jd), l.value.ToPixel(pt.value));
    p.drawPolyline(poly);
    if (!ref.label.empty()) {
      p.setFont(small);
      p.setPen(kFaintText);
      const double y = l.value.ToPixel(ref.points.front().value);
      p.drawText(QPointF(l.plot.left() + 4, y - 3), Q(ref.label));
      p.setFont(options.font);
    }
  }

  PaintCurves(p, chart, l, options);

  // The crossings of the curves: small rings under the marks.
  if (!chart.crossings.empty()) {
    p.setPen(QPen(QColor(60, 60, 60, 170), 1.0));
    p.setBrush(Qt::NoBrush);
    for (const ChartPoint& x : chart.crossings)
      p.drawEllipse(QPointF(l.time.ToPixel(x.jd), l.value.ToPixel(x.value)), 3.5, 3.5);
  }

  const auto shown = [&](int event) {
    return options.shownEvents.empty() ||
           (event >= 0 && event < static_cast<int>(options.shownEvents.size()) && options.shownEvents[static_cast<size_t>(event)]);
  };
  const double rowHeight = chart.rows.empty() ? 0 : std::fabs(l.value.ToPixel(0) - l.value.ToPixel(1));
  for (const ChartBar& bar : chart.bars) {
    QColor c = ColourOf(bar.colour);
    c.setAlpha(shown(bar.event) ? 110 : 30);
    const double y = l.value.ToPixel(chart.rows[static_cast<size_t>(bar.row)].value);
    const double h = std::max(3.0, std::min(rowHeight * 0.45, 16.0));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRoundedRect(QRectF(QPointF(l.time.ToPixel(bar.fromJd), y - h / 2), QPointF(l.time.ToPixel(bar.toJd), y + h / 2)),
                      2, 2);
  }

  const ChartMark* highlighted = nullptr;
  for (const ChartMark& m : chart.marks) {
    if (m.event == options.highlightedEvent) highlighted = &m;
    const double x = l.time.ToPixel(m.jd);
    if (x < l.plot.left() - 10 || x > l.plot.right() + 10) continue;
    const int alpha = shown(m.event) ? 255 : 45;
    // An eclipse stands on a stem as high as its magnitude.
    if (chart.kind == ChartKind::kEclipses && !m.points.empty() && std::isfinite(m.points[0].value)) {
      QColor c = ColourOf(m.colour);
      c.setAlpha(alpha / 2);
      p.setPen(QPen(c, 1.5));
      p.drawLine(QPointF(x, l.value.ToPixel(0)), QPointF(x, l.value.ToPixel(m.points[0].value)));
    }
    // The two bodies of a contra-parallel or a mirror, joined.
    if (chart.kind == ChartKind::kDeclinations && m.points.size() == 2 && std::isfinite(m.points[0].value) && std::isfinite(m.points[1].value) &&
        m.points[0].value != m.points[1].value) {
      QColor c = ColourOf(m.colour);
      c.setAlpha(alpha / 3);
      p.setPen(QPen(c, 1, Qt::DotLine));
      p.drawLine(QPointF(x, l.value.ToPixel(m.points[0].value)), QPointF(x, l.value.ToPixel(m.points[1].value)));
    }
    for (const MarkPoint& pt : m.points) {
      if (!std::isfinite(pt.value)) continue;
      DrawShape(p, m.shape, QPointF(x, l.value.ToPixel(pt.value)), kMarkRadius, ColourOf(m.colour), m.filled, alpha);
    }
  }
  if (highlighted) {
    const double x = l.time.ToPixel(highlighted->jd);
    for (const MarkPoint& pt : highlighted->points) {
      if (!std::isfinite(pt.value)) continue;
      const QPointF at(x, l.value.ToPixel(pt.value));
      p.setPen(QPen(QColor(255, 140, 0), 2.5));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(at, kMarkRadius * 2.2, kMarkRadius * 2.2);
      DrawShape(p, highlighted->shape, at, kMarkRadius * 1.4, ColourOf(highlighted->colour), highlighted->filled, 255);
    }
  }
  p.restore();  // the clip
  // What crossed the plot area's edges is covered again: not every paint
  // device keeps to a clip (an SVG file's drawing does not), every one
  // keeps to this.
  const QRectF inner = l.plot.adjusted(-0.5, -0.5, 0.5, 0.5);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawRect(QRectF(QPointF(target.left(), target.top()), QPointF(target.right(), inner.top())));
  p.drawRect(QRectF(QPointF(target.left(), inner.bottom()), QPointF(target.right(), target.bottom())));
  p.drawRect(QRectF(QPointF(target.left(), inner.top()), QPointF(inner.left(), inner.bottom())));
  p.drawRect(QRectF(QPointF(inner.right(), inner.top()), QPointF(target.right(), inner.bottom())));
  PaintTitle(p, target, chart, options);

  // Frame, axes and their labels.
  p.setPen(QPen(kFrame, 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(l.plot);
  if (!l.strip.isEmpty()) PaintSeriesStrip(p, chart, l, options, timeTicks);
  p.setPen(kText);
  // The time axis under the plot, or under the series' strip.
  const double axis = l.strip.isEmpty() ? l.plot.bottom() : l.strip.bottom();
  double lastRight = -1e9;
  for (const ChartTick& t : timeTicks) {
    const double x = l.time.ToPixel(t.at);
    const QString label = Q(t.label);
    const double w = fm.horizontalAdvance(label);
    p.drawLine(QPointF(x, axis), QPointF(x, axis + 4));
    if (x - w / 2 < lastRight + 6) continue;
    p.drawText(QRectF(x - w / 2 - 2, axis + 5, w + 4, line), Qt::AlignCenter, label);
    lastRight = x + w / 2;
  }
  p.drawText(QRectF(l.plot.left(), axis + line * 1.4, l.plot.width(), line), Qt::AlignCenter, Q(chart.timeLabel));
  for (const ChartTick& t : valueTicks) {
    const double y = l.value.ToPixel(t.at);
    p.drawText(QRectF(target.left(), y - line / 2, l.plot.left() - target.left() - 6, line), Qt::AlignRight | Qt::AlignVCenter,
               Q(t.label));
  }
  PaintRowLabels(p, chart, l, target, fm);
  PaintValueLabel(p, chart, l, target, fm);

  PaintLegend(p, chart, l, options, fm);
  p.restore();
}

}  // namespace quenfar::plot
