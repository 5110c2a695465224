// The main window's client area: its controls laid out by Qt's layouts from
// the metrics of the font in use, so that no caption is cut whatever font
// the machine has. The arrangement of the form: the date range and time
// zone, the fixed-degree results box and the zodiac degree down the left;
// the large results box with the command buttons and options under it in
// the middle; the aspect slots and the two body sets on the right.
//
// An arrangement says how compact the area is: the scale of its font, the
// columns each body set and the aspect slots take, whether the columns of
// command buttons and options under the large results box reach on under
// the slots and the sets (when these are short), and whether those four
// columns stand side by side or in two rows of two. The window takes the
// roomiest arrangement whose least size fits its screen, so that every
// control shows without scrolling on a small screen or at a large scale
// factor; a larger window gives its extra room to the results boxes.
#pragma once

#include <QMargins>
#include <QWidget>

#include <map>
#include <vector>

class QGridLayout;
class QLayout;
class QStyle;

namespace quenfar::gui {

struct Arrangement {
  double fontScale = 1.0;        // of the form's 8.25-point font
  int bodyColumns = 1;           // columns of check boxes in each body set
  int aspectColumns = 1;         // columns of the aspect slots
  bool commandsUnderSets = false;  // the command columns reach on under the slots and the sets
  bool stackedCommands = false;  // the four columns under the large results box in two rows of two
  bool operator==(const Arrangement& o) const {
    return fontScale == o.fontScale && bodyColumns == o.bodyColumns && aspectColumns == o.aspectColumns &&
           commandsUnderSets == o.commandsUnderSets && stackedCommands == o.stackedCommands;
  }
};

// The arrangements the window tries, from the roomiest to the most compact:
// the form's own size first, then more columns for the bodies, then the
// command columns stacked, then smaller fonts.
std::vector<Arrangement> Arrangements();

// The form's point size, scaled (never below what stays legible).
double FormPoints(double scale);

class ClientArea : public QWidget {
  Q_OBJECT
 public:
  explicit ClientArea(QWidget* parent = nullptr);

  // What the window's builder puts in place before the first arrangement:
  // the grids of the body sets and the aspect slots (filled by arrange: the
  // slots as rows of widgets, a check box and its orb box or a box alone),
  // the four columns under the large results box, the area's own grid with
  // the parts whose places change, and the widgets whose font is bold or
  // fixed-pitch.
  void setBodySets(std::vector<QWidget*> p1, std::vector<QWidget*> p2, QGridLayout* p1Grid, QGridLayout* p2Grid);
  void setAspectSlots(std::vector<std::vector<QWidget*>> rows, QGridLayout* grid);
  void setCommandColumns(std::vector<QLayout*> columns, QGridLayout* grid);
  // The area's grid: the left column in column 0, the large results box in
  // column 1, the slots in column 2, the sets in column 3; the command
  // columns under the results box, in its last row.
  void setMainGrid(QGridLayout* grid, QLayout* aspects, QLayout* sets, QLayout* commands);
  void setFontRoles(std::vector<QWidget*> bold, std::vector<QWidget*> fixedPitch);

  // Lays the controls out in an arrangement; their fonts follow its scale.
  void arrange(const Arrangement& arrangement);
  const Arrangement& arrangement() const { return arrangement_; }
  // The least size of the area in its arrangement: every caption whole, the
  // results boxes at their least.
  QSize leastSize() const;

 signals:
  void arranged();  // a new arrangement's fonts and places are set

 private:
  void placeBodies(const std::vector<QWidget*>& boxes, QGridLayout* grid, int columns);
  void placeAspectSlots(int columns);
  void placeCommands(const Arrangement& a);
  // The gaps and margins of every layout at the scale of the font.
  void scaleSpacing(double scale);
  // Takes a layout out of its grid, to be added again elsewhere.
  static void Take(QGridLayout* grid, QLayout* item);

  Arrangement arrangement_{0.0, 0, 0, false, false};  // none yet
  std::vector<QWidget*> p1_, p2_, bold_, fixedPitch_;
  std::vector<std::vector<QWidget*>> aspectRows_;
  QGridLayout *p1Grid_ = nullptr, *p2Grid_ = nullptr, *aspectGrid_ = nullptr, *commandGrid_ = nullptr;
  QGridLayout* mainGrid_ = nullptr;
  QLayout *aspects_ = nullptr, *sets_ = nullptr, *commands_ = nullptr;
  std::vector<QLayout*> commandColumns_;
  std::map<double, QStyle*> styles_;  // the style at each scale used, owned by the area
  struct Spacing {
    QMargins margins;
    int horizontal = 0, vertical = 0;
  };
  std::map<QLayout*, Spacing> spacing_;  // each layout's own gaps and margins, as built
};

}  // namespace quenfar::gui
