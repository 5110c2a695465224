#include "gui/results_box.h"

namespace quenfar::gui {

QString ShownText(const std::string& programText) {
  QString s = QString::fromUtf8(programText.data(), static_cast<qsizetype>(programText.size()));
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QChar('\r'), QChar('\n'));
  return s;
}

std::string ProgramText(const QString& shown) {
  QString s = shown;
  s.replace(QChar('\n'), QStringLiteral("\r\n"));
  return s.toStdString();
}

ResultsBox::ResultsBox(QWidget* parent) : QPlainTextEdit(parent) {
  setLineWrapMode(QPlainTextEdit::NoWrap);
}

void ResultsBox::setProgramText(const std::string& text) {
  if (text == lastSet_ && toPlainText() == lastShown_) return;
  lastSet_ = text;
  lastShown_ = ShownText(text);
  setPlainText(lastShown_);
}

std::string ResultsBox::programText() const {
  const QString shown = toPlainText();
  if (shown == lastShown_) return lastSet_;
  return ProgramText(shown);
}

void ResultsBox::mouseDoubleClickEvent(QMouseEvent*) { selectAll(); }

}  // namespace quenfar::gui
