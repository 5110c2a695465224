// The Explore window's graph: paints a graph (sampled elsewhere) for a part
// of its time axis, zooms with the wheel and pans by dragging along the
// time axis, shows an event's text when the pointer rests on its mark, and
// says which mark was clicked. A timeline with more rows than its height
// holds at a readable pitch scrolls its rows: with the scroll bar beside
// them, the wheel over their labels or with Shift, and the arrow and page keys.
#pragma once

#include <QWidget>

class QScrollBar;

#include <memory>
#include <vector>

#include "output/chart/chart_model.h"
#include "plot/chart_painter.h"

namespace quenfar::gui {

class ChartView : public QWidget {
  Q_OBJECT
 public:
  explicit ChartView(QWidget* parent = nullptr);

  // The graph to paint; a graph of another range shows its whole range (and
  // so does any graph after a null one), a graph of another kind its first rows.
  void setChart(std::shared_ptr<const Chart> chart);
  const Chart* chart() const { return chart_.get(); }

  // The part of the time axis shown, within the graph's range and at least
  // an hour long.
  double viewFrom() const { return from_; }
  double viewTo() const { return to_; }
  void setView(double fromJd, double toJd);
  void zoom(double factor, double aroundJd);  // factor > 1 shows less time
  void zoomIn();
  void zoomOut();
  void wholeRange();
  // Moves the view (keeping its length) so that the moment lies inside it.
  void reveal(double jd);

  // The first row of a timeline shown (from the top), and the rows scrolled.
  int firstRow() const { return firstRow_; }
  void scrollRows(int rows);

  void setHighlightedEvent(int event);
  int highlightedEvent() const { return highlighted_; }
  // Which events the table shows (by explored event); empty: all.
  void setShownEvents(std::vector<char> shown);

  // Where the parts of the graph lie in the widget.
  plot::ChartLayout chartLayout() const;
  plot::PaintOptions paintOptions() const;

  // Hides or shows a curve again (by index into the chart's curves); a
  // click on a curve's legend entry does the same. A graph of another kind
  // or range shows every curve again.
  void toggleCurve(int curve);
  const std::vector<char>& hiddenCurves() const { return hidden_; }

  // The mark under a point of the widget (index into the chart's marks), -1 for none.
  int markAt(QPointF at) const;

 signals:
  void viewChanged();
  void markClicked(int event);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;

 private:
  // The scroll bar over the rows where not all of them show.
  void placeRowScroll();

  std::shared_ptr<const Chart> chart_;
  int firstRow_ = 0;
  QScrollBar* rowScroll_ = nullptr;
  double from_ = 0, to_ = 1;
  int highlighted_ = -1;
  std::vector<char> shown_;
  std::vector<char> hidden_;  // by curve
  bool dragging_ = false;
  bool dragged_ = false;
  QPointF pressAt_;
  double pressFrom_ = 0, pressTo_ = 0;
};

}  // namespace quenfar::gui
