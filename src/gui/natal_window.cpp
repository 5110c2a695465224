/*
 * Shows a report in one unwrapped text box that always fills the window. An event filter on the
 * box turns Escape into the `escapePressed` signal and swallows the key. `placeBeside` positions
 * the window against the main window's frame.
 */
#include "gui/natal_window.h"

#include <QKeyEvent>
#include <QPlainTextEdit>

#include "gui/fonts.h"
#include "gui/twips.h"

namespace quenfar::gui {

NatalWindow::NatalWindow(QWidget* mainWindow) : QWidget(mainWindow, Qt::Window) {
  setObjectName("frmNatalPos");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("Natal Positions");
  setFont(CourierNewFont(9));
  resize(Px(5190), Px(6405));
  richText1_ = new QPlainTextEdit(this);
  richText1_->setObjectName("RichText1");
  richText1_->setFont(CourierNewFont(9));
  richText1_->setLineWrapMode(QPlainTextEdit::NoWrap);
  richText1_->clear();
  // The filter is installed on the box because the box, not this window, holds the focus when
  // Escape is pressed.
  richText1_->installEventFilter(this);
  richText1_->setGeometry(rect());
}

void NatalWindow::setReport(const QString& text) { richText1_->setPlainText(text); }

void NatalWindow::placeBeside(const QWidget* mainWindow) {
  const QRect main = mainWindow->frameGeometry();
  // Frame widths are used, so that the right edges of the window frames line up rather than those
  // of their contents.
  const int ownWidth = frameGeometry().width();
  move(main.left() + main.width() - ownWidth, main.top() + Px(340));
}

bool NatalWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == richText1_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    emit escapePressed();
    return true;  // the key goes no further
  }
  return QWidget::eventFilter(watched, event);
}

// The box is resized with the window, so it always fills it.
void NatalWindow::resizeEvent(QResizeEvent*) { richText1_->setGeometry(rect()); }

}  // namespace quenfar::gui
