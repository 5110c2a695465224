/*
 * Lays out items left to right in rows, starting a new row when the next item's preferred width
 * would pass the available width, and lets marked items widen to fill what is left of their row.
 * `items_` and `stretched_` are parallel lists: `addItem` appends to both, and `takeAt` removes
 * from both. All sizing goes through `arrange`, which `heightForWidth` calls only to measure and
 * `setGeometry` calls to place the items.
 */
#include "gui/flow_layout.h"

#include <QWidget>

#include <algorithm>

namespace quenfar::gui {

FlowLayout::FlowLayout(QWidget* parent, int spacing) : QLayout(parent) {
  setSpacing(spacing);
  setContentsMargins(0, 0, 0, 0);
}

// The layout owns its items, so each one taken out here is deleted.
FlowLayout::~FlowLayout() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void FlowLayout::addStretchedWidget(QWidget* widget) {
  addWidget(widget);
  // `addWidget` ends in `addItem`, so the last flag is the one just appended for this widget.
  stretched_.back() = true;
}

void FlowLayout::addItem(QLayoutItem* item) {
  items_.append(item);
  stretched_.append(false);
}

int FlowLayout::count() const { return static_cast<int>(items_.size()); }

QLayoutItem* FlowLayout::itemAt(int index) const { return index >= 0 && index < items_.size() ? items_[index] : nullptr; }

QLayoutItem* FlowLayout::takeAt(int index) {
  if (index < 0 || index >= items_.size()) return nullptr;
  stretched_.removeAt(index);
  return items_.takeAt(index);
}

// No direction is reported as expanding; stretched items take only their row's spare width.
Qt::Orientations FlowLayout::expandingDirections() const { return {}; }

bool FlowLayout::hasHeightForWidth() const { return true; }

// A zero-height rectangle is enough, because measuring uses only the width and the margins.
int FlowLayout::heightForWidth(int width) const { return arrange(QRect(0, 0, width, 0), false); }

QSize FlowLayout::minimumSize() const {
  // As narrow as its widest item: the others go on in further rows.
  QSize least;
  for (const QLayoutItem* item : items_)
    if (!item->isEmpty()) least = least.expandedTo(item->minimumSize());
  const QMargins m = contentsMargins();
  return least + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const {
  // All in one row.
  int width = 0, height = 0;
  for (const QLayoutItem* item : items_) {
    if (item->isEmpty()) continue;
    width += (width > 0 ? spacing() : 0) + item->sizeHint().width();
    height = std::max(height, item->sizeHint().height());
  }
  const QMargins m = contentsMargins();
  return QSize(width + m.left() + m.right(), height + m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect& rect) {
  // The base class records the rectangle before the items are placed in it.
  QLayout::setGeometry(rect);
  arrange(rect, true);
}

int FlowLayout::arrange(const QRect& rect, bool place) const {
  const QRect inside = rect.marginsRemoved(contentsMargins());
  const int gap = spacing();
  // The items in rows, each row as wide as the width allows.
  QList<QList<int>> rows(1);
  int used = 0;
  for (int i = 0; i < items_.size(); ++i) {
    if (items_[i]->isEmpty()) continue;
    const int width = items_[i]->sizeHint().width();
    // The first item of a row always goes in, even if it is wider than the row, so no row is left
    // empty. With a width of 100, a gap of 6 and items 40, 40 and 30 wide: 40, then 40+6+40=86
    // fits, then 86+6+30=122 does not, so 30 starts row two.
    if (!rows.back().isEmpty() && used + gap + width > inside.width()) {
      rows.append(QList<int>());
      used = 0;
    }
    used += (rows.back().isEmpty() ? 0 : gap) + width;
    rows.back().append(i);
  }
  // The last row stays empty when every item is empty, or when there are no items.
  if (rows.back().isEmpty()) rows.removeLast();
  if (rows.isEmpty()) return contentsMargins().top() + contentsMargins().bottom();
  int y = inside.top();
  for (const QList<int>& row : rows) {
    int height = 0, width = 0;
    bool stretch = false;
    for (int i : row) {
      height = std::max(height, items_[i]->sizeHint().height());
      width += items_[i]->sizeHint().width();
      stretch = stretch || stretched_[i];
    }
    width += gap * static_cast<int>(row.size() - 1);
    // All the spare width of a row goes to its stretched item. A row of 40 and 40 with a gap of 6
    // in a width of 100 gives 14, so a stretched item becomes 54 wide.
    const int extra = stretch ? std::max(0, inside.width() - width) : 0;
    int x = inside.left();
    for (int i : row) {
      const QSize hint = items_[i]->sizeHint();
      const int w = hint.width() + (stretched_[i] ? extra : 0);
      // Shorter items are centred vertically in their row.
      if (place) items_[i]->setGeometry(QRect(x, y + (height - hint.height()) / 2, w, hint.height()));
      x += w + gap;
    }
    y += height + gap;
  }
  const QMargins m = contentsMargins();
  // The gap added after the last row is taken off again, and the margins are added back.
  return y - gap - inside.top() + m.top() + m.bottom();
}

}  // namespace quenfar::gui
