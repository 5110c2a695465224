#include "gui/client_area.h"

#include <QApplication>
#include <QGridLayout>
#include <QProxyStyle>
#include <QStyleFactory>

#include <algorithm>
#include <cmath>

#include "gui/fonts.h"

namespace quenfar::gui {
namespace {

constexpr double kFormPoints = 8.25;  // the form's font: 11 pixels on a 96-dpi screen
constexpr double kLeastPoints = 5.25;  // 7 pixels: at a scale factor of 1.5 still 10 of the screen's

}  // namespace

// The application's style with its lengths (check marks, margins, spacing)
// scaled as the font is, so that a compact arrangement is the form made
// smaller as a whole.
class ScaledStyle : public QProxyStyle {
 public:
  ScaledStyle(double scale, QObject* owner)
      : QProxyStyle(QStyleFactory::create(QApplication::style()->name())), scale_(scale) {
    setParent(owner);
  }

  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    const int base = QProxyStyle::pixelMetric(metric, option, widget);
    switch (metric) {
      case PM_IndicatorWidth:
      case PM_IndicatorHeight:
      case PM_ExclusiveIndicatorWidth:
      case PM_ExclusiveIndicatorHeight:
      case PM_CheckBoxLabelSpacing:
      case PM_RadioButtonLabelSpacing:
      case PM_LayoutHorizontalSpacing:
      case PM_LayoutVerticalSpacing:
        return std::max(1, static_cast<int>(std::lround(base * scale_)));
      default:
        return base;
    }
  }

  // A button's or a box's size: its contents, and the style's frame and
  // margins around them scaled (a check box's room for its mark and the
  // gap after it come scaled from the lengths above).
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                         const QWidget* widget) const override {
    const QSize base = QProxyStyle::sizeFromContents(type, option, contents, widget);
    switch (type) {
      case CT_PushButton:
      case CT_LineEdit: {
        const QSize around = base - contents;
        return contents + QSize(static_cast<int>(std::lround(around.width() * scale_)),
                                static_cast<int>(std::lround(around.height() * scale_)));
      }
      default:
        return base;
    }
  }

 private:
  double scale_;
};

double FormPoints(double scale) { return std::max(kLeastPoints, kFormPoints * scale); }

std::vector<Arrangement> Arrangements() {
  std::vector<Arrangement> all;
  // The font in whole pixels: 11, 10, 9, 8 and 7 on a 96-dpi screen.
  for (double scale : {1.0, 10.0 / 11, 9.0 / 11, 8.0 / 11, 7.0 / 11}) {
    all.push_back({scale, 1, 1, false, false});  // the form as it was drawn
    all.push_back({scale, 2, 1, true, false});   // the sets in two columns, the commands under them too
    all.push_back({scale, 3, 1, true, false});
    all.push_back({scale, 3, 2, true, false});
    all.push_back({scale, 2, 1, false, true});   // the commands in two rows of two
    all.push_back({scale, 3, 2, true, true});
  }
  return all;
}

ClientArea::ClientArea(QWidget* parent) : QWidget(parent) {}

void ClientArea::setBodySets(std::vector<QWidget*> p1, std::vector<QWidget*> p2, QGridLayout* p1Grid,
                             QGridLayout* p2Grid) {
  p1_ = std::move(p1);
  p2_ = std::move(p2);
  p1Grid_ = p1Grid;
  p2Grid_ = p2Grid;
}

void ClientArea::setAspectSlots(std::vector<std::vector<QWidget*>> rows, QGridLayout* grid) {
  aspectRows_ = std::move(rows);
  aspectGrid_ = grid;
}

void ClientArea::setMainGrid(QGridLayout* grid, QLayout* aspects, QLayout* sets, QLayout* commands) {
  mainGrid_ = grid;
  aspects_ = aspects;
  sets_ = sets;
  commands_ = commands;
}

void ClientArea::Take(QGridLayout* grid, QLayout* item) {
  if (!grid || !item) return;
  grid->removeItem(item);
  item->setParent(nullptr);
}

void ClientArea::setCommandColumns(std::vector<QLayout*> columns, QGridLayout* grid) {
  commandColumns_ = std::move(columns);
  commandGrid_ = grid;
}

void ClientArea::setFontRoles(std::vector<QWidget*> bold, std::vector<QWidget*> fixedPitch) {
  bold_ = std::move(bold);
  fixedPitch_ = std::move(fixedPitch);
}

void ClientArea::placeBodies(const std::vector<QWidget*>& boxes, QGridLayout* grid, int columns) {
  if (!grid) return;
  for (QWidget* box : boxes) grid->removeWidget(box);
  const int count = static_cast<int>(boxes.size());
  const int rows = (count + columns - 1) / std::max(1, columns);
  for (int i = 0; i < count; ++i) grid->addWidget(boxes[static_cast<size_t>(i)], i % rows, i / rows);
}

void ClientArea::arrange(const Arrangement& a) {
  if (a == arrangement_) return;
  const bool fontChanged = a.fontScale != arrangement_.fontScale;
  arrangement_ = a;
  if (fontChanged) {
    // The style's lengths first, then the fonts, both at the scale.
    QStyle*& style = styles_[a.fontScale];
    if (!style) style = new ScaledStyle(a.fontScale, this);
    for (QWidget* w : findChildren<QWidget*>()) w->setStyle(style);
    scaleSpacing(a.fontScale);
    const double points = FormPoints(a.fontScale);
    setFont(SansFont(points));
    for (QWidget* w : bold_) w->setFont(SansFont(points, true));
    for (QWidget* w : fixedPitch_) w->setFont(CourierNewFont(points));
  }
  placeBodies(p1_, p1Grid_, a.bodyColumns);
  placeBodies(p2_, p2Grid_, a.bodyColumns);
  placeAspectSlots(a.aspectColumns);
  placeCommands(a);
  if (layout()) {
    layout()->invalidate();
    layout()->activate();
  }
  emit arranged();
}

void ClientArea::scaleSpacing(double scale) {
  std::vector<QLayout*> layouts;
  if (layout()) layouts.push_back(layout());
  for (size_t i = 0; i < layouts.size(); ++i)  // every layout under the area's, the parts moved about included
    for (int k = 0; k < layouts[i]->count(); ++k)
      if (QLayout* inner = layouts[i]->itemAt(k)->layout()) layouts.push_back(inner);
  const auto scaled = [scale](int length) { return length <= 0 ? length : std::max(1, static_cast<int>(std::lround(length * scale))); };
  for (QLayout* l : layouts) {
    auto [kept, fresh] = spacing_.try_emplace(l);
    Spacing& base = kept->second;
    if (fresh) {
      base.margins = l->contentsMargins();
      if (auto* grid = qobject_cast<QGridLayout*>(l)) {
        base.horizontal = grid->horizontalSpacing();
        base.vertical = grid->verticalSpacing();
      } else {
        base.horizontal = base.vertical = l->spacing();
      }
    }
    l->setContentsMargins(scaled(base.margins.left()), scaled(base.margins.top()), scaled(base.margins.right()),
                          scaled(base.margins.bottom()));
    if (auto* grid = qobject_cast<QGridLayout*>(l)) {
      grid->setHorizontalSpacing(scaled(base.horizontal));
      grid->setVerticalSpacing(scaled(base.vertical));
    } else {
      l->setSpacing(scaled(base.horizontal));
    }
  }
}

void ClientArea::placeAspectSlots(int columns) {
  if (!aspectGrid_ || aspectRows_.empty()) return;
  // The first row holds the headings, over the first column.
  for (const auto& row : aspectRows_)
    for (QWidget* w : row) aspectGrid_->removeWidget(w);
  aspectGrid_->addWidget(aspectRows_[0][0], 0, 0);
  if (aspectRows_[0].size() > 1) aspectGrid_->addWidget(aspectRows_[0][1], 0, 1);
  const int count = static_cast<int>(aspectRows_.size()) - 1;
  const int rows = (count + columns - 1) / std::max(1, columns);
  for (int i = 0; i < count; ++i) {
    const std::vector<QWidget*>& row = aspectRows_[static_cast<size_t>(i) + 1];
    const int r = 1 + i % rows, c = 2 * (i / rows);
    if (row.size() == 1) aspectGrid_->addWidget(row[0], r, c, 1, 2, Qt::AlignLeft);
    else for (size_t k = 0; k < row.size(); ++k) aspectGrid_->addWidget(row[k], r, c + static_cast<int>(k));
  }
}

void ClientArea::placeCommands(const Arrangement& a) {
  if (commandGrid_) {
    for (QLayout* column : commandColumns_) Take(commandGrid_, column);
    for (size_t i = 0; i < commandColumns_.size(); ++i) {
      const int row = a.stackedCommands ? static_cast<int>(i) / 2 : 0;
      const int column = a.stackedCommands ? static_cast<int>(i) % 2 : static_cast<int>(i);
      commandGrid_->addLayout(commandColumns_[i], row, column, Qt::AlignTop);
    }
    for (int c = 0; c < 4; ++c) commandGrid_->setColumnStretch(c, 0);
    commandGrid_->setColumnStretch(a.stackedCommands ? 2 : 4, 1);  // the columns keep to the left
  }
  if (!mainGrid_) return;
  // The slots and the sets down the right, beside everything, or beside the
  // results boxes with the commands reaching on under them.
  for (QLayout* part : {aspects_, sets_, commands_}) Take(mainGrid_, part);
  const int rows = a.commandsUnderSets ? 2 : 3;
  mainGrid_->addLayout(aspects_, 0, 2, rows, 1, Qt::AlignTop);
  mainGrid_->addLayout(sets_, 0, 3, rows, 1, Qt::AlignTop);
  mainGrid_->addLayout(commands_, 2, 1, 1, a.commandsUnderSets ? 3 : 1);
}

QSize ClientArea::leastSize() const {
  if (!layout()) return minimumSizeHint();
  layout()->activate();
  return layout()->totalMinimumSize();
}

}  // namespace quenfar::gui
