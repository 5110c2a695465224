// A results box: a plain-text box for the listings. A double click selects
// its whole text. The program's texts end their lines with CR LF; the box
// shows them as lines and gives them back the same way. Tab moves the focus
// on rather than typing a tab. A long listing (a
// decade of aspects runs to megabytes) is shown a piece at a time on later
// turns of the event loop, so that the window keeps answering while the box
// fills; meanwhile the box is read-only and gives back the whole text set.
#pragma once

#include <QPlainTextEdit>

#include <string>

namespace quenfar::gui {

class ResultsBox : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit ResultsBox(QWidget* parent = nullptr);

  // The text of the program's listing; unchanged boxes give back the very text set.
  void setProgramText(const std::string& text);
  std::string programText() const;
  // Whether a long text is still being put into the box.
  bool filling() const { return filling_; }
  // The size the box likes and the least it takes, in characters and lines
  // of its font.
  void setSizeInCharacters(QSize preferred, QSize least);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void fillMore(unsigned generation);
  // Where the piece that starts at `from` ends: past the first line end
  // after a piece's length, or at the end of the text.
  qsizetype pieceEnd(qsizetype from) const;

  QSize characters(QSize size) const;  // pixels of a size in characters and lines

  QSize preferred_{60, 20}, least_{20, 4};
  std::string lastSet_;
  QString lastShown_;
  bool filling_ = false;
  bool wasReadOnly_ = false;
  qsizetype filled_ = 0;      // characters of lastShown_ in the box
  unsigned generation_ = 0;   // a new text ends the filling of the one before
};

// Line ends of the program's texts (CR LF, or a lone CR or LF) as Qt shows them, and back.
QString ShownText(const std::string& programText);
std::string ProgramText(const QString& shown);

}  // namespace quenfar::gui
