// A command button with a coloured face (an invalid colour keeps the
// style's own) whose caption breaks into lines when it is wider than the button.
#pragma once

#include <QColor>
#include <QPushButton>

namespace quenfar::gui {

class CommandButton : public QPushButton {
  Q_OBJECT
 public:
  CommandButton(const QString& caption, QColor face = QColor(), QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace quenfar::gui
