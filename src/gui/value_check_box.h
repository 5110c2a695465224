// A check box holding the program's check values: 0 clear, 1 ticked, 2 greyed.
// A click ticks a clear or greyed box and clears a ticked one (greyed is set
// only by the program). With word wrap on, a long caption breaks into lines
// of at most the given number of average characters beside the box, its
// size follows from the font in use, and a click anywhere on it counts.
#pragma once

#include <QCheckBox>

namespace quenfar::gui {

class ValueCheckBox : public QCheckBox {
  Q_OBJECT
 public:
  explicit ValueCheckBox(const QString& caption, QWidget* parent = nullptr);

  int value() const;
  void setValue(int value);  // values other than 0, 1 and 2 count as 0

  void setWordWrap(bool on, int characters = 28);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void nextCheckState() override;
  void paintEvent(QPaintEvent* event) override;
  bool hitButton(const QPoint& pos) const override;

 private:
  bool wordWrap_ = false;
  int wrapCharacters_ = 28;
};

}  // namespace quenfar::gui
