// A command button with a coloured face (an invalid colour keeps the
// style's own) whose caption breaks into lines where it is given a width in
// characters. Its size comes from its caption in the font in use, so that
// no caption is cut whatever the font; an "&" in the caption marks its
// access key (Alt and the letter), underlined. A disabled button shows a
// grey face and grey text; the button with the keyboard focus shows a
// focus frame around its caption.
#pragma once

#include <QColor>
#include <QPushButton>

namespace quenfar::gui {

class CommandButton : public QPushButton {
  Q_OBJECT
 public:
  CommandButton(const QString& caption, QColor face = QColor(), QWidget* parent = nullptr);

  // A caption longer than this many average characters of the font breaks
  // into lines at blanks; 0 keeps it on one line.
  void setWrapWidth(int characters);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int textFlags() const;
  // The caption's size in the font in use, broken into lines where it is wrapped.
  QSize captionSize() const;

  int wrapWidth_ = 0;
};

// The grey face and text of a disabled command button.
inline const QColor kDisabledFace(0xE2, 0xE2, 0xE2);
inline const QColor kDisabledText(0x8A, 0x8A, 0x8A);

}  // namespace quenfar::gui
