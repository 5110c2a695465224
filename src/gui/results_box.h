// A results box: a plain-text box for the listings. A double click selects
// its whole text. The program's texts end their lines with CR LF; the box
// shows them as lines and gives them back the same way.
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

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  std::string lastSet_;
  QString lastShown_;
};

// Line ends of the program's texts (CR LF, or a lone CR or LF) as Qt shows them, and back.
QString ShownText(const std::string& programText);
std::string ProgramText(const QString& shown);

}  // namespace quenfar::gui
