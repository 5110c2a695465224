#include "gui/input_box.h"

#include <algorithm>

#include <QFocusEvent>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>

namespace quenfar::gui {

InputBox::InputBox(InputFilter filter, QWidget* parent) : QLineEdit(parent), filter_(filter) {}

void InputBox::setWidthInDigits(int digits) {
  digits_ = std::max(0, digits);
  updateGeometry();
}

QSize InputBox::sizeHint() const {
  if (digits_ == 0) return QLineEdit::sizeHint();
  // The text's width, the frame and the margins around it, as the style
  // makes a line edit of that text width.
  QStyleOptionFrame option;
  initStyleOption(&option);
  const QMargins margins = textMargins();
  // The line's height as the font has it (a small font makes a low box).
  const int text = fontMetrics().horizontalAdvance(QString(digits_, QChar('0'))) + margins.left() + margins.right() + 4;
  const QSize inner(text, fontMetrics().height() + 2 + margins.top() + margins.bottom());
  return style()->sizeFromContents(QStyle::CT_LineEdit, &option, inner, this);
}

QSize InputBox::minimumSizeHint() const {
  return digits_ == 0 ? QLineEdit::minimumSizeHint() : sizeHint();
}

void InputBox::keyPressEvent(QKeyEvent* event) {
  const bool shortcut = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  if (!shortcut && !event->text().isEmpty()) {
    const char separator = separator_ ? separator_() : '/';
    for (char32_t ch : event->text().toUcs4()) {
      if (!KeyAccepted(filter_, ch, separator)) {
        event->accept();  // the key goes no further
        return;
      }
    }
  }
  QLineEdit::keyPressEvent(event);
}

void InputBox::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  if (!selectAllOnFocus_) return;
  selectAll();
  // A mouse click that gave the focus would place the cursor afterwards:
  // select again once it has been handled.
  if (event->reason() == Qt::MouseFocusReason) QTimer::singleShot(0, this, [this] { selectAll(); });
}

}  // namespace quenfar::gui
