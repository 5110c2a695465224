// The controls of the main window at their places (twips, as the program's
// layout gives them), with their captions, fonts and colours; the client
// area that holds them scrolls on a small screen and gives a larger window's
// space to the results boxes.
#include <QCompleter>
#include <QLabel>
#include <QMenuBar>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStatusBar>

#include <algorithm>
#include <array>
#include <vector>

#include "astro/time_zone.h"
#include "gui/command_button.h"
#include "gui/fonts.h"
#include "gui/input_box.h"
#include "gui/quenfar_window.h"
#include "gui/results_box.h"
#include "gui/twips.h"
#include "gui/value_check_box.h"

namespace quenfar::gui {
namespace {

// The client area: every control fits, down to the last body check box.
constexpr int kClientWidth = 18225, kClientHeight = 12045;
constexpr int kBoxHeight = 285;  // text boxes, check boxes and one-line labels

// Where the client area grows when the window is larger than the layout:
// the aspect and body columns stand right of kRightColumnsLeft and move
// right; the buttons and options stand below kLowerRowsTop and move down;
// the two results boxes between them take the space.
constexpr int kRightColumnsLeft = 13800;
constexpr int kLowerRowsTop = 6030;  // the bottom of the large results box

// The client area. At the layout's size (or in a smaller window, where the
// scroll area around it scrolls) every control stands at its place; larger,
// it moves the controls that stand right of or below the results boxes by
// the extra width or height, and the boxes grow by it.
class ClientArea : public QWidget {
 public:
  using QWidget::QWidget;

  // Takes the places of the controls as they stand now as the layout.
  void takeLayout(const std::array<ResultsBox*, 2>& results) {
    placed_.clear();
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      Anchor anchor = Anchor::kStays;
      if (w == results[0]) anchor = Anchor::kGrowsDown;
      else if (w == results[1]) anchor = Anchor::kGrowsDownAndRight;
      else if (w->x() >= Px(kRightColumnsLeft)) anchor = Anchor::kMovesRight;
      else if (w->y() >= Px(kLowerRowsTop)) anchor = Anchor::kMovesDown;
      placed_.push_back({w, w->geometry(), anchor});
    }
    setMinimumSize(Px(kClientWidth), Px(kClientHeight));
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    const int dx = std::max(0, width() - minimumWidth()), dy = std::max(0, height() - minimumHeight());
    for (const Placed& p : placed_) {
      switch (p.anchor) {
        case Anchor::kStays: p.widget->setGeometry(p.place); break;
        case Anchor::kMovesRight: p.widget->setGeometry(p.place.translated(dx, 0)); break;
        case Anchor::kMovesDown: p.widget->setGeometry(p.place.translated(0, dy)); break;
        case Anchor::kGrowsDown: p.widget->setGeometry(p.place.adjusted(0, 0, 0, dy)); break;
        case Anchor::kGrowsDownAndRight: p.widget->setGeometry(p.place.adjusted(0, 0, dx, dy)); break;
      }
    }
  }

 private:
  enum class Anchor { kStays, kMovesRight, kMovesDown, kGrowsDown, kGrowsDownAndRight };
  struct Placed {
    QWidget* widget;
    QRect place;  // at the layout's size
    Anchor anchor;
  };
  std::vector<Placed> placed_;
};

template <class W>
W* Place(W* w, const char* name, int left, int top, int width, int height = kBoxHeight) {
  w->setObjectName(name);
  w->setGeometry(TwipsRect(left, top, width, height));
  return w;
}

void MakeBlue(QWidget* w) {
  QPalette pal = w->palette();
  pal.setColor(QPalette::Active, QPalette::Text, QColor(0x00, 0x00, 0xFF));
  pal.setColor(QPalette::Inactive, QPalette::Text, QColor(0x00, 0x00, 0xFF));
  w->setPalette(pal);
}

struct ButtonPlace {
  const char* control;
  int left, top, width, height;
  QRgb face;
};

// The sixteen search buttons: place, size and face colour.
constexpr ButtonPlace kSearchButtons[] = {
    {"cmdAspectarian", 4035, 6090, 2445, 390, 0xC0FFFF},
    {"cmdLongitudeIngresses", 4035, 6510, 2445, 390, 0xC0FFFF},
    {"cmdChangeDirection", 4035, 6930, 2445, 390, 0xC0FFFF},
    {"cmdAspectarian_Declination", 4050, 7380, 2430, 390, 0xFFFF80},
    {"cmdDecl_Zero_Cross", 4050, 7800, 2430, 390, 0xFFFF80},
    {"cmdMaxDecl", 4050, 8220, 2430, 390, 0xFFFF80},
    {"cmdDecl_30", 4035, 8640, 2445, 390, 0xD0FFD0},
    {"cmd_buttons_1_and_4", 4050, 9060, 2430, 390, 0xFFD0FF},
    {"cmdAspectarian_start_and_end", 6510, 6090, 2190, 1590, 0xFFC0A0},
    {"cmdCalculate_T_to_Point", 90, 7380, 3855, 540, 0xC0FFC0},
    {"cmdCalcAspects_ZV", 10980, 6090, 2700, 390, 0xC0FFC0},
    {"cmdCalcDeclinations_ZV", 10980, 6510, 2700, 390, 0xC0FFC0},
    {"cmdCalcIngresses_ZV", 10980, 6930, 2700, 390, 0xC0FFC0},
    {"cmdCalcStations_ZV", 10980, 7350, 2700, 390, 0xC0FFC0},
    {"cmdCalcAspects_QK", 10980, 8190, 2700, 360, 0xC0FFFF},
    {"cmdCalcStations", 10980, 8580, 2700, 360, 0xC0FFFF},
};

const CommandInfo* CommandOfControl(const char* control) {
  for (const CommandInfo& c : Commands())
    if (std::string_view(c.control) == control) return &c;
  return nullptr;
}

}  // namespace

QSize QuenfarWindow::defaultSize() const {
  // The client area with the menu bar above it and the status line (progress
  // of a running search) below.
  return QSize(Px(kClientWidth),
               Px(kClientHeight) + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
}

void QuenfarWindow::buildControls() {
  // A screen smaller than the layout scrolls the client area inside the window.
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName("clientScrollArea");
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  auto* area = new ClientArea(scroll);
  area->setObjectName("clientArea");
  area->resize(Px(kClientWidth), Px(kClientHeight));
  area->setFont(SansFont(8.25));

  auto label = [&](const char* name, const char* caption, int left, int top, int width, int height = kBoxHeight) {
    return Place(new QLabel(caption, area), name, left, top, width, height);
  };
  auto input = [&](const char* name, const char* filterName, int left, int top, int width, int maxLength) {
    InputBox* box = Place(new InputBox(FilterOfBox(filterName), area), name, left, top, width);
    if (maxLength > 0) box->setMaxLength(maxLength);
    box->setDateSeparator([this] { return q_.dateSeparator; });
    return box;
  };
  auto check = [&](const char* name, const QString& caption, int left, int top, int width, bool bold,
                   int height = kBoxHeight) {
    auto* box = Place(new ValueCheckBox(caption, area), name, left, top, width, height);
    if (bold) box->setFont(SansFont(8.25, true));
    return box;
  };

  // Date range and time zone.
  c_.Label1 = label("Label1", "Start Date: ", 90, 90, 930);
  c_.txtStartdate = input("txtStartdate", "txtStartdate", 1020, 60, 1245, 12);
  c_.Label2 = label("Label2", "End Date: ", 90, 420, 930);
  c_.txtEndDate = input("txtEndDate", "txtEndDate", 1020, 390, 1245, 12);
  for (InputBox* b : {c_.txtStartdate, c_.txtEndDate}) b->setAlignment(Qt::AlignCenter);
  c_.Label4 = label("Label4", "Time Zone: ", 2400, 90, 1500);
  // Hours west, or a zone's name completed from the system's zone list.
  c_.txtTZ = input("txtTZ", "txtTZ", 2400, 360, 1590, 40);
  c_.txtTZ->setToolTip("Hours west of Greenwich (8, -5.5), or a time zone's name (Europe/Berlin, America/New_York, "
                       "UTC): then each local time has the offset in force on its day.");
  {
    QStringList zones;
    for (const std::string& name : ZoneNames()) zones << QString::fromStdString(name);
    auto* completer = new QCompleter(zones, c_.txtTZ);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchContains);
    completer->setObjectName("txtTZCompleter");
    c_.txtTZ->setCompleter(completer);
  }

  // Results boxes.
  c_.txtResults[0] = Place(new ResultsBox(area), "txtResults_0", 90, 705, 3900, 6225);
  c_.txtResults[0]->setFont(SansFont(8.25));
  c_.txtResults[1] = Place(new ResultsBox(area), "txtResults_1", 4035, 60, 9660, 5970);
  c_.txtResults[1]->setFont(CourierNewFont(8.25));

  // Transit to a zodiac degree.
  c_.Label3 = label("Label3", "Zodiac decimal degree: ", 90, 7020, 1710);
  c_.txtZodiacDegree = input("txtZodiacDegree", "txtZodiacDegree", 1800, 6990, 1125, 12);
  c_.chkWriteToFile = check("chkWriteToFile", "To file?", 3000, 7020, 1000, false);

  // Natal data.
  c_.cmdOpen = Place(new CommandButton("Open", QColor(0xFFE0C0), area), "cmdOpen", 6510, 7800, 675, 390);
  c_.cmdSave = Place(new CommandButton("Save", QColor(0xFFE0C0), area), "cmdSave", 7230, 7800, 675, 390);
  c_.lblNatalDate = label("lblNatalDate", "Natal date: ", 6510, 8325, 900);
  c_.txtNatalDate = input("txtNatalDate", "txtNatalDate", 7410, 8280, 1290, 0);
  c_.Label6 = label("Label6", "Natal time (GMT): ", 6510, 8745, 1350);
  c_.txtNatalTime = input("txtNatalTime", "txtNatalTime", 7860, 8700, 840, 5);

  // Options column.
  c_.optNatal_Transit_Progressed[1] =
      Place(new QRadioButton("Transit to transit planets", area), "optNatal_Transit_Progressed_1", 8790, 6090, 2130);
  c_.optNatal_Transit_Progressed[0] =
      Place(new QRadioButton("Transit to natal planets", area), "optNatal_Transit_Progressed_0", 8790, 6390, 2130);
  for (QRadioButton* o : c_.optNatal_Transit_Progressed) o->setAutoExclusive(false);  // both may be clear
  c_.Label5 = label("Label5", "Aspect code to use with custom aspect", 8790, 6690, 1455, 480);
  c_.Label5->setWordWrap(true);
  c_.txtAspectCode = input("txtAspectCode", "txtAspectCode", 10290, 6750, 600, 0);
  MakeBlue(c_.txtAspectCode);
  c_.chk_1_tr_to_other_tr_planets = check("chk_1_tr_to_other_tr_planets",
                                          "Uncheck me if doing more than one t. planet to multiple t. planets", 8790,
                                          7170, 2130, false, 645);
  c_.chk_1_tr_to_other_tr_planets->setWordWrap(true);
  c_.chkIgnoreDups = check("chkIgnoreDups", "Ignore duplicates", 8790, 7830, 2130, false);
  c_.chkUseSiderealZodiac = check("chkUseSiderealZodiac", "Use sidereal zodiac", 8790, 8130, 2130, false);
  c_.chkDoTransitTONatalToo = check("chkDoTransitTONatalToo", "Do transit to natal too", 8790, 8430, 2130, false);
  c_.chkUseLatitudes = check("chkUseLatitudes", "Use latitudes", 8790, 8730, 2130, false);
  c_.chkUse_ddmmyyyy_formatting =
      check("chkUse_ddmmyyyy_formatting", "Use dd/mm/yyyy date formatting", 8790, 9030, 3600, true);
  c_.chkUse_yyyymmdd_formatting =
      check("chkUse_yyyymmdd_formatting", "Use yyyy-mm-dd date formatting", 8790, 9330, 3600, true);
  c_.chkEclipse = check("chkEclipse", "Check for eclipse", 10980, 7830, 2700, false);

  // Search buttons.
  for (const ButtonPlace& b : kSearchButtons) {
    const CommandInfo* command = CommandOfControl(b.control);
    auto* button = Place(new CommandButton(command ? command->caption : b.control, QColor(b.face), area), b.control,
                         b.left, b.top, b.width, b.height);
    c_.commandButtons.emplace_back(button, command);
  }

  // Aspect slots: check box and orb box; the custom angle above slot 15.
  c_.lblAspects = label("lblAspects", "Aspects", 13800, 30, 780);
  c_.Label7 = label("Label7", "Orb", 14580, 30, 420);
  for (int k = 0; k < kAspectCount; ++k) {
    const int top = k <= 14 ? 300 + 300 * k : 5130 + 300 * (k - 15);
    const int orbTop = k <= 14 ? top : 5100 + 300 * (k - 15);
    const std::string name = "chkAspects_" + std::to_string(k);
    c_.chkAspects[static_cast<size_t>(k)] = check(name.c_str(), QString(), 13800, top, 780, true);
    const std::string orb = "txtAspOrb_" + std::to_string(k);
    c_.txtAspOrb[static_cast<size_t>(k)] = input(orb.c_str(), "txtAspOrb", 14580, orbTop, 330, 1);
  }
  c_.txtAspOrb[18] = input("txtAspOrb_18", "txtAspOrb", 14580, 4800, 330, 1);
  c_.txtAspOrb[18]->hide();
  for (InputBox* orb : c_.txtAspOrb) MakeBlue(orb);
  c_.txtUserDefinedAngle = input("txtUserDefinedAngle", "txtUserDefinedAngle", 13800, 4800, 780, 0);
  MakeBlue(c_.txtUserDefinedAngle);

  // Body sets with their "Helio" boxes.
  c_.lblP1Planets = label("lblP1Planets", "P1 Planets", 15000, 30, 825);
  c_.chkP1Planets_G_or_H = check("chkP1Planets_G_or_H", "Helio", 15840, 30, 700, false);
  c_.lblP2Planets = label("lblP2Planets", "P2 Planets", 16620, 30, 825);
  c_.chkP2Planets_G_or_H = check("chkP2Planets_G_or_H", "Helio", 17460, 30, 700, false);
  for (int i = 0; i < kBodyCount; ++i) {
    const std::string p1 = "chkP1Planets_" + std::to_string(i), p2 = "chkP2Planets_" + std::to_string(i);
    c_.chkP1Planets[static_cast<size_t>(i)] = check(p1.c_str(), QString(), 15000, 300 + 300 * i, 1545, true);
    c_.chkP2Planets[static_cast<size_t>(i)] = check(p2.c_str(), QString(), 16620, 300 + 300 * i, 1545, true);
  }

  area->takeLayout(c_.txtResults);
  scroll->setWidget(area);
  setCentralWidget(scroll);
}

}  // namespace quenfar::gui
