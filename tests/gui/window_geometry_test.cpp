// The main window's geometry on screens of two sizes (an offscreen platform
// with a 1280 x 800 screen and a 1600 x 1000 one beside it): on the small
// screen the whole window is on the screen and the layout scrolls inside
// it; a larger or maximised window gives its extra space to the two results
// boxes, and the other controls keep their places relative to each other;
// back at the layout's size every control stands exactly where it did.
#include <QScrollArea>
#include <QScrollBar>

#include <map>

#include "gui_test_support.h"

using namespace quenfar;
using namespace quenfar::gui;
using namespace quenfar::gui::testing;

namespace {

// Where every control of the client area stands, by name.
std::map<QString, QRect> Places(const QWidget* area) {
  std::map<QString, QRect> places;
  for (const QWidget* w : area->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) places[w->objectName()] = w->geometry();
  return places;
}

QWidget* ClientArea(const QuenfarWindow& window) { return window.findChild<QWidget*>("clientArea"); }
QScrollArea* Scroll(const QuenfarWindow& window) { return window.findChild<QScrollArea*>("clientScrollArea"); }

// The window shown at the given size, its layout done.
void ResizeTo(QuenfarWindow& window, QSize size) {
  window.resize(size);
  QCoreApplication::processEvents();
  QTRY_COMPARE(window.size(), size);
}

}  // namespace

class WindowGeometryTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    PrepareApplication();
    QCOMPARE(QGuiApplication::screens().size(), qsizetype(2));
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1280, 800));
  }

  void onASmallScreenTheWholeWindowIsOnTheScreenAndTheLayoutScrolls() {
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    QuenfarWindow& w = s.window;
    const QRect screen = w.screen()->availableGeometry();
    QCOMPARE(screen, QRect(0, 0, 1280, 800));
    QVERIFY2(screen.contains(w.frameGeometry()), qPrintable(QString("frame %1,%2 %3x%4")
                                                                  .arg(w.frameGeometry().x())
                                                                  .arg(w.frameGeometry().y())
                                                                  .arg(w.frameGeometry().width())
                                                                  .arg(w.frameGeometry().height())));
    QCOMPARE(w.frameGeometry().left(), screen.left());
    QVERIFY(w.defaultSize().height() > screen.height());  // 803 pixels of layout and a menu bar
    // The layout keeps its size and places; the window shows part of it and scrolls.
    QWidget* area = ClientArea(w);
    QVERIFY(area);
    QCOMPARE(area->size(), TwipsRect(0, 0, 18225, 12045).size());
    QCOMPARE(w.controls().txtResults[1]->geometry(), TwipsRect(4035, 60, 9660, 5970));
    QCOMPARE(w.controls().chkP2Planets[38]->pos(), TwipsRect(16620, 11700, 0, 0).topLeft());
    QScrollArea* scroll = Scroll(w);
    QVERIFY(scroll);
    QVERIFY(scroll->verticalScrollBar()->isVisible());
    QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
    // With room for the scroll bar the layout's whole width is shown.
    QVERIFY(!scroll->horizontalScrollBar()->isVisible());
    QCOMPARE(scroll->viewport()->width(), area->width());
    // The last body box can be scrolled to.
    QWidget* last = w.controls().chkP2Planets[38];
    scroll->ensureWidgetVisible(last);
    const QRect shown(last->mapTo(scroll->viewport(), QPoint(0, 0)), last->size());
    QVERIFY(scroll->viewport()->rect().contains(shown));
  }

  void theResultsBoxesTakeTheSpaceOfALargerWindow() {
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    QuenfarWindow& w = s.window;
    QWidget* area = ClientArea(w);
    ResizeTo(w, w.defaultSize());
    const std::map<QString, QRect> before = Places(area);
    QCOMPARE(before.at("txtResults_0"), TwipsRect(90, 705, 3900, 6225));
    QCOMPARE(before.at("txtResults_1"), TwipsRect(4035, 60, 9660, 5970));

    const int dx = 300, dy = 170;
    ResizeTo(w, w.defaultSize() + QSize(dx, dy));
    QCOMPARE(area->size(), TwipsRect(0, 0, 18225, 12045).size() + QSize(dx, dy));
    const std::map<QString, QRect> after = Places(area);
    QCOMPARE(after.size(), before.size());
    QCOMPARE(after.at("txtResults_1"), before.at("txtResults_1").adjusted(0, 0, dx, dy));
    QCOMPARE(after.at("txtResults_0"), before.at("txtResults_0").adjusted(0, 0, 0, dy));
    // Every other control keeps its size; its group moves as one.
    struct Moved {
      const char* name;
      int dx, dy;
    } const moved[] = {
        {"txtStartdate", 0, 0},       {"Label4", 0, 0},         {"txtTZ", 0, 0},  // above the narrow box
        {"Label3", 0, dy},            {"txtZodiacDegree", 0, dy}, {"cmdCalculate_T_to_Point", 0, dy},
        {"cmdAspectarian", 0, dy},    {"cmd_buttons_1_and_4", 0, dy}, {"chkUse_yyyymmdd_formatting", 0, dy},
        {"txtNatalTime", 0, dy},      {"cmdCalcStations", 0, dy},     {"chkEclipse", 0, dy},
        {"lblAspects", dx, 0},        {"chkAspects_17", dx, 0},       {"txtUserDefinedAngle", dx, 0},
        {"chkP1Planets_0", dx, 0},    {"chkP2Planets_38", dx, 0},     {"chkP2Planets_G_or_H", dx, 0},
    };
    for (const Moved& m : moved) QCOMPARE(after.at(m.name), before.at(m.name).translated(m.dx, m.dy));
    for (const auto& [name, place] : after) {
      if (name.startsWith("txtResults_")) continue;
      QCOMPARE(place.size(), before.at(name).size());
      QVERIFY2(area->rect().contains(place) || name == "txtAspOrb_18", qPrintable(name));
    }
    // Nothing overlaps a results box that did not overlap it before.
    for (const QString& box : {QString("txtResults_0"), QString("txtResults_1")})
      for (const auto& [name, place] : after)
        if (name != box) QCOMPARE(place.intersects(after.at(box)), before.at(name).intersects(before.at(box)));

    // Back at the layout's size, every control stands exactly where it stood.
    ResizeTo(w, w.defaultSize());
    QCOMPARE(Places(area), before);
    QVERIFY(!Scroll(w)->verticalScrollBar()->isVisible());
    QVERIFY(!Scroll(w)->horizontalScrollBar()->isVisible());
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
    // At the left edge of its screen, centred vertically, at the layout's size.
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
    QVERIFY(!Scroll(w)->verticalScrollBar()->isVisible());
  }
};

// The two screens of the offscreen platform, given before the application
// starts (QT_QPA_PLATFORM=offscreen alone gives one 800 x 600 screen). The
// platform lists its screens in the order of their names, the first as the
// primary screen: the small one.
int main(int argc, char** argv) {
  QTemporaryDir configFolder;
  const QString config = configFolder.path() + "/screens.json";
  WriteBytes(config,
             R"({"screens": [
                  {"name": "a-small", "x": 0, "y": 0, "width": 1280, "height": 800, "logicalDpi": 96, "dpr": 1},
                  {"name": "b-large", "x": 1280, "y": 0, "width": 1600, "height": 1000, "logicalDpi": 96, "dpr": 1}
                ]})");
  qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
  QApplication app(argc, argv);
  WindowGeometryTest test;
  QTEST_SET_MAIN_SOURCE_PATH
  return QTest::qExec(&test, argc, argv);
}

#include "window_geometry_test.moc"
