// An input box of the main window: refuses typed characters its filter does
// not take, and selects its whole text when it receives the focus.
#pragma once

#include <QLineEdit>

#include <functional>

#include "app/input_filters.h"

namespace quenfar::gui {

class InputBox : public QLineEdit {
  Q_OBJECT
 public:
  InputBox(InputFilter filter, QWidget* parent = nullptr);

  // The locale's date separator, asked at each key (it may change).
  void setDateSeparator(std::function<char()> separator) { separator_ = std::move(separator); }
  void setSelectAllOnFocus(bool on) { selectAllOnFocus_ = on; }
  // The box is as wide as this many digits of its font (and never
  // narrower), whatever the font; 0 leaves the style's width.
  void setWidthInDigits(int digits);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  InputFilter filter_;
  bool selectAllOnFocus_ = true;
  int digits_ = 0;
  std::function<char()> separator_;
};

}  // namespace quenfar::gui
