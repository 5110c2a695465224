// The main window on screens of three kinds (an offscreen platform with a
// 1280 x 800 screen, a 1600 x 1000 one, and a 1280 x 800 one at a scale
// factor of 1.5, which leaves 853 x 533 to lay out): on each the whole
// window is on the screen and every control shows whole, without
// scrolling, its caption uncut in the font in use, none over another; a
// larger or maximised window gives its extra space to the two results
// boxes. Tab goes through the inputs and buttons in reading order.
// The suite also runs with only DejaVu Sans and with only Liberation Sans
// installed (ctest: window_geometry_test_dejavu, _liberation).
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyleOptionButton>
#include <QScrollBar>
#include <QMenuBar>
#include <QStatusBar>

#include <map>

#include "gui/client_area.h"
#include "gui_test_support.h"

using namespace quenfar;
using namespace quenfar::gui;
using namespace quenfar::gui::testing;

namespace {

QWidget* ClientAreaOf(const QuenfarWindow& window) { return window.findChild<QWidget*>("clientArea"); }
QScrollArea* Scroll(const QuenfarWindow& window) { return window.findChild<QScrollArea*>("clientScrollArea"); }

// The controls of the client area that show.
std::vector<QWidget*> ShownControls(const QuenfarWindow& window) {
  std::vector<QWidget*> shown;
  for (QWidget* w : ClientAreaOf(window)->findChildren<QWidget*>())
    if (w->isVisibleTo(ClientAreaOf(window)) && !w->objectName().isEmpty() && !w->inherits("QScrollBar") &&
        w->parentWidget() == ClientAreaOf(window))
      shown.push_back(w);
  return shown;
}

// Where a control stands in the scroll area's viewport.
QRect InViewport(const QuenfarWindow& window, const QWidget* w) {
  return QRect(w->mapTo(Scroll(window)->viewport(), QPoint(0, 0)), w->size());
}

// Why a control's caption or text would not show whole in its place, or
// an empty text: it is narrower or lower than its least size in the font
// in use (for a caption that breaks into lines, lower than its lines at
// its width).
QString Cut(const QWidget* w) {
  const QSize least = w->minimumSizeHint();
  if (w->width() < least.width() || w->height() < least.height())
    return QString("%1 is %2 x %3, its caption needs %4 x %5")
        .arg(w->objectName())
        .arg(w->width())
        .arg(w->height())
        .arg(least.width())
        .arg(least.height());
  if (w->hasHeightForWidth() && w->height() < w->heightForWidth(w->width()))
    return QString("%1 is %2 high, its caption needs %3").arg(w->objectName()).arg(w->height()).arg(w->heightForWidth(w->width()));
  return QString();
}

// Why a control's caption would not show whole in the room its place
// leaves for it, measured in its font (the oracle of the font, not the
// control's own size hint), or an empty text.
QString CaptionCut(const QWidget* w) {
  QString text;
  QRect room;
  int flags = Qt::TextShowMnemonic;
  QStyleOptionButton option;
  option.initFrom(w);
  if (const auto* label = qobject_cast<const QLabel*>(w)) {
    text = label->text();
    room = label->contentsRect();
    if (label->wordWrap()) flags |= Qt::TextWordWrap;
  } else if (const auto* button = qobject_cast<const CommandButton*>(w)) {
    text = button->text();
    room = button->rect().adjusted(3, 3, -3, -3);
    flags |= Qt::TextWordWrap;
  } else if (const auto* box = qobject_cast<const QCheckBox*>(w)) {
    text = box->text();
    room = w->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, w);
    if (const auto* value = qobject_cast<const ValueCheckBox*>(w); value && value->height() > 2 * w->fontMetrics().height())
      flags |= Qt::TextWordWrap;
  } else if (const auto* radio = qobject_cast<const QRadioButton*>(w)) {
    text = radio->text();
    room = w->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, w);
  } else {
    return QString();
  }
  if (text.isEmpty()) return QString();
  const QRect needed = w->fontMetrics().boundingRect(QRect(room.topLeft(), QSize(room.width(), 100000)), flags, text);
  if (needed.width() <= room.width() && needed.height() <= room.height()) return QString();
  return QString("%1: \"%2\" needs %3 x %4, has %5 x %6")
      .arg(w->objectName(), text)
      .arg(needed.width())
      .arg(needed.height())
      .arg(room.width())
      .arg(room.height());
}

// The window shown at the given size, its layout done.
void ResizeTo(QuenfarWindow& window, QSize size) {
  window.resize(size);
  QCoreApplication::processEvents();
  QTRY_COMPARE(window.size(), size);
}

// Every control whole on the screen: inside the viewport, which does not
// scroll, its caption uncut, none over another.
void ExpectEveryControlShown(QuenfarWindow& w) {
  QCoreApplication::processEvents();
  QScrollArea* scroll = Scroll(w);
  QVERIFY(scroll);
  QVERIFY(!scroll->verticalScrollBar()->isVisible());
  QVERIFY(!scroll->horizontalScrollBar()->isVisible());
  const std::vector<QWidget*> shown = ShownControls(w);
  QVERIFY(shown.size() > 160);  // all but the hidden orb box
  for (const QWidget* c : shown) {
    QVERIFY2(scroll->viewport()->rect().contains(InViewport(w, c)), qPrintable(c->objectName()));
    const QString cut = Cut(c);
    QVERIFY2(cut.isEmpty(), qPrintable(cut));
    const QString caption = CaptionCut(c);
    QVERIFY2(caption.isEmpty(), qPrintable(caption));
  }
  for (size_t i = 0; i < shown.size(); ++i)
    for (size_t j = i + 1; j < shown.size(); ++j)
      QVERIFY2(!shown[i]->geometry().intersects(shown[j]->geometry()),
               qPrintable(shown[i]->objectName() + " and " + shown[j]->objectName()));
}

}  // namespace

class WindowGeometryTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    PrepareApplication();
    QCOMPARE(QGuiApplication::screens().size(), qsizetype(3));
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1280, 800));
  }

  // 1280 x 800, and the same screen at a scale factor of 1.5: the window
  // takes the screen's room and arranges its controls to fit it.
  void onASmallScreenEveryControlShowsWhole_data() {
    QTest::addColumn<int>("screen");
    QTest::newRow("1280 x 800") << 0;
    QTest::newRow("1280 x 800 at 1.5") << 2;
  }
  void onASmallScreenEveryControlShowsWhole() {
    QFETCH(int, screen);
    ProgramFolder folder;
    FakeDialogs dialogs;
    QuenfarWindow w(dialogs);
    QScreen* on = QGuiApplication::screens().at(screen);
    w.setScreen(on);
    QVERIFY(w.start(folder.str()));
    QCOMPARE(w.screen(), on);
    const QRect area = on->availableGeometry();
    QVERIFY2(area.contains(w.frameGeometry()), qPrintable(QString("frame %1,%2 %3x%4 on %5x%6")
                                                              .arg(w.frameGeometry().x())
                                                              .arg(w.frameGeometry().y())
                                                              .arg(w.frameGeometry().width())
                                                              .arg(w.frameGeometry().height())
                                                              .arg(area.width())
                                                              .arg(area.height())));
    QCOMPARE(w.frameGeometry().left(), area.left());
    ExpectEveryControlShown(w);
    // The compact arrangements serve the small screens only: the font keeps
    // its size where 1280 x 800 has room for it.
    const auto* client = w.findChild<ClientArea*>("clientArea");
    if (screen == 0) QCOMPARE(client->arrangement().fontScale, 1.0);
    QVERIFY(client->font().pointSizeF() >= FormPoints(0.0));
  }

  void theResultsBoxesTakeTheSpaceOfALargerWindow() {
    ProgramFolder folder;
    FakeDialogs dialogs;
    QuenfarWindow w(dialogs);
    w.setScreen(QGuiApplication::screens().at(1));
    QVERIFY(w.start(folder.str()));
    QWidget* area = ClientAreaOf(w);
    ResizeTo(w, w.defaultSize());
    ExpectEveryControlShown(w);
    std::map<QString, QRect> before;
    for (QWidget* c : ShownControls(w)) before[c->objectName()] = c->geometry();

    const int dx = 300, dy = 170;
    ResizeTo(w, w.defaultSize() + QSize(dx, dy));
    const WindowControls& c = w.controls();
    QCOMPARE(c.txtResults[1]->size(), before.at("txtResults_1").size() + QSize(dx, dy));
    QCOMPARE(c.txtResults[0]->size(), before.at("txtResults_0").size() + QSize(0, dy));
    // Every other control keeps its size.
    for (QWidget* control : ShownControls(w)) {
      if (control->objectName().startsWith("txtResults_")) continue;
      QCOMPARE(control->size(), before.at(control->objectName()).size());
      QVERIFY2(area->rect().contains(control->geometry()), qPrintable(control->objectName()));
    }
    ExpectEveryControlShown(w);
  }

  void aMaximisedWindowOnALargeScreenHasLargerResultsBoxes() {
    ProgramFolder folder;
    FakeDialogs dialogs;
    QuenfarWindow w(dialogs);
    QScreen* large = QGuiApplication::screens().at(1);
    QCOMPARE(large->geometry(), QRect(1280, 0, 1600, 1000));
    w.setScreen(large);
    QVERIFY(w.start(folder.str()));
    QCOMPARE(w.screen(), large);
    // At the left edge of its screen, centred vertically, at the form's size.
    QCOMPARE(w.size(), w.defaultSize());
    QCOMPARE(w.frameGeometry().left(), large->geometry().left());
    QCOMPARE(w.frameGeometry().top(), (large->geometry().height() - w.frameGeometry().height()) / 2);
    const QSize box0 = w.controls().txtResults[0]->size(), box1 = w.controls().txtResults[1]->size();
    w.showMaximized();
    QTRY_VERIFY(w.isMaximized());
    QTRY_VERIFY(w.width() > w.defaultSize().width() && w.height() > w.defaultSize().height());
    QTRY_VERIFY(w.controls().txtResults[1]->width() > box1.width());
    QVERIFY(w.controls().txtResults[1]->height() > box1.height());
    QVERIFY(w.controls().txtResults[0]->height() > box0.height());
    QCOMPARE(w.controls().txtResults[0]->width(), box0.width());
    ExpectEveryControlShown(w);
  }

  // Tab goes down the left column, into the large results box, through the
  // command columns and the options under it from left to right, then the
  // aspect slots (each with its orb), the P1 set and the P2 set.
  void tabMovesThroughTheControlsInReadingOrder() {
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    const WindowControls& c = s.window.controls();
    std::vector<QWidget*> expected = {c.txtStartdate, c.txtEndDate, c.txtTZ, c.txtResults[0], c.txtZodiacDegree,
                                      c.chkWriteToFile};
    const auto button = [&](const char* name) { return s.window.findChild<QWidget*>(name); };
    expected.push_back(button("cmdCalculate_T_to_Point"));
    expected.push_back(c.txtResults[1]);
    for (const char* name : {"cmdAspectarian", "cmdLongitudeIngresses", "cmdChangeDirection", "cmdAspectarian_Declination",
                             "cmdDecl_Zero_Cross", "cmdMaxDecl", "cmdDecl_30", "cmd_buttons_1_and_4",
                             "cmdAspectarian_start_and_end"})
      expected.push_back(button(name));
    for (QWidget* w : std::initializer_list<QWidget*>{
             c.cmdOpen, c.cmdSave, c.txtNatalDate, c.txtNatalTime, c.optNatal_Transit_Progressed[1],
             c.optNatal_Transit_Progressed[0], c.txtAspectCode, c.chk_1_tr_to_other_tr_planets, c.chkIgnoreDups,
             c.chkUseSiderealZodiac, c.chkDoTransitTONatalToo, c.chkUseLatitudes, c.chkUse_ddmmyyyy_formatting,
             c.chkUse_yyyymmdd_formatting})
      expected.push_back(w);
    for (const char* name : {"cmdCalcAspects_ZV", "cmdCalcDeclinations_ZV", "cmdCalcIngresses_ZV", "cmdCalcStations_ZV"})
      expected.push_back(button(name));
    expected.push_back(c.chkEclipse);
    expected.push_back(button("cmdCalcAspects_QK"));
    expected.push_back(button("cmdCalcStations"));
    for (int k = 0; k < kAspectCount; ++k) {
      if (k == kCustomSlot) expected.push_back(c.txtUserDefinedAngle);
      expected.push_back(c.chkAspects[static_cast<size_t>(k)]);
      expected.push_back(c.txtAspOrb[static_cast<size_t>(k)]);
    }
    expected.push_back(c.chkP1Planets_G_or_H);
    for (QWidget* w : c.chkP1Planets) expected.push_back(w);
    expected.push_back(c.chkP2Planets_G_or_H);
    for (QWidget* w : c.chkP2Planets) expected.push_back(w);

    // The chain the Tab key follows, from the start date round to it again.
    std::vector<QWidget*> chain;
    QWidget* w = c.txtStartdate;
    do {
      if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() && ClientAreaOf(s.window)->isAncestorOf(w))
        chain.push_back(w);
      w = w->nextInFocusChain();
    } while (w != c.txtStartdate && chain.size() < 1000);
    QCOMPARE(chain.size(), expected.size());
    for (size_t i = 0; i < chain.size(); ++i)
      QVERIFY2(chain[i] == expected[i], qPrintable(QString("place %1: %2, not %3").arg(i).arg(chain[i]->objectName(),
                                                                                        expected[i]->objectName())));
  }

  // The control Tab takes the focus to shows it: a command button, a check
  // box and the natal data's button look different with the focus.
  void theFocusShows() {
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    s.window.activateWindow();
    if (!QTest::qWaitForWindowActive(&s.window)) QSKIP("This platform does not activate windows.");
    const WindowControls& c = s.window.controls();
    const struct {
      QWidget *before, *control;
    } steps[] = {{c.chkWriteToFile, s.window.findChild<QWidget*>("cmdCalculate_T_to_Point")},
                 {c.chk_1_tr_to_other_tr_planets, c.chkIgnoreDups},
                 {s.window.findChild<QWidget*>("cmdAspectarian_start_and_end"), c.cmdOpen}};
    for (const auto& step : steps) {
      QVERIFY(step.before && step.control);
      step.before->setFocus();
      QTRY_VERIFY(step.before->hasFocus());
      const QImage without = step.control->grab().toImage();
      QTest::keyClick(step.before, Qt::Key_Tab);
      QTRY_VERIFY2(step.control->hasFocus(), qPrintable(step.control->objectName()));
      QVERIFY2(step.control->grab().toImage() != without, qPrintable(step.control->objectName()));
    }
  }
};

// The screens of the offscreen platform, given before the application
// starts (QT_QPA_PLATFORM=offscreen alone gives one 800 x 600 screen). The
// platform lists its screens in the order of their names, the first as the
// primary screen: the small one; the third at a scale factor of 1.5.
int main(int argc, char** argv) {
  QTemporaryDir configFolder;
  const QString config = configFolder.path() + "/screens.json";
  WriteBytes(config,
             R"({"screens": [
                  {"name": "a-small", "x": 0, "y": 0, "width": 1280, "height": 800, "logicalDpi": 96, "dpr": 1},
                  {"name": "b-large", "x": 1280, "y": 0, "width": 1600, "height": 1000, "logicalDpi": 96, "dpr": 1},
                  {"name": "c-scaled", "x": 2880, "y": 0, "width": 1280, "height": 800, "logicalDpi": 96, "dpr": 1}
                ]})");
  qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
  qputenv("QT_SCREEN_SCALE_FACTORS", "a-small=1;b-large=1;c-scaled=1.5");
  QApplication app(argc, argv);
  WindowGeometryTest test;
  QTEST_SET_MAIN_SOURCE_PATH
  return QTest::qExec(&test, argc, argv);
}

#include "window_geometry_test.moc"
