#include "gui/command_button.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace quenfar::gui {

CommandButton::CommandButton(const QString& caption, QColor face, QWidget* parent) : QPushButton(caption, parent) {
  if (!face.isValid()) return;
  QPalette pal = palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    pal.setColor(group, QPalette::Button, face);
    pal.setColor(group, QPalette::ButtonText, Qt::black);
  }
  // A disabled button (a search is running) shows a paler face and grey text.
  pal.setColor(QPalette::Disabled, QPalette::Button, face.lighter(108));
  pal.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
  setPalette(pal);
}

void CommandButton::paintEvent(QPaintEvent*) {
  QStylePainter p(this);
  QStyleOptionButton opt;
  initStyleOption(&opt);
  const QString caption = opt.text;
  opt.text.clear();
  p.drawControl(QStyle::CE_PushButton, opt);
  QRect textRect = rect().adjusted(2, 2, -2, -2);
  if (isDown()) textRect.translate(1, 1);
  p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
  p.drawText(textRect, Qt::AlignCenter | Qt::TextWordWrap, caption);
}

}  // namespace quenfar::gui
