/*
 * Converts the program's CR LF texts to Qt's line ends and back, sizes the box in characters of
 * its font, and fills long texts in pieces. setProgramText puts in the first piece and queues
 * fillMore, which appends one piece on each turn of the event loop until the text is in.
 * generation_ makes any pieces still queued for an earlier text do nothing once a new text is set.
 * programText gives back the exact text set while filling or while the shown text is untouched,
 * and otherwise converts what is shown.
 */
#include "gui/results_box.h"

#include <QTextCursor>
#include <QTimer>

namespace quenfar::gui {

QString ShownText(const std::string& programText) {
  QString s = QString::fromUtf8(programText.data(), static_cast<qsizetype>(programText.size()));
  // CR LF is replaced first so that each pair becomes one line end, not two; any lone CR left is
  // then a line end of its own.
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
  setTabChangesFocus(true);
}

void ResultsBox::setSizeInCharacters(QSize preferred, QSize least) {
  preferred_ = preferred;
  least_ = least;
  updateGeometry();
}

QSize ResultsBox::characters(QSize size) const {
  const QFontMetrics fm = fontMetrics();
  // The frame and the document margin each count on both sides, in width and in height alike.
  const int frame = 2 * frameWidth() + 2 * static_cast<int>(document()->documentMargin());
  return QSize(size.width() * fm.averageCharWidth() + frame, size.height() * fm.lineSpacing() + frame);
}

QSize ResultsBox::sizeHint() const { return characters(preferred_); }
QSize ResultsBox::minimumSizeHint() const { return characters(least_); }

namespace {
// Characters put into the box in one turn of the event loop: a few
// milliseconds of layout.
constexpr qsizetype kPiece = 32 * 1024;
}  // namespace

qsizetype ResultsBox::pieceEnd(qsizetype from) const {
  // For a 40 000-character text, 40 000 - 0 > 32 768, so the piece runs on past the first line end
  // at or after character 32 768; a rest of at most 32 768 characters is one piece.
  if (lastShown_.size() - from <= kPiece) return lastShown_.size();
  const qsizetype lineEnd = lastShown_.indexOf(QChar('\n'), from + kPiece);
  return lineEnd < 0 ? lastShown_.size() : lineEnd + 1;
}

void ResultsBox::setProgramText(const std::string& text) {
  // An unchanged text in a box the user has not edited is not set again, so the cursor and the
  // undo history stay.
  if (!filling_ && text == lastSet_ && toPlainText() == lastShown_) return;
  if (filling_ && text == lastSet_) return;
  // Raising the generation makes every fillMore already queued for the text before return at once.
  const unsigned generation = ++generation_;
  if (filling_) {  // the text before gives way
    filling_ = false;
    setUndoRedoEnabled(true);
    setReadOnly(wasReadOnly_);
  }
  lastSet_ = text;
  lastShown_ = ShownText(text);
  filled_ = pieceEnd(0);
  filling_ = filled_ < lastShown_.size();
  if (!filling_) {
    setPlainText(lastShown_);
    return;
  }
  // While filling, the box is read-only and keeps no undo steps, so nothing can be typed between
  // pieces and the pieces cannot be undone; the earlier read-only state is restored at the end.
  wasReadOnly_ = isReadOnly();
  setReadOnly(true);
  setUndoRedoEnabled(false);
  setPlainText(lastShown_.left(filled_));
  QTimer::singleShot(0, this, [this, generation] { fillMore(generation); });
}

void ResultsBox::fillMore(unsigned generation) {
  // A call queued for an earlier text, or after filling has ended, does nothing.
  if (generation != generation_ || !filling_) return;
  const qsizetype end = pieceEnd(filled_);
  QTextCursor cursor(document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(lastShown_.mid(filled_, end - filled_));
  filled_ = end;
  if (filled_ < lastShown_.size()) {
    QTimer::singleShot(0, this, [this, generation] { fillMore(generation); });
    return;
  }
  filling_ = false;
  setUndoRedoEnabled(true);
  setReadOnly(wasReadOnly_);
}

std::string ResultsBox::programText() const {
  // The box holds only part of the text while filling, so the whole text set is given back.
  if (filling_) return lastSet_;
  const QString shown = toPlainText();
  if (shown == lastShown_) return lastSet_;
  return ProgramText(shown);
}

void ResultsBox::mouseDoubleClickEvent(QMouseEvent*) { selectAll(); }

}  // namespace quenfar::gui
