#include "gui/input_box.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>

namespace quenfar::gui {

InputBox::InputBox(InputFilter filter, QWidget* parent) : QLineEdit(parent), filter_(filter) {}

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
