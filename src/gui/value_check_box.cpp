/*
 * Maps a tristate QCheckBox's states to the values 0, 1 and 2. With word wrap on, it sizes, paints
 * and hit-tests the box itself, so that the caption wraps beside the indicator. setWordWrap stores
 * the width in average characters and asks the layout to size and repaint again. sizeHint and
 * paintEvent both use the style's indicator width and label spacing.
 */
#include "gui/value_check_box.h"

#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace quenfar::gui {

ValueCheckBox::ValueCheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent) {
  setTristate(true);  // shows the greyed value
}

int ValueCheckBox::value() const {
  switch (checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
  }
}

void ValueCheckBox::setValue(int value) {
  setCheckState(value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

void ValueCheckBox::setWordWrap(bool on, int characters) {
  wordWrap_ = on;
  // A count below four is raised to four, so a tiny or negative count still gives a usable line.
  wrapCharacters_ = std::max(4, characters);
  updateGeometry();
  update();
}

QSize ValueCheckBox::sizeHint() const {
  if (!wordWrap_) return QCheckBox::sizeHint();
  QStyleOptionButton opt;
  initStyleOption(&opt);
  const int indicator = style()->pixelMetric(QStyle::PM_IndicatorWidth, &opt, this);
  const int gap = style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &opt, this);
  const QFontMetrics fm = fontMetrics();
  // The very tall rectangle leaves the height unbounded, so only the width breaks lines: 28
  // characters of 7 pixels wrap at 196 pixels.
  const QRect bounds = fm.boundingRect(QRect(0, 0, wrapCharacters_ * fm.averageCharWidth(), 100000),
                                     Qt::AlignLeft | Qt::TextWordWrap, text());
  return QSize(indicator + gap + bounds.width() + 2, std::max(QCheckBox::sizeHint().height(), bounds.height() + 2));
}

QSize ValueCheckBox::minimumSizeHint() const { return wordWrap_ ? sizeHint() : QCheckBox::minimumSizeHint(); }

void ValueCheckBox::nextCheckState() {
  // Replaces the tristate cycle, so a click never reaches the greyed state, which only setValue
  // can give.
  setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void ValueCheckBox::paintEvent(QPaintEvent* event) {
  if (!wordWrap_) {
    QCheckBox::paintEvent(event);
    return;
  }
  QStylePainter p(this);
  QStyleOptionButton opt;
  initStyleOption(&opt);
  const QString caption = opt.text;
  // The caption is taken out of the option so that the style draws the indicator alone and the
  // text can be drawn wrapped.
  opt.text.clear();
  QRect box = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, this);
  box.moveTop((height() - box.height()) / 2);
  QStyleOptionButton indicator = opt;
  indicator.rect = box;
  p.drawPrimitive(QStyle::PE_IndicatorCheckBox, indicator);
  const int gap = style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &opt, this);
  const QRect textRect = rect().adjusted(box.right() + 1 + gap, 0, 0, 0);
  p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, caption);
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = textRect;
    p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }
}

bool ValueCheckBox::hitButton(const QPoint& pos) const {
  return wordWrap_ ? rect().contains(pos) : QCheckBox::hitButton(pos);
}

}  // namespace quenfar::gui
