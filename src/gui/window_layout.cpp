// The controls of the main window with their captions, fonts and colours,
// laid out in the client area (gui/client_area.h) and taken by Tab in
// reading order: down the left column, then the large results box, the
// command columns and the options under it from left to right, then the
// aspect slots and the two body sets.
#include <QAbstractItemView>
#include <QCompleter>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <string_view>
#include <vector>

#include "astro/time_zone.h"
#include "gui/client_area.h"
#include "gui/command_button.h"
#include "gui/fonts.h"
#include "gui/input_box.h"
#include "gui/quenfar_window.h"
#include "gui/results_box.h"
#include "gui/twips.h"
#include "gui/value_check_box.h"

namespace quenfar::gui {
namespace {

// The size the window takes where the screen has room: the form's own.
constexpr int kClientWidth = 18225, kClientHeight = 12045;  // twips

struct ButtonLook {
  const char* control;
  const char* caption;  // the command's caption with its access key marked by "&"
  QRgb face;
  int wrapWidth;        // characters a line of the caption holds; 0: one line
};

// The sixteen search buttons by the column they stand in: each caption with
// an access key of its own (none of the menus' letters F, A, O, M and H).
constexpr ButtonLook kFirstColumn[] = {
    {"cmdAspectarian", "&1 - Calc longitude aspectarian", 0xC0FFFF, 0},
    {"cmdLongitudeIngresses", "&2 - Calc longitude ingresses", 0xC0FFFF, 0},
    {"cmdChangeDirection", "&3 - Calc longitude dir. change", 0xC0FFFF, 0},
    {"cmdAspectarian_Declination", "&4 - Calc declination aspectarian", 0xFFFF80, 0},
    {"cmdDecl_Zero_Cross", "&5- Calc declination zero cross", 0xFFFF80, 0},
    {"cmdMaxDecl", "&6 - Calc max declination", 0xFFFF80, 0},
    {"cmdDecl_30", "&7 - 30 - current Decl (mirror)", 0xD0FFD0, 0},
    {"cmd_buttons_1_and_4", "&Buttons #1 and #4 together", 0xFFD0FF, 0},
};
constexpr ButtonLook kInfluenceButton = {
    "cmdAspectarian_start_and_end", "&8 - Calc longitude aspectarian with start and end date influences", 0xFFC0A0, 20};
constexpr ButtonLook kDegreeButton = {"cmdCalculate_T_to_Point",
                                      "Calculate &transit to a Zodiac degree (longitude only)", 0xC0FFC0, 30};
constexpr ButtonLook kFourthColumn[] = {
    {"cmdCalcAspects_ZV", "1 - Calc aspects - &ZV", 0xC0FFC0, 0},
    {"cmdCalcDeclinations_ZV", "2 - Calc &declinations - ZV", 0xC0FFC0, 0},
    {"cmdCalcIngresses_ZV", "3 - Calc &ingresses - ZV", 0xC0FFC0, 0},
    {"cmdCalcStations_ZV", "4 - Calc statio&ns - ZV", 0xC0FFC0, 0},
    {"cmdCalcAspects_QK", "1 - Calc aspects - &QK", 0xC0FFFF, 0},
    {"cmdCalcStations", "2 - Calc stations - Q&K", 0xC0FFFF, 0},
};

const CommandInfo* CommandOfControl(const char* control) {
  for (const CommandInfo& c : Commands())
    if (std::string_view(c.control) == control) return &c;
  return nullptr;
}

void MakeBlue(QWidget* w) {
  QPalette pal = w->palette();
  pal.setColor(QPalette::Active, QPalette::Text, QColor(0x00, 0x00, 0xFF));
  pal.setColor(QPalette::Inactive, QPalette::Text, QColor(0x00, 0x00, 0xFF));
  w->setPalette(pal);
}

QVBoxLayout* Column(int spacing) {
  auto* column = new QVBoxLayout;
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(spacing);
  return column;
}

// A row of widgets, left-aligned.
QHBoxLayout* Row(std::initializer_list<QWidget*> widgets, int spacing = 4) {
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(spacing);
  for (QWidget* w : widgets) row->addWidget(w);
  row->addStretch(1);
  return row;
}

// A label whose caption breaks into lines of at most so many average
// characters: its size follows from its font alone, not from the width it
// is given, so that the form's least size does not depend on its width.
class WrappedLabel : public QLabel {
 public:
  WrappedLabel(const QString& caption, int characters, QWidget* parent)
      : QLabel(caption, parent), characters_(characters) {
    setWordWrap(true);
  }
  bool hasHeightForWidth() const override { return false; }
  QSize sizeHint() const override {
    const QFontMetrics fm = fontMetrics();
    const QRect text = fm.boundingRect(QRect(0, 0, characters_ * fm.averageCharWidth(), 100000),
                                       Qt::AlignLeft | Qt::TextWordWrap, this->text());
    const QMargins m = contentsMargins();
    return QSize(text.width() + m.left() + m.right() + 2 * margin(), text.height() + m.top() + m.bottom() + 2 * margin());
  }
  QSize minimumSizeHint() const override { return sizeHint(); }

 private:
  int characters_;
};

// The longest of the zone names the time zone box completes: its list is
// as wide as that.
QString LongestZoneName(const QStringList& zones) {
  QString longest;
  for (const QString& z : zones)
    if (z.size() > longest.size()) longest = z;
  return longest;
}

}  // namespace

QSize QuenfarWindow::defaultSize() const {
  // The form's own size where every control fits; the menu bar above and the
  // status line (progress of a running search) below.
  const auto* area = findChild<ClientArea*>("clientArea");
  QSize client(Px(kClientWidth), Px(kClientHeight));
  if (area) client = client.expandedTo(area->leastSize());
  return QSize(client.width(), client.height() + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
}

void QuenfarWindow::buildControls() {
  // A screen too small for even the most compact arrangement scrolls the
  // client area inside the window.
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName("clientScrollArea");
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  auto* area = new ClientArea(scroll);
  area->setObjectName("clientArea");
  std::vector<QWidget*> bold, fixedPitch, tabOrder;

  auto label = [&](const char* name, const char* caption) {
    auto* l = new QLabel(caption, area);
    l->setObjectName(name);
    return l;
  };
  auto input = [&](const char* name, const char* filterName, int maxLength, int digits) {
    auto* box = new InputBox(FilterOfBox(filterName), area);
    box->setObjectName(name);
    if (maxLength > 0) box->setMaxLength(maxLength);
    box->setWidthInDigits(digits);
    box->setDateSeparator([this] { return q_.dateSeparator; });
    tabOrder.push_back(box);
    return box;
  };
  auto check = [&](const char* name, const QString& caption, bool isBold) {
    auto* box = new ValueCheckBox(caption, area);
    box->setObjectName(name);
    if (isBold) bold.push_back(box);
    tabOrder.push_back(box);
    return box;
  };
  auto button = [&](const ButtonLook& look) {
    const CommandInfo* command = CommandOfControl(look.control);
    auto* b = new CommandButton(look.caption, QColor(look.face), area);
    b->setObjectName(look.control);
    b->setWrapWidth(look.wrapWidth);
    c_.commandButtons.emplace_back(b, command);
    tabOrder.push_back(b);
    return b;
  };
  auto results = [&](const char* name) {
    auto* box = new ResultsBox(area);
    box->setObjectName(name);
    tabOrder.push_back(box);
    return box;
  };

  // The left column: date range and time zone, the fixed-degree results
  // box, the zodiac degree.
  c_.Label1 = label("Label1", "Start Date: ");
  c_.Label2 = label("Label2", "End Date: ");
  c_.Label4 = label("Label4", "Time Zone: ");
  c_.txtStartdate = input("txtStartdate", "txtStartdate", 12, 10);
  c_.txtEndDate = input("txtEndDate", "txtEndDate", 12, 10);
  for (InputBox* b : {c_.txtStartdate, c_.txtEndDate}) b->setAlignment(Qt::AlignCenter);
  // Hours west, or a zone's name completed from the system's zone list.
  c_.txtTZ = input("txtTZ", "txtTZ", 40, 10);
  c_.txtTZ->setToolTip("Hours west of Greenwich (8, -5.5), or a time zone's name (Europe/Berlin, America/New_York, "
                       "UTC): then each local time has the offset in force on its day.");
  QStringList zones;
  for (const std::string& name : ZoneNames()) zones << QString::fromStdString(name);
  auto* completer = new QCompleter(zones, c_.txtTZ);
  completer->setCaseSensitivity(Qt::CaseInsensitive);
  completer->setFilterMode(Qt::MatchContains);
  completer->setObjectName("txtTZCompleter");
  c_.txtTZ->setCompleter(completer);
  const QString longestZone = LongestZoneName(zones);
  // The completion list is as wide as the longest name, whatever the box's width.
  connect(area, &ClientArea::arranged, this, [completer, longestZone] {
    QAbstractItemView* popup = completer->popup();
    popup->setMinimumWidth(popup->fontMetrics().horizontalAdvance(longestZone + "MM") +
                           popup->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * popup->frameWidth());
  });
  c_.Label1->setBuddy(c_.txtStartdate);
  c_.Label2->setBuddy(c_.txtEndDate);
  c_.Label4->setBuddy(c_.txtTZ);

  c_.txtResults[0] = results("txtResults_0");
  c_.txtResults[0]->setSizeInCharacters(QSize(40, 24), QSize(24, 5));

  c_.Label3 = label("Label3", "Zodiac decimal degree: ");
  c_.txtZodiacDegree = input("txtZodiacDegree", "txtZodiacDegree", 12, 10);
  c_.Label3->setBuddy(c_.txtZodiacDegree);
  c_.chkWriteToFile = check("chkWriteToFile", "To file?", false);
  button(kDegreeButton);
  CommandButton* degreeButton = c_.commandButtons.back().first;

  // The middle: the large results box.
  c_.txtResults[1] = results("txtResults_1");
  c_.txtResults[1]->setSizeInCharacters(QSize(90, 28), QSize(36, 5));
  fixedPitch.push_back(c_.txtResults[1]);

  // Under it, four columns: the first search buttons; the influence button
  // and the natal data; the options; the buttons of the ZV and QK layouts.
  QVBoxLayout* first = Column(2);
  for (const ButtonLook& look : kFirstColumn) first->addWidget(button(look));
  first->addStretch(1);

  QVBoxLayout* natal = Column(3);
  natal->addWidget(button(kInfluenceButton));
  c_.cmdOpen = new CommandButton("O&pen", QColor(0xFFE0C0), area);
  c_.cmdOpen->setObjectName("cmdOpen");
  c_.cmdSave = new CommandButton("Sa&ve", QColor(0xFFE0C0), area);
  c_.cmdSave->setObjectName("cmdSave");
  tabOrder.push_back(c_.cmdOpen);
  tabOrder.push_back(c_.cmdSave);
  natal->addLayout(Row({c_.cmdOpen, c_.cmdSave}));
  c_.lblNatalDate = label("lblNatalDate", "Natal date: ");
  c_.txtNatalDate = input("txtNatalDate", "txtNatalDate", 0, 10);
  c_.lblNatalDate->setBuddy(c_.txtNatalDate);
  c_.Label6 = label("Label6", "Natal time (GMT): ");
  c_.txtNatalTime = input("txtNatalTime", "txtNatalTime", 5, 5);
  c_.Label6->setBuddy(c_.txtNatalTime);
  auto* natalBoxes = new QGridLayout;
  natalBoxes->setContentsMargins(0, 0, 0, 0);
  natalBoxes->setHorizontalSpacing(4);
  natalBoxes->setVerticalSpacing(3);
  natalBoxes->addWidget(c_.lblNatalDate, 0, 0);
  natalBoxes->addWidget(c_.txtNatalDate, 0, 1, Qt::AlignLeft);
  natalBoxes->addWidget(c_.Label6, 1, 0);
  natalBoxes->addWidget(c_.txtNatalTime, 1, 1, Qt::AlignLeft);
  natalBoxes->setColumnStretch(2, 1);
  natal->addLayout(natalBoxes);
  natal->addStretch(1);

  QVBoxLayout* options = Column(0);
  c_.optNatal_Transit_Progressed[1] = new QRadioButton("Transit to transit planets", area);
  c_.optNatal_Transit_Progressed[1]->setObjectName("optNatal_Transit_Progressed_1");
  c_.optNatal_Transit_Progressed[0] = new QRadioButton("Transit to natal planets", area);
  c_.optNatal_Transit_Progressed[0]->setObjectName("optNatal_Transit_Progressed_0");
  for (int i : {1, 0}) {
    QRadioButton* o = c_.optNatal_Transit_Progressed[static_cast<size_t>(i)];
    o->setAutoExclusive(false);  // both may be clear
    options->addWidget(o);
    tabOrder.push_back(o);
  }
  c_.Label5 = new WrappedLabel("Aspect code to use with custom aspect", 22, area);
  c_.Label5->setObjectName("Label5");
  c_.txtAspectCode = input("txtAspectCode", "txtAspectCode", 0, 4);
  c_.Label5->setBuddy(c_.txtAspectCode);
  MakeBlue(c_.txtAspectCode);
  {
    auto* code = new QHBoxLayout;
    code->setContentsMargins(0, 2, 0, 2);
    code->setSpacing(4);
    code->addWidget(c_.Label5, 1);
    code->addWidget(c_.txtAspectCode, 0, Qt::AlignVCenter);
    options->addLayout(code);
  }
  c_.chk_1_tr_to_other_tr_planets = check("chk_1_tr_to_other_tr_planets",
                                          "Uncheck me if doing more than one t. planet to multiple t. planets", false);
  c_.chk_1_tr_to_other_tr_planets->setWordWrap(true, 26);
  c_.chkIgnoreDups = check("chkIgnoreDups", "Ignore duplicates", false);
  c_.chkUseSiderealZodiac = check("chkUseSiderealZodiac", "Use sidereal zodiac", false);
  c_.chkDoTransitTONatalToo = check("chkDoTransitTONatalToo", "Do transit to natal too", false);
  c_.chkUseLatitudes = check("chkUseLatitudes", "Use latitudes", false);
  c_.chkUse_ddmmyyyy_formatting = check("chkUse_ddmmyyyy_formatting", "Use dd/mm/yyyy date formatting", true);
  c_.chkUse_yyyymmdd_formatting = check("chkUse_yyyymmdd_formatting", "Use yyyy-mm-dd date formatting", true);
  for (QWidget* w : std::initializer_list<QWidget*>{c_.chk_1_tr_to_other_tr_planets, c_.chkIgnoreDups,
                                                    c_.chkUseSiderealZodiac, c_.chkDoTransitTONatalToo,
                                                    c_.chkUseLatitudes, c_.chkUse_ddmmyyyy_formatting,
                                                    c_.chkUse_yyyymmdd_formatting})
    options->addWidget(w);
  options->addStretch(1);

  QVBoxLayout* fourth = Column(2);
  for (size_t i = 0; i < std::size(kFourthColumn); ++i) {
    if (i == 4) {
      c_.chkEclipse = check("chkEclipse", "Check for eclipse", false);
      fourth->addWidget(c_.chkEclipse);
      fourth->addSpacing(6);
    }
    fourth->addWidget(button(kFourthColumn[i]));
  }
  fourth->addStretch(1);

  // The aspect slots: check box and orb box; the custom angle above slot 15.
  auto* aspects = new QGridLayout;
  aspects->setContentsMargins(0, 0, 0, 0);
  aspects->setHorizontalSpacing(3);
  aspects->setVerticalSpacing(0);
  c_.lblAspects = label("lblAspects", "Aspects");
  c_.Label7 = label("Label7", "Orb");
  std::vector<std::vector<QWidget*>> slotRows = {{c_.lblAspects, c_.Label7}};
  for (int k = 0; k < kAspectCount; ++k) {
    if (k == kCustomSlot) {
      c_.txtUserDefinedAngle = input("txtUserDefinedAngle", "txtUserDefinedAngle", 0, 5);
      MakeBlue(c_.txtUserDefinedAngle);
      slotRows.push_back({c_.txtUserDefinedAngle});
    }
    const std::string name = "chkAspects_" + std::to_string(k);
    c_.chkAspects[static_cast<size_t>(k)] = check(name.c_str(), QString(), true);
    const std::string orb = "txtAspOrb_" + std::to_string(k);
    c_.txtAspOrb[static_cast<size_t>(k)] = input(orb.c_str(), "txtAspOrb", 1, 1);
    slotRows.push_back({c_.chkAspects[static_cast<size_t>(k)], c_.txtAspOrb[static_cast<size_t>(k)]});
  }
  c_.txtAspOrb[18] = input("txtAspOrb_18", "txtAspOrb", 1, 1);
  c_.txtAspOrb[18]->hide();
  tabOrder.pop_back();  // hidden: never takes the focus
  for (InputBox* orb : c_.txtAspOrb) MakeBlue(orb);

  // The body sets with their "Helio" boxes.
  auto bodySet = [&](const char* labelName, const char* caption, const char* helioName, ValueCheckBox*& helio,
                     QLabel*& setLabel, std::array<ValueCheckBox*, kBodyCount>& boxes, const char* prefix,
                     QGridLayout*& grid) {
    auto* set = Column(0);
    setLabel = label(labelName, caption);
    helio = check(helioName, "Helio", false);
    set->addLayout(Row({setLabel, helio}, 6));
    grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(0);
    for (int i = 0; i < kBodyCount; ++i) {
      const std::string name = prefix + std::to_string(i);
      boxes[static_cast<size_t>(i)] = check(name.c_str(), QString(), true);
    }
    set->addLayout(grid);
    set->addStretch(1);
    return set;
  };
  QGridLayout *p1Grid = nullptr, *p2Grid = nullptr;
  QVBoxLayout* p1 = bodySet("lblP1Planets", "P1 Planets", "chkP1Planets_G_or_H", c_.chkP1Planets_G_or_H,
                            c_.lblP1Planets, c_.chkP1Planets, "chkP1Planets_", p1Grid);
  QVBoxLayout* p2 = bodySet("lblP2Planets", "P2 Planets", "chkP2Planets_G_or_H", c_.chkP2Planets_G_or_H,
                            c_.lblP2Planets, c_.chkP2Planets, "chkP2Planets_", p2Grid);

  // The whole: the left column, the middle, the slots and the sets.
  auto* grid = new QGridLayout(area);
  grid->setContentsMargins(6, 4, 6, 4);
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(5);
  auto* range = new QGridLayout;
  range->setContentsMargins(0, 0, 0, 0);
  range->setHorizontalSpacing(4);
  range->setVerticalSpacing(3);
  range->addWidget(c_.Label1, 0, 0);
  range->addWidget(c_.txtStartdate, 0, 1);
  range->addWidget(c_.Label4, 0, 2);
  range->addWidget(c_.Label2, 1, 0);
  range->addWidget(c_.txtEndDate, 1, 1);
  range->addWidget(c_.txtTZ, 1, 2);
  range->setColumnStretch(2, 1);
  grid->addLayout(range, 0, 0);
  grid->addWidget(c_.txtResults[0], 1, 0);
  auto* degree = Column(3);
  degree->addLayout(Row({c_.Label3, c_.txtZodiacDegree, c_.chkWriteToFile}));
  degree->addWidget(degreeButton);
  degree->addStretch(1);
  grid->addLayout(degree, 2, 0);
  grid->addWidget(c_.txtResults[1], 0, 1, 2, 1);
  auto* commands = new QGridLayout;
  commands->setContentsMargins(0, 0, 0, 0);
  commands->setHorizontalSpacing(8);
  commands->setVerticalSpacing(6);
  auto* sets = new QHBoxLayout;
  sets->setContentsMargins(0, 0, 0, 0);
  sets->setSpacing(10);
  sets->addLayout(p1);
  sets->addLayout(p2);
  grid->setRowStretch(1, 1);
  grid->setColumnStretch(1, 1);

  area->setBodySets({c_.chkP1Planets.begin(), c_.chkP1Planets.end()},
                    {c_.chkP2Planets.begin(), c_.chkP2Planets.end()}, p1Grid, p2Grid);
  area->setAspectSlots(slotRows, aspects);
  area->setCommandColumns({first, natal, options, fourth}, commands);
  area->setMainGrid(grid, aspects, sets, commands);
  area->setFontRoles(bold, fixedPitch);
  area->arrange(Arrangements().front());

  // Tab in reading order: the order the controls were made in.
  for (size_t i = 1; i < tabOrder.size(); ++i) QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);

  scroll->setWidget(area);
  setCentralWidget(scroll);
}

}  // namespace quenfar::gui
