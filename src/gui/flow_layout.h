// A row of controls that goes on in a further row where the width runs out,
// so that a bar of buttons and boxes never makes its window wider than a
// small screen (or a large scale factor) leaves. An item added with a
// stretch takes what room is left in its row.
#pragma once

#include <QLayout>
#include <QList>

namespace quenfar::gui {

class FlowLayout : public QLayout {
 public:
  explicit FlowLayout(QWidget* parent = nullptr, int spacing = 6);
  ~FlowLayout() override;

  // A widget that takes the room left in its row (at least its own width).
  void addStretchedWidget(QWidget* widget);

  void addItem(QLayoutItem* item) override;
  int count() const override;
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  Qt::Orientations expandingDirections() const override;
  bool hasHeightForWidth() const override;
  int heightForWidth(int width) const override;
  QSize minimumSize() const override;
  QSize sizeHint() const override;
  void setGeometry(const QRect& rect) override;

 private:
  // Places the items in rows within the rectangle (or only measures, when
  // place is false); returns the height they take.
  int arrange(const QRect& rect, bool place) const;

  QList<QLayoutItem*> items_;
  QList<bool> stretched_;
};

}  // namespace quenfar::gui
