/*
 * Builds a push button whose size and caption the widget handles itself rather than the style.
 * sizeHint measures the caption with captionSize, adds a fixed margin and lets the style add its
 * frame; minimumSizeHint returns the same size, so layouts never shrink it. paintEvent has the
 * style draw an empty button, then draws the caption with the same textFlags used for measuring,
 * so both wrap alike.
 */
#include "gui/command_button.h"

#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include <algorithm>

namespace quenfar::gui {
namespace {
constexpr int kTextMargin = 3;  // pixels between the caption and the button's edge, each side
}

CommandButton::CommandButton(const QString& caption, QColor face, QWidget* parent) : QPushButton(caption, parent) {
  QPalette pal = palette();
  // Only the Active and Inactive groups get the face, so a disabled button falls to the grey set
  // below.
  if (face.isValid()) {
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
      pal.setColor(group, QPalette::Button, face);
      pal.setColor(group, QPalette::ButtonText, Qt::black);
    }
  }
  // A disabled button (a search is running) is grey, face and text, so that
  // it looks as unusable as it is.
  pal.setColor(QPalette::Disabled, QPalette::Button, kDisabledFace);
  pal.setColor(QPalette::Disabled, QPalette::ButtonText, kDisabledText);
  setPalette(pal);
}

void CommandButton::setWrapWidth(int characters) {
  // A negative width counts as 0 (one line); updateGeometry makes layouts ask for the new size
  // hint.
  wrapWidth_ = std::max(0, characters);
  updateGeometry();
  update();
}

int CommandButton::textFlags() const {
  QStyleOptionButton opt;
  initStyleOption(&opt);
  const bool underline = style()->styleHint(QStyle::SH_UnderlineShortcut, &opt, this);
  return Qt::AlignCenter | Qt::TextWordWrap | (underline ? Qt::TextShowMnemonic : Qt::TextHideMnemonic);
}

QSize CommandButton::captionSize() const {
  const QFontMetrics fm = fontMetrics();
  const QString caption = text();
  const int oneLine = fm.size(Qt::TextShowMnemonic, caption).width();
  int width = oneLine;
  // Example: a wrap width of 10 at 6-pixel average characters caps the width at 60 pixels unless
  // one line is narrower.
  if (wrapWidth_ > 0) width = std::min(oneLine, wrapWidth_ * fm.averageCharWidth());
  // The widest word sets the least width a wrapped caption can have.
  for (const QString& word : caption.split(' ', Qt::SkipEmptyParts))
    width = std::max(width, fm.size(Qt::TextShowMnemonic, word).width());
  // The very tall rectangle lets the wrapped caption take as many lines as it needs.
  const QRect bounds = fm.boundingRect(QRect(0, 0, width, 100000), textFlags(), caption);
  return QSize(std::max(width, bounds.width()), std::max(fm.height(), bounds.height()));
}

QSize CommandButton::sizeHint() const {
  QStyleOptionButton opt;
  initStyleOption(&opt);
  const QSize caption = captionSize() + QSize(2 * kTextMargin, 2 * kTextMargin);
  // expandedTo keeps at least the caption and its margins if the style returns less.
  return style()->sizeFromContents(QStyle::CT_PushButton, &opt, caption, this).expandedTo(caption);
}

QSize CommandButton::minimumSizeHint() const { return sizeHint(); }

void CommandButton::paintEvent(QPaintEvent*) {
  QStylePainter p(this);
  QStyleOptionButton opt;
  initStyleOption(&opt);
  const QString caption = opt.text;
  // With the text cleared the style draws only the face and frame; the caption is drawn below,
  // wrapped.
  opt.text.clear();
  p.drawControl(QStyle::CE_PushButton, opt);
  QRect textRect = rect().adjusted(kTextMargin, kTextMargin, -kTextMargin, -kTextMargin);
  if (isDown()) textRect.translate(1, 1);
  p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
  p.drawText(textRect, textFlags(), caption);
  if (hasFocus()) {
    // The caption framed, so that the focus shows on any face colour.
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    const QRect used = p.fontMetrics().boundingRect(textRect, textFlags(), caption);
    // The frame reaches 2 pixels beyond the text's sides and 1 pixel above and below it, clipped
    // to 2 pixels inside the button.
    focus.rect = used.adjusted(-2, -1, 2, 1).intersected(rect().adjusted(2, 2, -2, -2));
    focus.backgroundColor = palette().color(QPalette::Button);
    p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }
}

}  // namespace quenfar::gui
