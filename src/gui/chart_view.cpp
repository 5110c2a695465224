/*
 * Shows a chart over a movable time window [from_, to_], clamped to the chart's startJd..endJd,
 * with rows that scroll vertically. Painting, hit tests, the row scroll bar and key paging all
 * work from the same layout. That layout is rebuilt on demand by plot::LayoutChart from
 * paintOptions, so it always matches the current window, row, font and hidden curves. Every change
 * of window goes through setView, which clamps it and emits viewChanged; zoom, drag, wheel and
 * arrow keys only compute the wanted range. Clicks toggle a curve through its legend entry or
 * report a mark's event with markClicked, and tooltips show a mark's text.
 */
#include "gui/chart_view.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace quenfar::gui {
namespace {

// One twenty-fourth of a day. A chart shorter than this can still be viewed whole.
constexpr double kShortestView = 1.0 / 24.0;  // days
constexpr double kZoomStep = 1.5;

}  // namespace

ChartView::ChartView(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setMinimumSize(320, 200);
  setAttribute(Qt::WA_OpaquePaintEvent);
  // The scroll bar is a hidden child. placeRowScroll shows and places it only when the layout
  // reserves a rectangle for it.
  rowScroll_ = new QScrollBar(Qt::Vertical, this);
  rowScroll_->setObjectName("rowScroll");
  rowScroll_->hide();
  // A value equal to firstRow_ is an echo of a change already made, so it is ignored.
  connect(rowScroll_, &QScrollBar::valueChanged, this, [this](int row) {
    if (row == firstRow_) return;
    firstRow_ = row;
    update();
  });
}

void ChartView::scrollRows(int rows) {
  if (!chart_) return;
  const plot::ChartLayout l = chartLayout();
  // The last first row keeps the final page full. For example, with 30 rows and 10 shown the first
  // row ranges over 0..20.
  const int last = std::max(0, static_cast<int>(chart_->rows.size()) - l.rowsShown);
  firstRow_ = std::clamp(firstRow_ + rows, 0, last);
  placeRowScroll();
  update();
}

void ChartView::placeRowScroll() {
  const plot::ChartLayout l = chartLayout();
  if (!chart_ || l.rowScroll.isEmpty()) {
    rowScroll_->hide();
    return;
  }
  // The layout may clamp the first row, so the stored row is taken back from it.
  firstRow_ = l.firstRow;
  // Blocking signals keeps the valueChanged handler from reacting to the range and value set here.
  const QSignalBlocker block(rowScroll_);
  rowScroll_->setGeometry(l.rowScroll.toAlignedRect());
  rowScroll_->setRange(0, static_cast<int>(chart_->rows.size()) - l.rowsShown);
  rowScroll_->setPageStep(l.rowsShown);
  rowScroll_->setValue(firstRow_);
  rowScroll_->show();
}

void ChartView::setChart(std::shared_ptr<const Chart> chart) {
  // A chart with the same time range keeps the current zoom window. The same curves keep their
  // hidden flags, and the same kind and row count keep the row scroll.
  const bool sameRange = chart_ && chart && chart_->startJd == chart->startJd && chart_->endJd == chart->endJd;
  const bool sameCurves = sameRange && chart_->kind == chart->kind && chart_->modulo == chart->modulo &&
                          chart_->curves.size() == chart->curves.size();
  if (!sameCurves) hidden_.clear();
  const bool sameRows = chart_ && chart && chart_->kind == chart->kind && chart_->rows.size() == chart->rows.size();
  if (!sameRows) firstRow_ = 0;
  chart_ = std::move(chart);
  if (!sameRange && chart_) {
    from_ = chart_->startJd;
    to_ = chart_->endJd;
  }
  placeRowScroll();
  update();
}

void ChartView::setView(double fromJd, double toJd) {
  if (!chart_ || !(toJd > fromJd)) return;
  const double start = chart_->startJd, end = chart_->endJd;
  // The length lies between the shorter of one hour and the span, and the whole span. From is then
  // clamped so the window fits. With a chart from 0 to 10, a request of 8..14 has length 6 and
  // gives 4..10.
  double length = std::clamp(toJd - fromJd, std::min(kShortestView, end - start), end - start);
  double from = std::clamp(fromJd, start, end - length);
  // An unchanged window neither repaints nor emits viewChanged.
  if (from == from_ && from + length == to_) return;
  from_ = from;
  to_ = from + length;
  update();
  emit viewChanged();
}

void ChartView::zoom(double factor, double aroundJd) {
  if (!(factor > 0)) return;
  const double length = (to_ - from_) / factor;
  // share keeps aroundJd at the same fraction of the new window. From 0..10 with factor 2 around
  // 2: share is 0.2 and length 5, giving 1..6.
  const double share = (aroundJd - from_) / (to_ - from_);
  setView(aroundJd - share * length, aroundJd - share * length + length);
}

void ChartView::zoomIn() { zoom(kZoomStep, (from_ + to_) / 2); }
void ChartView::zoomOut() { zoom(1.0 / kZoomStep, (from_ + to_) / 2); }

void ChartView::wholeRange() {
  if (chart_) setView(chart_->startJd, chart_->endJd);
}

void ChartView::reveal(double jd) {
  // A day already in view leaves the window alone; otherwise the window is centred on it at the
  // same length, and setView clamps it.
  if (jd >= from_ && jd <= to_) return;
  const double length = to_ - from_;
  setView(jd - length / 2, jd + length / 2);
}

void ChartView::setHighlightedEvent(int event) {
  if (event == highlighted_) return;
  highlighted_ = event;
  update();
}

void ChartView::toggleCurve(int curve) {
  if (!chart_ || curve < 0 || curve >= static_cast<int>(chart_->curves.size())) return;
  // hidden_ is cleared for a new set of curves, so it is grown here to the curve count before a
  // flag is flipped.
  hidden_.resize(chart_->curves.size(), 0);
  hidden_[static_cast<size_t>(curve)] = hidden_[static_cast<size_t>(curve)] ? 0 : 1;
  update();
}

void ChartView::setShownEvents(std::vector<char> shown) {
  shown_ = std::move(shown);
  update();
}

plot::PaintOptions ChartView::paintOptions() const {
  plot::PaintOptions o;
  o.fromJd = from_;
  o.toJd = to_;
  o.highlightedEvent = highlighted_;
  o.shownEvents = shown_;
  o.hiddenCurves = hidden_;
  o.font = font();
  o.firstRow = firstRow_;
  o.rowScrollWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  return o;
}

plot::ChartLayout ChartView::chartLayout() const {
  // A static empty chart lets the layout be computed, so the scroll bar can be hidden, while no
  // chart is set.
  static const Chart kNone;
  return plot::LayoutChart(chart_ ? *chart_ : kNone, QRectF(rect()), paintOptions());
}

int ChartView::markAt(QPointF at) const {
  // While chart_->empty holds anything, no mark can be hit.
  if (!chart_ || !chart_->empty.empty()) return -1;
  const plot::ChartLayout l = chartLayout();
  // The plot rectangle is grown by the mark radius so marks drawn on its edge can still be hit.
  // The hit tolerance itself is three pixels more than the radius.
  if (!l.plot.adjusted(-plot::kMarkRadius, -plot::kMarkRadius, plot::kMarkRadius, plot::kMarkRadius).contains(at))
    return -1;
  return MarkAt(*chart_, l.time, l.value, at.x(), at.y(), plot::kMarkRadius + 3);
}

void ChartView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!chart_) {
    painter.fillRect(rect(), Qt::white);
    return;
  }
  plot::PaintChart(painter, QRectF(rect()), *chart_, paintOptions());
}

void ChartView::wheelEvent(QWheelEvent* event) {
  if (!chart_) return;
  // The angle delta comes in steps of 120 per wheel notch, and it is positive when the wheel turns
  // away from the user.
  const double steps = event->angleDelta().y() / 120.0;
  if (steps == 0) return;
  const plot::ChartLayout l = chartLayout();
  // Over the row labels, or with Shift, the wheel scrolls the rows.
  const bool rows = !l.rowScroll.isEmpty() &&
                    ((event->modifiers() & Qt::ShiftModifier) || event->position().x() < l.plot.left());
  if (rows) {
    // Each notch moves three rows. Turning the wheel away from the user scrolls toward the first
    // row.
    scrollRows(-static_cast<int>(std::lround(steps * 3)));
    event->accept();
    return;
  }
  const double at = std::clamp(l.time.FromPixel(event->position().x()), from_, to_);
  // One notch away from the user zooms in by kZoomStep around the pointer's time; one toward the
  // user zooms out by the same step.
  zoom(std::pow(kZoomStep, steps), at);
  event->accept();
}

void ChartView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  dragging_ = true;
  dragged_ = false;
  pressAt_ = event->position();
  // The window at the press is kept so the drag offset is always measured from the press, not
  // added up move by move.
  pressFrom_ = from_;
  pressTo_ = to_;
}

void ChartView::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_ || !chart_) return;
  const double dx = event->position().x() - pressAt_.x();
  // Moves under four pixels still count as a click, not a drag.
  if (!dragged_ && std::fabs(dx) < 4) return;
  dragged_ = true;
  setCursor(Qt::ClosedHandCursor);
  const plot::ChartLayout l = chartLayout();
  // Days per pixel come from the window at the press. The max guards against a plot with no width.
  const double perPixel = (pressTo_ - pressFrom_) / std::max(1.0, l.plot.width());
  // Dragging to the right moves the window toward earlier days.
  setView(pressFrom_ - dx * perPixel, pressTo_ - dx * perPixel);
}

void ChartView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !dragging_) return;
  dragging_ = false;
  unsetCursor();
  // A release that ends a drag is neither a legend click nor a mark click.
  if (dragged_) return;
  if (chart_) {
    const int entry = plot::LegendEntryAt(*chart_, chartLayout(), paintOptions(), event->position());
    // Only entries flagged as lines toggle; any other entry falls through to the mark test.
    if (entry >= 0 && chart_->legend[static_cast<size_t>(entry)].line) {
      toggleCurve(entry);  // the curves' entries come first, in their order
      return;
    }
  }
  const int mark = markAt(event->position());
  if (mark >= 0) emit markClicked(chart_->marks[static_cast<size_t>(mark)].event);
}

void ChartView::mouseDoubleClickEvent(QMouseEvent* event) {
  // A double click away from a mark shows the whole range.
  if (event->button() == Qt::LeftButton && markAt(event->position()) < 0) wholeRange();
}

void ChartView::keyPressEvent(QKeyEvent* event) {
  const double length = to_ - from_;
  switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal: zoomIn(); break;
    case Qt::Key_Minus: zoomOut(); break;
    // The arrow keys pan by a tenth of the window.
    case Qt::Key_Left: setView(from_ - length / 10, to_ - length / 10); break;
    case Qt::Key_Right: setView(from_ + length / 10, to_ + length / 10); break;
    case Qt::Key_Home: wholeRange(); break;
    case Qt::Key_Up: scrollRows(-1); break;
    case Qt::Key_Down: scrollRows(1); break;
    // Page up and page down keep one row of the previous page in view.
    case Qt::Key_PageUp: scrollRows(-std::max(1, chartLayout().rowsShown - 1)); break;
    case Qt::Key_PageDown: scrollRows(std::max(1, chartLayout().rowsShown - 1)); break;
    // Other keys go to the base class and are not accepted here.
    default: QWidget::keyPressEvent(event); return;
  }
  event->accept();
}

void ChartView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeRowScroll();
  emit viewChanged();  // the curves want sampling for the new width
}

bool ChartView::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const int mark = markAt(help->pos());
    // The tooltip shows the text of the mark under the pointer, or hides when there is none. The
    // event is consumed either way.
    if (mark >= 0) QToolTip::showText(help->globalPos(), QString::fromStdString(chart_->marks[static_cast<size_t>(mark)].text), this);
    else QToolTip::hideText();
    return true;
  }
  return QWidget::event(event);
}

}  // namespace quenfar::gui
