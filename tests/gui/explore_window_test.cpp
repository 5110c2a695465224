// The Explore window over the last command's results: its menu entry, the
// table that sorts, filters, copies and exports, the graph whose marks sit at
// their events' moments and select their rows, zoom and pan, the kinds of
// graph, and the graph saved as PNG and as well-formed SVG.
#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QComboBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QLabel>
#include <QWheelEvent>
#include <QScreen>
#include <QSpinBox>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTableView>
#include <QToolTip>
#include <QXmlStreamReader>

#include <cmath>
#include <set>

#include "astro/time_conversions.h"
#include "gui/chart_view.h"
#include "gui/explore_table.h"
#include "gui/explore_window.h"
#include "gui/study_panel.h"
#include "gui_test_support.h"
#include "output/chart/explored_events.h"
#include "output/event_views.h"
#include "plot/chart_files.h"
#include "plot/chart_painter.h"
#include "plot/study_painter.h"
#include "research/event_groups.h"
#include "research/series_file.h"
#include "research/study_graph.h"

using namespace quenfar;
using namespace quenfar::gui;
using namespace quenfar::gui::testing;

namespace {

constexpr double kSecond = 1.0 / 86400.0;

// "yyyy-mm-dd hh:mm:ss" or ISO 8601 with "Z" as a Julian day (UT).
double ParseUtc(const QString& text) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  const QByteArray bytes = text.toLatin1();
  if (std::sscanf(bytes.constData(), "%d-%d-%d%*c%d:%d:%d", &y, &mo, &d, &h, &mi, &s) != 6) return 0;
  return GetJulianDay(static_cast<int16_t>(mo), static_cast<int16_t>(d), static_cast<int16_t>(y)) +
         (h + mi / 60.0 + s / 3600.0) / 24.0;
}

// The window's state set for a search over 2005 and the command run.
void RunSearch(StartedWindow& s, const char* command, std::initializer_list<int> p1, std::initializer_list<int> p2 = {},
               const char* end = "12/31/2005") {
  s.window.controlsToState();
  Quenfar& q = s.window.state();
  q.txtStartdate = "01/01/2005";
  q.txtEndDate = end;
  q.txtTZ = "8";
  q.chkP1Planets.fill(0);
  q.chkP2Planets.fill(0);
  for (int b : p1) q.chkP1Planets[static_cast<size_t>(b)] = 1;
  for (int b : p2) q.chkP2Planets[static_cast<size_t>(b)] = 1;
  q.chkAspects[kParallelSlot] = q.chkAspects[kContraParallelSlot] = 1;
  s.window.stateToControls();
  RunAndWait(s.window, FindCommand(command));
}

// Opens the Explore window and waits for its first graph.
ExploreWindow* OpenExplore(StartedWindow& s) {
  s.window.controls().mnuExplore->trigger();
  ExploreWindow* e = s.window.exploreWindow();
  if (!e) return nullptr;
  QSignalSpy ready(e, &ExploreWindow::chartReady);
  while (e->drawing())
    if (!ready.wait(60000)) break;
  return e;
}

// The events of the last run the window shows (its event table's rows).
size_t LastRunEvents(QuenfarWindow& window) {
  const auto& result = window.lastResult();
  return !result || result->runs.empty() ? 0 : result->runs.back().byTime.size();
}

void WaitForGraph(ExploreWindow* e) {
  QSignalSpy ready(e, &ExploreWindow::chartReady);
  while (e->drawing())
    if (!ready.wait(60000)) break;
}

QString Cell(QTableView* table, int row, int column) { return table->model()->index(row, column).data().toString(); }

Event EventOfRow(ExploreWindow* e, int proxyRow) {
  const int source = e->filter()->mapToSource(e->filter()->index(proxyRow, 0)).row();
  return EventAt(*e->model()->result(), e->model()->events()[static_cast<size_t>(source)]);
}

}  // namespace

class ExploreWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { PrepareApplication(); }

  // The study tab: a series chosen, the study run on a worker thread with
  // the options of its boxes, its table sorted by q, the graph of the
  // strongest group and of any row's group, the table and the graph saved;
  // a series that cannot be read is named with its line, and new results
  // clear the study.
  void studyOfTheEventsAgainstASeries() {
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    s.window.controlsToState();
    Quenfar& q = s.window.state();
    q.txtStartdate = "01/01/1950";
    q.txtEndDate = "12/31/1999";
    q.txtTZ = "0";
    s.window.stateToControls();
    RunAndWait(s.window, FindCommand("lunations"));
    ExploreWindow* e = OpenExplore(s);
    QVERIFY(e);
    StudyPanel* panel = e->studyPanel();
    QVERIFY(panel);

    // A monthly series of 1948..2001 with ISO dates.
    QTemporaryDir dir;
    const QString seriesPath = dir.path() + "/monthly.csv";
    {
      QFile f(seriesPath);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("Date,Value\n");
      for (int i = 0; i < 54 * 12; ++i)
        f.write(QString("%1-%2-01,%3\n")
                    .arg(1948 + i / 12)
                    .arg(i % 12 + 1, 2, 10, QChar('0'))
                    .arg(100.0 + 20.0 * std::sin(i * 0.37) + (i % 7), 0, 'f', 2)
                    .toLatin1());
    }
    s.dialogs.answers.push_back(seriesPath);
    panel->findChild<QPushButton*>("cmdChooseSeries")->click();
    auto* change = panel->findChild<QComboBox*>("cmbChange");
    change->setCurrentIndex(change->findText("difference"));
    panel->findChild<QLineEdit*>("txtHorizons")->setText("1,3");
    panel->findChild<QSpinBox*>("spnWindow")->setValue(6);
    auto* draws = panel->findChild<QSpinBox*>("spnDraws");
    QCOMPARE(draws->value(), kAutoDraws);  // enough for the table, unless told
    QCOMPARE(draws->text(), QString("auto"));
    draws->setValue(200);
    auto* null = panel->findChild<QComboBox*>("cmbNull");
    QCOMPARE(null->currentText(), QString("shift"));
    null->setCurrentIndex(null->findText("years"));
    panel->findChild<QLineEdit*>("txtSeed")->setText("77");
    QSignalSpy ready(panel, &StudyPanel::studyReady);
    panel->findChild<QPushButton*>("cmdRunStudy")->click();
    QVERIFY(panel->running());  // on the worker thread; the window goes on
    QVERIFY(ready.wait(60000));
    QVERIFY(!panel->running());
    const StudyResult* study = panel->study();
    QVERIFY(study && study->ok());

    // The series under the graph, on its time axis: a point at the start of
    // each bar's day (UT here), in a strip below the plot that keeps the
    // plot's time axis.
    const Chart* chart = e->chartView()->chart();
    QVERIFY(chart);
    QCOMPARE(chart->series.points.size(), size_t(54 * 12));
    QCOMPARE(chart->series.points.front().first, GetJulianDay(1, 1, 1948));
    QCOMPARE(chart->series.points.back().first, GetJulianDay(12, 1, 2001));
    QVERIFY(QString::fromStdString(chart->series.label).contains("monthly.csv"));
    {
      plot::PaintOptions o;
      o.font = e->font();
      const plot::ChartLayout with = plot::LayoutChart(*chart, QRectF(0, 0, 900, 600), o);
      Chart without = *chart;
      without.series = SeriesStrip{};
      const plot::ChartLayout alone = plot::LayoutChart(without, QRectF(0, 0, 900, 600), o);
      QVERIFY(alone.strip.isEmpty());
      QVERIFY(!with.strip.isEmpty());
      QVERIFY(with.strip.top() > with.plot.bottom());
      QCOMPARE(with.strip.left(), with.plot.left());
      QCOMPARE(with.strip.right(), with.plot.right());
      QCOMPARE(with.strip.bottom(), alone.plot.bottom());
      QCOMPARE(with.time.from, alone.time.from);
      QCOMPARE(with.time.to, alone.time.to);
      // Every value of the series in the view lies inside the strip.
      for (const auto& [jd, v] : chart->series.points) {
        if (jd < with.time.from || jd > with.time.to) continue;
        QVERIFY(with.stripValue.ToPixel(v) >= with.strip.top() && with.stripValue.ToPixel(v) <= with.strip.bottom());
      }
      // Drawn: the series' blue in the strip of an image of the graph.
      QImage image(900, 600, QImage::Format_ARGB32);
      image.fill(Qt::white);
      QPainter painter(&image);
      plot::PaintChart(painter, QRectF(0, 0, 900, 600), *chart, o);
      painter.end();
      int blue = 0;
      // (Above the events' ticks at the foot of the strip.)
      for (int y = static_cast<int>(with.strip.top()) + 1; y < static_cast<int>(with.strip.top() + 0.6 * with.strip.height()); ++y)
        for (int x = static_cast<int>(with.strip.left()) + 1; x < static_cast<int>(with.strip.right()); ++x) {
          const QColor c = image.pixelColor(x, y);
          blue += c.blue() > 150 && c.red() < 90 ? 1 : 0;
        }
      QVERIFY2(blue > 200, qPrintable(QString::number(blue)));
    }

    // The study is the one of these options on these events.
    SeriesFormat format;
    const SeriesRead read = ReadSeriesFile(seriesPath.toStdString(), format);
    QVERIFY(read.series);
    StudyOptions options;
    options.horizons = {1, 3};
    options.window = 6;
    options.draws = 200;
    options.seed = 77;
    options.change = ChangeKind::kDifference;
    options.null = NullKind::kYears;
    // The events studied are the runs the window shows, named and dated as it shows them.
    const Quenfar& ran = s.window.state();
    QVERIFY(e->model()->result());
    QVERIFY(s.window.lastResult());
    QCOMPARE(e->model()->result()->runs.size(), s.window.lastResult()->runs.size());
    const EventCaptions captions{ran.chkP1PlanetsCaption, ran.chkP2PlanetsCaption, ran.chkAspectsCaption};
    const StudyResult expected = StudyCommandEvents(s.window.lastResult()->runs, captions, ZoneOfText(ran.txtTZ), *read.series, options, false);
    QCOMPARE(StudyTableCsv(*study), StudyTableCsv(expected));
    QCOMPARE(study->groups.size(), size_t(4));  // the four phases

    // The table: a row per group and horizon, sorted by q.
    // Every heading has its tooltip; p and q stand within the first eight.
    QTableView* table = panel->table();
    QCOMPARE(table->model()->rowCount(), 8);
    int pColumn = -1, qColumn = -1;
    for (int c = 0; c < table->model()->columnCount(); ++c) {
      const QString heading = table->model()->headerData(c, Qt::Horizontal).toString();
      QVERIFY2(!table->model()->headerData(c, Qt::Horizontal, Qt::ToolTipRole).toString().isEmpty(), qPrintable(heading));
      if (heading == "p") pColumn = c;
      if (heading == "q") qColumn = c;
    }
    QVERIFY(pColumn >= 0 && pColumn < 8 && qColumn >= 0 && qColumn < 8);
    double lastQ = 0;
    for (int r = 0; r < 8; ++r) {
      const double qValue = Cell(table, r, qColumn).toDouble();
      QVERIFY(qValue >= lastQ);
      lastQ = qValue;
      QVERIFY(Cell(table, r, pColumn).toDouble() <= qValue + 1e-9);
    }
    // The graph shows the strongest group, then the group of a row chosen.
    QCOMPARE(panel->shownGroup(), StrongestGroup(*study));
    int other = -1;
    for (int r = 0; r < 8 && other < 0; ++r)
      if (Cell(table, r, 0).toStdString() != study->groups[static_cast<size_t>(panel->shownGroup())].name) other = r;
    QVERIFY(other >= 0);
    table->selectRow(other);
    QCOMPARE(study->groups[static_cast<size_t>(panel->shownGroup())].name, Cell(table, other, 0).toStdString());

    // Saved: the table as the shell writes it, the graph as a PNG image.
    s.dialogs.answers.push_back(dir.path() + "/study.csv");
    panel->findChild<QPushButton*>("cmdExportStudy")->click();
    const QByteArray csv = FileBytes(dir.path() + "/study.csv");
    QCOMPARE(csv, QByteArray::fromStdString(StudyTableCsv(*study)));
    const QByteArray settings = FileBytes(dir.path() + "/study.json");
    QVERIFY2(settings.contains("\"seed\": 77"), settings.constData());
    QVERIFY(settings.contains("\"null\": \"years\""));
    s.dialogs.answers.push_back(dir.path() + "/study.png");
    panel->findChild<QPushButton*>("cmdSaveStudyPng")->click();
    QVERIFY(!QImage(dir.path() + "/study.png").isNull());

    // A series that cannot be read: named with its line; no study shown.
    const QString bad = dir.path() + "/bad.csv";
    {
      QFile f(bad);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("Date,Value\n1990-01-01,5\n1990-02-01,abc\n");
    }
    s.dialogs.answers.push_back(bad);
    panel->findChild<QPushButton*>("cmdChooseSeries")->click();
    const size_t messages = s.dialogs.messages.size();
    panel->findChild<QPushButton*>("cmdRunStudy")->click();
    QVERIFY(ready.wait(60000));
    QCOMPARE(s.dialogs.messages.size(), messages + 1);
    QVERIFY2(s.dialogs.messages.back().text.contains("line 3"), qPrintable(s.dialogs.messages.back().text));
    QVERIFY(!panel->study());
    QCOMPARE(table->model()->rowCount(), 0);

    // New results clear a study.
    s.dialogs.answers.push_back(seriesPath);
    panel->findChild<QPushButton*>("cmdChooseSeries")->click();
    panel->findChild<QPushButton*>("cmdRunStudy")->click();
    QVERIFY(ready.wait(60000));
    QVERIFY(panel->study());
    RunSearch(s, "ingresses", {0, 2});
    WaitForGraph(e);
    QVERIFY(!panel->study());
    QCOMPARE(table->model()->rowCount(), 0);
    QVERIFY(e->chartView()->chart()->series.points.empty());
  }

  void menuEntryShowsTheLastResults() {
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    QCOMPARE(s.window.controls().mnuExplore->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
    QVERIFY(s.window.findChild<QMenu*>("mnuFile")->actions().contains(s.window.controls().mnuExplore));
    RunSearch(s, "max-declination", {0, 1, 4});
    const size_t events = LastRunEvents(s.window);
    QVERIFY(events > 20);
    ExploreWindow* e = OpenExplore(s);
    QVERIFY(e && e->isVisible());
    QCOMPARE(e->table()->model()->rowCount(), static_cast<int>(events));
    for (int c = 0; c < kExploreColumnCount; ++c)
      QCOMPARE(e->table()->model()->headerData(c, Qt::Horizontal).toString(), QString(ExploreHeading(c)));
    auto* kind = e->findChild<QComboBox*>("cmbGraphKind");
    QCOMPARE(kind->itemText(0), QString("Declinations"));
    QVERIFY(kind->findText("Graphic ephemeris") > 0);
    QVERIFY(!e->findChild<QComboBox*>("cmbModulo")->isEnabled());
    // Another search: the window shows its results.
    RunSearch(s, "ingresses", {0, 2});
    WaitForGraph(e);
    const int ingresses = static_cast<int>(LastRunEvents(s.window));
    QCOMPARE(e->table()->model()->rowCount(), ingresses);
    QCOMPARE(kind->itemText(0), QString("Longitudes"));
    const Result* shown = e->model()->result();
    QVERIFY(shown && shown->searched && shown->calcMode == CalcMode::kIngresses);
    // A natal report searches nothing, and a refused search finds nothing:
    // the window goes on showing the last search's result.
    RunAndWait(s.window, FindCommand("natal-longitude"));
    QCOMPARE(e->model()->result(), shown);
    s.window.controlsToState();
    s.window.state().txtEndDate = "13/45/2005";
    s.window.stateToControls();
    RunAndWait(s.window, FindCommand("ingresses"));
    QCOMPARE(e->model()->result(), shown);
    QCOMPARE(e->table()->model()->rowCount(), ingresses);
    QCOMPARE(kind->itemText(0), QString("Longitudes"));
  }

  void tableSortsByAnyColumnAndFilters() {
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    RunSearch(s, "max-declination", {0, 1, 2, 4});
    ExploreWindow* e = OpenExplore(s);
    QVERIFY(e);
    QTableView* t = e->table();
    const int rows = t->model()->rowCount();
    t->sortByColumn(kColBody1, Qt::AscendingOrder);
    for (int r = 1; r < rows; ++r) QVERIFY(Cell(t, r - 1, kColBody1).compare(Cell(t, r, kColBody1), Qt::CaseInsensitive) <= 0);
    t->sortByColumn(kColPosition1, Qt::DescendingOrder);
    for (int r = 1; r < rows; ++r) QVERIFY(Cell(t, r - 1, kColPosition1).toDouble() >= Cell(t, r, kColPosition1).toDouble());
    t->sortByColumn(kColLocalTime, Qt::AscendingOrder);
    for (int r = 1; r < rows; ++r) QVERIFY(EventOfRow(e, r - 1).jd <= EventOfRow(e, r).jd);

    auto* body = e->findChild<QComboBox*>("cmbBodyFilter");
    body->setCurrentIndex(body->findText("Moon"));
    QVERIFY(t->model()->rowCount() > 0 && t->model()->rowCount() < rows);
    for (int r = 0; r < t->model()->rowCount(); ++r) QCOMPARE(Cell(t, r, kColBody1), QString("Moon"));
    QCOMPARE(e->findChild<QLabel*>("lblEventCount")->text(), QString("%1 of %2 events").arg(t->model()->rowCount()).arg(rows));
    auto* event = e->findChild<QComboBox*>("cmbEventFilter");
    event->setCurrentIndex(event->findText("max N"));
    QVERIFY(t->model()->rowCount() > 0);
    for (int r = 0; r < t->model()->rowCount(); ++r) {
      QCOMPARE(Cell(t, r, kColEvent), QString("max N"));
      QCOMPARE(Cell(t, r, kColBody1), QString("Moon"));
    }
    body->setCurrentIndex(0);
    event->setCurrentIndex(0);
    e->findChild<QLineEdit*>("txtFind")->setText("mercury");
    QVERIFY(t->model()->rowCount() > 0);
    for (int r = 0; r < t->model()->rowCount(); ++r) QCOMPARE(Cell(t, r, kColBody1), QString("Mercury"));
    // The graph shows the others' marks faint: it knows which are shown.
    QCOMPARE(static_cast<int>(e->chartView()->paintOptions().shownEvents.size()), rows);
  }

  void copiedRowsParseBackIntoTheEvents() {
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    RunSearch(s, "aspectarian", {0, 2}, {4, 5}, "06/30/2005");
    ExploreWindow* e = OpenExplore(s);
    QVERIFY(e);
    QTableView* t = e->table();
    QVERIFY(t->model()->rowCount() > 4);
    QItemSelectionModel* selection = t->selectionModel();
    for (int r : {1, 3, 4}) selection->select(t->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    e->copyRows();
    QStringList lines = QGuiApplication::clipboard()->text().split("\r\n", Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[0].split('\t').size(), static_cast<int>(kExploreColumnCount));
    QCOMPARE(lines[0].split('\t')[kColUtc], QString("UTC"));
    int n = 1;
    for (int r : {1, 3, 4}) {
      const QStringList cells = lines[n++].split('\t');
      const Event& ev = EventOfRow(e, r);
      QVERIFY(std::fabs(ParseUtc(cells[kColUtc]) - ev.jd) <= kSecond);
      QCOMPARE(cells[kColBody1].toStdString(), BodyName(*e->model()->result(), ev.p1, 1));
      QCOMPARE(cells[kColBody2].toStdString(), BodyName(*e->model()->result(), ev.p2, 2));
    }
    selection->clearSelection();
    e->copyRows();  // nothing chosen: every row shown
    lines = QGuiApplication::clipboard()->text().split("\r\n", Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), t->model()->rowCount() + 1);
  }

  void exportedCsvParsesBackIntoTheEvents() {
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    RunSearch(s, "declination-zero-cross", {0, 1, 3});
    ExploreWindow* e = OpenExplore(s);
    QVERIFY(e);
    QTemporaryDir out;
    const QString path = out.path() + "/events.csv";
    s.dialogs.answers.push_back(path);
    e->findChild<QPushButton*>("cmdExportCsv")->click();
    QCOMPARE(s.dialogs.setups.back().defaultExtension, std::string("csv"));
    QVERIFY(s.dialogs.setups.back().save);
    const QStringList lines = QString::fromUtf8(FileBytes(path)).split("\r\n", Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), e->table()->model()->rowCount() + 1);
    QVERIFY(lines[0].startsWith("Local time,UTC,Body 1,Event,Body 2"));
    for (int r = 0; r + 1 < lines.size(); ++r) {
      const QStringList fields = lines[r + 1].split(',');
      const Event& ev = EventOfRow(e, r);
      QVERIFY(fields[kColUtc].endsWith('Z'));
      QVERIFY(std::fabs(ParseUtc(fields[kColUtc]) - ev.jd) <= kSecond);
      QVERIFY(fields[kColLocalTime].endsWith("-08:00"));
      QVERIFY(std::fabs(ParseUtc(fields[kColLocalTime]) + 8.0 / 24.0 - ev.jd) <= kSecond);
      QCOMPARE(fields[kColBody1].toStdString(), BodyName(*e->model()->result(), ev.p1, 1));
    }
    // A file that cannot be written: a warning that names it, no file.
    const QString bad = out.path() + "/no/such/folder/events.csv";
    s.dialogs.answers.push_back(bad);
    e->exportCsv();
    QVERIFY(!QFile::exists(bad));
    QCOMPARE(s.dialogs.messages.back().icon, MessageIcon::kWarning);
    QVERIFY(s.dialogs.messages.back().text.contains(bad));
  }

  void marksSitAtTheirEventsTimesOnTheTimeAxis() {
    // A graph with one mark of a colour of its own, painted: the mark's
    // pixels centre on the axis map's place of its moment and value.
    for (double share : {0.1, 0.5, 0.83}) {
      Chart c;
      c.kind = ChartKind::kDeclinations;
      c.title = "marks";
      c.startJd = 2453371.5;
      c.endJd = 2453736.5;
      c.minValue = -30;
      c.maxValue = 30;
      ChartMark m;
      m.jd = c.startJd + share * (c.endJd - c.startJd);
      m.points.push_back({-1, 12.5 - 20 * share, 0});
      m.shape = MarkShape::kSquare;
      m.colour = kSlotColour + 3;
      c.marks.push_back(m);
      plot::PaintOptions o;
      o.font = QFont("Liberation Sans", 9);
      QImage image(900, 500, QImage::Format_RGB32);
      QPainter painter(&image);
      plot::PaintChart(painter, QRectF(0, 0, 900, 500), c, o);
      painter.end();
      const plot::ChartLayout l = plot::LayoutChart(c, QRectF(0, 0, 900, 500), o);
      const QRgb colour = plot::ColourOf(m.colour).rgb();
      double sx = 0, sy = 0, n = 0;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
          if (image.pixel(x, y) == colour) {
            sx += x + 0.5;
            sy += y + 0.5;
            n += 1;
          }
      QVERIFY(n > 20);
      QVERIFY2(std::fabs(sx / n - l.time.ToPixel(m.jd)) < 0.75, qPrintable(QString::number(sx / n - l.time.ToPixel(m.jd))));
      QVERIFY(std::fabs(sy / n - l.value.ToPixel(m.points[0].value)) < 0.75);
    }
  }

  void aClickOnAMarkSelectsItsRowAndARowSinglesOutItsMark() {
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    RunSearch(s, "max-declination", {0, 4});
    ExploreWindow* e = OpenExplore(s);
    QVERIFY(e);
    e->resize(1200, 800);
    WaitForGraph(e);
    ChartView* view = e->chartView();
    const Chart* chart = view->chart();
    QVERIFY(chart && !chart->marks.empty());
    const plot::ChartLayout l = view->chartLayout();
    const ChartMark& m = chart->marks[chart->marks.size() / 2];
    const QPoint at(static_cast<int>(std::lround(l.time.ToPixel(m.jd))), static_cast<int>(std::lround(l.value.ToPixel(m.points[0].value))));
    QCOMPARE(chart->marks[static_cast<size_t>(view->markAt(at))].event, m.event);
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, at);
    const QModelIndex current = e->table()->selectionModel()->currentIndex();
    QVERIFY(current.isValid());
    QCOMPARE(e->filter()->mapToSource(current).row(), m.event);
    QCOMPARE(view->highlightedEvent(), m.event);
    // The tooltip names the event's time.
    QHelpEvent help(QEvent::ToolTip, at, view->mapToGlobal(at));
    QApplication::sendEvent(view, &help);
    QVERIFY(QToolTip::text().contains(Cell(e->table(), current.row(), kColLocalTime)));
    // A row chosen in the table singles out its mark.
    e->table()->selectRow(0);
    QCOMPARE(view->highlightedEvent(), e->filter()->mapToSource(e->filter()->index(0, 0)).row());
  }

  void zoomAndPanAlongTheTimeAxisSampleAgain() {
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    RunSearch(s, "declination-aspects", {0, 2}, {1, 3});
    ExploreWindow* e = OpenExplore(s);
    QVERIFY(e);
    ChartView* view = e->chartView();
    const double whole = view->viewTo() - view->viewFrom();
    QVERIFY(whole > 360);
    e->findChild<QPushButton*>("cmdZoomIn")->click();
    QVERIFY(view->viewTo() - view->viewFrom() < whole * 0.7);
    QSignalSpy ready(e, &ExploreWindow::chartReady);
    QVERIFY(ready.wait(60000));
    WaitForGraph(e);
    QCOMPARE(view->chart()->sampledFromJd, view->viewFrom());
    QCOMPARE(view->chart()->sampledToJd, view->viewTo());
    // A drag to the left moves later in time by the dragged pixels.
    const double from = view->viewFrom();
    const plot::ChartLayout l = view->chartLayout();
    const double perPixel = (view->viewTo() - view->viewFrom()) / l.plot.width();
    const QPoint start(static_cast<int>(l.plot.center().x()), static_cast<int>(l.plot.center().y()));
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, start);
    QMouseEvent move(QEvent::MouseMove, QPointF(start - QPoint(100, 0)), view->mapToGlobal(QPointF(start - QPoint(100, 0))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, start - QPoint(100, 0));
    QVERIFY(std::fabs(view->viewFrom() - (from + 100 * perPixel)) < perPixel);
    e->findChild<QPushButton*>("cmdWholeRange")->click();
    QCOMPARE(view->viewTo() - view->viewFrom(), whole);
  }

  void graphicEphemerisFoldedAndSavedAsPngAndSvg() {
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    s.window.controlsToState();
    s.window.state().chkP1PlanetsCaption[0] = "Sun & <Sol>";  // text the SVG must escape
    s.window.stateToControls();
    RunSearch(s, "aspectarian", {0, 2, 3}, {4, 5}, "03/31/2005");
    ExploreWindow* e = OpenExplore(s);
    QVERIFY(e);
    auto* kind = e->findChild<QComboBox*>("cmbGraphKind");
    auto* modulo = e->findChild<QComboBox*>("cmbModulo");
    kind->setCurrentIndex(kind->findText("Graphic ephemeris"));
    QVERIFY(modulo->isEnabled());
    modulo->setCurrentIndex(modulo->findData(30));
    WaitForGraph(e);
    const Chart* chart = e->chartView()->chart();
    QCOMPARE(chart->kind, ChartKind::kGraphicEphemeris);
    QCOMPARE(chart->modulo, 30);
    QCOMPARE(chart->curves.size(), size_t(5));
    for (const ChartCurve& curve : chart->curves) {
      QCOMPARE(curve.wrap, 30.0);
      QVERIFY(!curve.points.empty());
      for (const ChartPoint& p : curve.points) QVERIFY(p.value >= 0 && p.value < 30);
    }
    QTemporaryDir out;
    s.dialogs.answers.push_back(out.path() + "/graph.png");
    e->findChild<QPushButton*>("cmdSavePng")->click();
    const QImage png(out.path() + "/graph.png");
    QVERIFY(!png.isNull());
    QVERIFY(png.width() >= 1200 && png.height() >= 700);
    s.dialogs.answers.push_back(out.path() + "/graph.svg");
    e->findChild<QPushButton*>("cmdSaveSvg")->click();
    QCOMPARE(s.dialogs.setups.back().defaultExtension, std::string("svg"));
    const QByteArray svg = FileBytes(out.path() + "/graph.svg");
    QVERIFY(svg.contains("Sun &amp; &lt;Sol&gt;"));
    QXmlStreamReader xml(svg);
    QString root;
    int elements = 0;
    while (!xml.atEnd()) {
      if (xml.readNext() == QXmlStreamReader::StartElement) {
        if (root.isEmpty()) root = xml.name().toString();
        ++elements;
      }
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(root, QString("svg"));
    QVERIFY(elements > 50);
  }

  // On a small screen the window fits its free area with every control in
  // it, and it opens beside the main window where there is room, else over
  // it; never beyond the screen.
  void opensWithinTheScreenBesideOrOverTheMainWindow() {
    struct Case {
      QRect area, main;
      QSize frame;
      const char* where;  // "right", "left" or "over"
    };
    const Case cases[] = {
        {QRect(0, 0, 1280, 800), QRect(0, 40, 900, 700), QSize(4, 30), "over"},
        {QRect(0, 0, 1280, 800), QRect(300, 100, 900, 700), QSize(0, 0), "over"},
        {QRect(0, 0, 2560, 1440), QRect(100, 100, 900, 700), QSize(4, 30), "right"},
        {QRect(0, 0, 2560, 1440), QRect(1500, 100, 900, 700), QSize(4, 30), "left"},
        {QRect(1920, 0, 1920, 1080), QRect(1930, 500, 900, 560), QSize(4, 30), "over"},
        {QRect(0, 24, 640, 480), QRect(0, 24, 600, 400), QSize(4, 30), "over"},
    };
    for (const Case& c : cases) {
      const QRect g = ExploreGeometry(c.area, c.main, c.frame, QSize(kExploreWidth, kExploreHeight));
      QVERIFY2(c.area.contains(g), c.where);
      QVERIFY(g.width() - c.frame.width() <= kExploreWidth && g.height() - c.frame.height() <= kExploreHeight);
      QVERIFY(g.width() == std::min(c.area.width(), kExploreWidth + c.frame.width()));
      if (std::string(c.where) == "right") QCOMPARE(g.left(), c.main.right() + 1);
      if (std::string(c.where) == "left") QCOMPARE(g.right(), c.main.left() - 1);
      if (std::string(c.where) == "over") QVERIFY(g.intersects(c.main));
    }

    // The window itself at the size it takes on a 1280 x 800 screen with a
    // panel and a title bar: every control inside it.
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    RunSearch(s, "max-declination", {0, 1});
    ExploreWindow* e = OpenExplore(s);
    QVERIFY(e);
    const QSize frame(4, 30);
    const QRect place = ExploreGeometry(QRect(0, 0, 1280, 770), s.window.frameGeometry(), frame,
                                        QSize(kExploreWidth, kExploreHeight));
    QVERIFY(QRect(0, 0, 1280, 770).contains(place));
    QVERIFY2(e->minimumSizeHint().width() <= place.width() - frame.width() &&
                 e->minimumSizeHint().height() <= place.height() - frame.height(),
             qPrintable(QString("%1 x %2").arg(e->minimumSizeHint().width()).arg(e->minimumSizeHint().height())));
    e->resize(place.size() - frame);
    QTest::qWait(50);
    QCOMPARE(e->size(), place.size() - frame);
    for (const char* name : {"cmdSavePng", "cmdSaveSvg", "cmdCopyRows", "cmdExportCsv", "lblExploreStatus", "tblEvents",
                             "chartView"}) {
      auto* w = e->findChild<QWidget*>(name);
      QVERIFY2(w && w->isVisible(), name);
      const QRect inWindow(w->mapTo(e, QPoint(0, 0)), w->size());
      QVERIFY2(e->rect().contains(inWindow), name);
    }
  }

  // A new search while a body filter is set: the filters start afresh, the
  // time columns are as wide as their texts, no row of the old results stays
  // selected or ringed, and the table shows its first rows.
  void aNewSearchAfterAFilterShowsItsRowsWhole() {
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    RunSearch(s, "max-declination", {0, 1, 4});
    ExploreWindow* e = OpenExplore(s);
    QVERIFY(e);
    QTableView* t = e->table();
    auto* body = e->findChild<QComboBox*>("cmbBodyFilter");
    body->setCurrentIndex(body->findText("Mars"));
    QVERIFY(t->model()->rowCount() > 0);
    t->selectRow(t->model()->rowCount() - 1);
    QVERIFY(e->chartView()->paintOptions().highlightedEvent >= 0);
    t->scrollToBottom();

    RunSearch(s, "max-declination", {0, 1});  // no Mars in the new results
    WaitForGraph(e);
    QCOMPARE(body->currentIndex(), 0);
    QCOMPARE(t->model()->rowCount(), static_cast<int>(LastRunEvents(s.window)));
    const QFontMetrics fm(t->font());
    for (int c : {kColLocalTime, kColUtc}) {
      const int text = fm.horizontalAdvance(Cell(t, 0, c));
      QVERIFY2(t->columnWidth(c) >= text, qPrintable(QString("column %1: %2 < %3").arg(c).arg(t->columnWidth(c)).arg(text)));
    }
    QVERIFY(!t->selectionModel()->hasSelection());
    QCOMPARE(e->chartView()->paintOptions().highlightedEvent, -1);
    QCOMPARE(t->rowAt(0), 0);
  }

  // Each search of the "More searches" menu: its events named in the table,
  // the table's columns, and a graph of its own kind offered first.
  void moreSearchesNamedAndDrawnTheirOwnWay() {
    struct Case {
      const char* command;
      ChartKind kind;
      const char* event;  // an event name the table shows
      const char* body2;  // the start of a second body's text the table shows, or ""
    };
    const Case cases[] = {
        {"lunations", ChartKind::kLunations, "Full Moon", "Sun"},
        {"eclipses", ChartKind::kEclipses, "total solar eclipse", "Moon"},
        {"void-of-course", ChartKind::kVoidOfCourse, "void of course", "last "},
        {"out-of-bounds", ChartKind::kOutOfBounds, "out of bounds S", ""},
        {"midpoints", ChartKind::kMidpoints, "090", "Jupiter/Saturn"},
    };
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    s.window.controlsToState();
    s.window.state().midpointPairs = "Jupiter/Saturn";
    s.window.state().chkAspects.fill(0);
    s.window.state().chkAspects[7] = 1;  // 090
    s.window.stateToControls();
    ExploreWindow* e = nullptr;
    for (const Case& c : cases) {
      RunSearch(s, c.command, {1, 4}, {0, 3, 4, 5, 6}, "12/31/2006");
      if (!e) e = OpenExplore(s);
      QVERIFY(e);
      WaitForGraph(e);
      QTableView* t = e->table();
      QVERIFY2(t->model()->rowCount() > 0, c.command);
      bool event = false, body2 = false;
      for (int r = 0; r < t->model()->rowCount(); ++r) {
        event = event || Cell(t, r, kColEvent) == c.event;
        body2 = body2 || (*c.body2 && Cell(t, r, kColBody2).startsWith(c.body2));
        QVERIFY2(!Cell(t, r, kColEvent).isEmpty(), c.command);
      }
      QVERIFY2(event, c.command);
      QVERIFY2(body2 || !*c.body2, c.command);
      auto* kind = e->findChild<QComboBox*>("cmbGraphKind");
      QCOMPARE(kind->itemText(0), QString(ChartKindName(c.kind)));
      QCOMPARE(e->chartView()->chart()->kind, c.kind);
      QVERIFY2(e->chartView()->chart()->empty.empty(), c.command);
      QVERIFY2(!e->chartView()->chart()->marks.empty(), c.command);
    }
  }

  // A zoomed graph: its SVG keeps to the plot area as the PNG does, and the
  // saved graph is titled with the range shown and the filter set.
  void savedZoomedGraphKeepsToItsFrameAndNamesItsView() {
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    RunSearch(s, "aspectarian", {0, 1, 3}, {4, 5}, "03/31/2005");
    ExploreWindow* e = OpenExplore(s);
    QVERIFY(e);
    auto* kind = e->findChild<QComboBox*>("cmbGraphKind");
    kind->setCurrentIndex(kind->findText("Graphic ephemeris"));
    WaitForGraph(e);
    e->chartView()->zoomIn();
    e->chartView()->zoomIn();
    WaitForGraph(e);
    const Chart chart = *e->chartView()->chart();
    plot::PaintOptions options = e->chartView()->paintOptions();
    QVERIFY(options.toJd > options.fromJd && options.toJd - options.fromJd < (chart.endJd - chart.startJd) / 2);
    const QSize size(1200, 700);
    const plot::ChartLayout l = plot::LayoutChart(chart, QRectF(0, 0, size.width(), size.height()), options);
    for (plot::ImageFormat format : {plot::ImageFormat::kPng, plot::ImageFormat::kSvg}) {
      const QByteArray bytes = QByteArray::fromStdString(plot::ChartImageBytes(chart, options, size, format));
      QImage image(size, QImage::Format_ARGB32);
      image.fill(Qt::white);
      if (format == plot::ImageFormat::kPng) {
        image = QImage::fromData(bytes, "PNG").convertToFormat(QImage::Format_ARGB32);
      } else {
        QSvgRenderer svg(bytes);
        QVERIFY(svg.isValid());
        QPainter painter(&image);
        svg.render(&painter, QRectF(0, 0, size.width(), size.height()));
      }
      // Strips just outside the frame, left and right, where the curves that
      // run on beyond the view must not show.
      int stray = 0;
      for (int y = static_cast<int>(l.plot.top()) + 2; y < static_cast<int>(l.plot.bottom()) - 2; ++y)
        for (int x : {static_cast<int>(l.plot.left()) - 4, static_cast<int>(l.plot.left()) - 3,
                      static_cast<int>(l.plot.right()) + 3, static_cast<int>(l.plot.right()) + 4})
          if (qGray(image.pixel(x, y)) < 235) ++stray;
      QVERIFY2(stray == 0, qPrintable(QString("%1 dark pixels beside the frame (%2)").arg(stray).arg(int(format))));
    }

    auto* body = e->findChild<QComboBox*>("cmbBodyFilter");
    body->setCurrentIndex(body->findText("Venus"));
    QTemporaryDir out;
    s.dialogs.answers.push_back(out.path() + "/zoomed.svg");
    e->findChild<QPushButton*>("cmdSaveSvg")->click();
    const QByteArray saved = FileBytes(out.path() + "/zoomed.svg");
    const Quenfar& q = s.window.state();
    const QString title = QString::fromStdString(LocalTimeText(q.dateStyle(), ZoneOfText(q.txtTZ), options.fromJd));
    QVERIFY2(saved.contains(title.toUtf8()), qPrintable(title));
    QVERIFY(!saved.contains("01/01/2005 - 03/31/2005"));
    QVERIFY(saved.contains("in full only Venus"));
  }

  // A zoomed view is titled on screen with the range it shows; a new
  // search shows its own whole range again and forgets what the status
  // line said of the last one.
  void aNewSearchShowsItsWholeRangeAndTheTitleNamesTheView() {
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    RunSearch(s, "max-declination", {0, 1});
    ExploreWindow* e = OpenExplore(s);
    QVERIFY(e);
    ChartView* view = e->chartView();
    view->zoomIn();
    view->zoomIn();
    WaitForGraph(e);
    const Chart chart = *view->chart();
    QVERIFY(view->viewTo() - view->viewFrom() < (chart.endJd - chart.startJd) / 2);
    // What the view paints: the title of its range.
    const QByteArray shown = QByteArray::fromStdString(
        plot::ChartImageBytes(chart, view->paintOptions(), view->size(), plot::ImageFormat::kSvg));
    const Quenfar& q = s.window.state();
    const QString from = QString::fromStdString(LocalTimeText(q.dateStyle(), ZoneOfText(q.txtTZ), view->viewFrom()));
    QVERIFY2(shown.contains(("Declinations, " + from).toUtf8()), qPrintable(from));
    QVERIFY(!shown.contains("01/01/2005 - 12/31/2005"));
    QTemporaryDir out;
    s.dialogs.answers.push_back(out.path() + "/graph.png");
    e->findChild<QPushButton*>("cmdSavePng")->click();
    auto* status = e->findChild<QLabel*>("lblExploreStatus");
    QVERIFY(status->text().startsWith("Saved the graph to"));

    RunSearch(s, "max-declination", {0, 4});  // the same range, other bodies
    WaitForGraph(e);
    QCOMPARE(view->viewFrom(), view->chart()->startJd);
    QCOMPARE(view->viewTo(), view->chart()->endJd);
    QCOMPARE(status->text(), QString());

    // The graph chooser shows every kind's name whole.
    RunAndWait(s.window, FindCommand("void-of-course"));
    QCOMPARE(s.window.lastResult()->calcMode, CalcMode::kVoidOfCourse);
    WaitForGraph(e);
    auto* kind = e->findChild<QComboBox*>("cmbGraphKind");
    QCoreApplication::processEvents();
    for (int i = 0; i < kind->count(); ++i)
      QVERIFY2(kind->width() > kind->fontMetrics().horizontalAdvance(kind->itemText(i)) + 16, qPrintable(kind->itemText(i)));
  }

  // Sun to Pluto in both sets: a row for each pair with aspects, each
  // labelled and at a readable pitch; the rows the window's height does not
  // hold are scrolled to (scroll bar, wheel over the labels, keys); a saved
  // graph has every row.
  void aTimelineOfManyPairsScrollsItsLabelledRows() {
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    RunSearch(s, "aspectarian", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, "03/31/2005");
    ExploreWindow* e = OpenExplore(s);
    QVERIFY(e);
    e->resize(1100, 650);
    QCoreApplication::processEvents();
    WaitForGraph(e);
    ChartView* view = e->chartView();
    QCOMPARE(view->chart()->kind, ChartKind::kAspectTimeline);
    const size_t rows = view->chart()->rows.size();
    QVERIFY(rows > 30);
    plot::ChartLayout l = view->chartLayout();
    QVERIFY(l.rowsShown < static_cast<int>(rows));
    const double pitch = std::fabs(l.value.ToPixel(0) - l.value.ToPixel(1));
    QVERIFY(pitch >= plot::RowPitch(view->font()) - 1e-9);
    auto* bar = view->findChild<QScrollBar*>("rowScroll");
    QVERIFY(bar && bar->isVisible());
    QCOMPARE(bar->maximum(), static_cast<int>(rows) - l.rowsShown);
    // The wheel over the row labels scrolls them; the keys too.
    QWheelEvent wheel(QPointF(l.plot.left() / 2, l.plot.center().y()), view->mapToGlobal(QPointF(l.plot.left() / 2, l.plot.center().y())),
                      QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
    QCOMPARE(view->firstRow(), 3);
    QCOMPARE(bar->value(), 3);
    const double before = view->viewTo() - view->viewFrom();
    QCOMPARE(before, view->chart()->endJd - view->chart()->startJd);  // the time axis stayed
    bar->setValue(bar->maximum());
    QCOMPARE(view->firstRow(), bar->maximum());
    l = view->chartLayout();
    QCOMPARE(l.firstRow + l.rowsShown, static_cast<int>(rows));
    QTest::keyClick(view, Qt::Key_PageUp);
    QVERIFY(view->firstRow() < bar->maximum());
    // Saved, every row at the pitch.
    QTemporaryDir out;
    s.dialogs.answers.push_back(out.path() + "/timeline.png");
    e->findChild<QPushButton*>("cmdSavePng")->click();
    const QImage saved(out.path() + "/timeline.png");
    QVERIFY(!saved.isNull());
    plot::PaintOptions whole = view->paintOptions();
    whole.firstRow = 0;
    whole.rowScrollWidth = 0;
    const plot::ChartLayout all = plot::LayoutChart(*view->chart(), QRectF(0, 0, saved.width(), saved.height()), whole);
    QCOMPARE(all.rowsShown, static_cast<int>(rows));
  }

  // A narrow window (a small screen, a large scale factor): the bars go on
  // in further rows, and the study's controls scroll, so that the window is
  // no wider than the screen and every button lies inside it.
  void theWindowFitsANarrowScreen() {
    FakeDialogs dialogs;
    ExploreWindow e(dialogs);
    e.setResults(nullptr);
    QVERIFY2(e.minimumSizeHint().width() <= 640, qPrintable(QString::number(e.minimumSizeHint().width())));
    e.resize(640, 480);
    e.show();
    QVERIFY(QTest::qWaitForWindowExposed(&e));
    QCOMPARE(e.width(), 640);
    for (const char* name : {"cmbGraphKind", "cmdZoomIn", "cmdSavePng", "cmdSaveSvg", "txtFind", "cmdCopyRows", "cmdExportCsv"}) {
      auto* w = e.findChild<QWidget*>(name);
      QVERIFY2(w && w->isVisible(), name);
      const QRect at(w->mapTo(&e, QPoint(0, 0)), w->size());
      QVERIFY2(e.rect().contains(at), name);
      QVERIFY2(w->width() >= w->minimumSizeHint().width(), name);
    }
    // The graph's save buttons went on in a row of their own, under the others.
    const auto top = [&](const char* name) { return e.findChild<QWidget*>(name)->mapTo(&e, QPoint(0, 0)).y(); };
    QVERIFY(top("cmdSaveSvg") > top("cmbGraphKind"));
  }

  // In a narrow view the study graph's title, subtitle and value axis title
  // break into lines rather than being cut: every word of them is drawn
  // (an SVG's texts), none with an ellipsis.
  void theStudyGraphsTitlesAreWholeInANarrowView() {
    StudyGraph graph;
    graph.title = "Mars station direct: the average path of 122 events; smallest q-value 0.743 at 1 bar";
    graph.subtitle = "sunspots_monthly.csv, column Sunspots, 3177 bars; difference change from the event's bar; grey: the "
                     "middle 95 % of the paths of 1000 random sets of as many bars (seed 1)";
    graph.valueLabel = "Mean change (difference)";
    graph.barsLabel = "Bars from the event's bar";
    graph.window = 3;
    graph.path = {0.5, -0.2, 0.1, 0.0, 0.4, -0.3, 0.2};
    graph.bandLow = std::vector<double>(7, -1.0);
    graph.bandHigh = std::vector<double>(7, 1.0);
    graph.minValue = -1.5;
    graph.maxValue = 1.5;
    graph.valueTicks = {{-1, "-1"}, {0, "0"}, {1, "1"}};
    graph.barTicks = {{-3, "-3"}, {0, "0"}, {3, "3"}};
    QFont font = QApplication::font();
    font.setPixelSize(13);
    const QByteArray svg = QByteArray::fromStdString(plot::ImageBytes(
        QSize(420, 260), plot::ImageFormat::kSvg, graph.title,
        [&](QPainter& painter, const QRectF& target) { plot::PaintStudyGraph(painter, target, graph, font); }));
    QVERIFY(!svg.isEmpty());
    QString drawn;
    QXmlStreamReader xml(svg);
    while (!xml.atEnd())
      if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("text"))
        drawn += " " + xml.readElementText(QXmlStreamReader::IncludeChildElements);
    QVERIFY2(!drawn.contains(QChar(0x2026)), qPrintable(drawn));
    for (const std::string& text : {graph.title, graph.subtitle, graph.valueLabel})
      for (const QString& word : QString::fromStdString(text).split(' ', Qt::SkipEmptyParts))
        QVERIFY2(drawn.contains(word), qPrintable(word + " is not drawn in: " + drawn));
  }

  // A graph whose value axis' title is longer than its plot is high (the
  // lunations' beside a series strip, in a low view) breaks the title into
  // two lines rather than cutting it.
  void theValueAxisTitleIsWholeBesideASeriesStrip() {
    Chart chart;
    chart.kind = ChartKind::kLunations;
    chart.name = "Lunations";
    chart.title = "Lunations, 01/01/2005 - 12/31/2005";
    chart.startJd = 2453371.5;
    chart.endJd = chart.startJd + 365;
    chart.maxValue = 360;
    chart.valueLabel = "Elongation of the Moon from the Sun (degrees)";
    for (int d = 0; d <= 365; d += 5) chart.series.points.push_back({chart.startJd + d, std::sin(d / 20.0)});
    chart.series.label = "Sunspots (sunspots_monthly.csv)";
    plot::PaintOptions options;
    options.font = QApplication::font();
    options.font.setPixelSize(13);
    const QByteArray svg = QByteArray::fromStdString(plot::ChartImageBytes(chart, options, QSize(900, 380), plot::ImageFormat::kSvg));
    QString drawn;
    QXmlStreamReader xml(svg);
    while (!xml.atEnd())
      if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("text"))
        drawn += " " + xml.readElementText(QXmlStreamReader::IncludeChildElements);
    QVERIFY2(!drawn.contains(QChar(0x2026)), qPrintable(drawn));
    for (const QString& word : QString::fromStdString(chart.valueLabel).split(' '))
      QVERIFY2(drawn.contains(word), qPrintable(word + " is not drawn in: " + drawn));
    const plot::ChartLayout l = plot::LayoutChart(chart, QRectF(0, 0, 900, 380), options);
    QCOMPARE(l.valueLabelLines, 2);
  }

  // At scale: a legend of many entries shows every one (in columns), each
  // found under its own place; a click on a curve's entry hides the curve
  // and a second shows it again.
  void theLegendShowsEveryEntryAndHidesACurve() {
    Chart chart;
    chart.kind = ChartKind::kGraphicEphemeris;
    chart.startJd = 2453371.5;
    chart.endJd = chart.startJd + 365;
    chart.maxValue = 360;
    chart.title = "Graphic ephemeris";
    for (int b = 0; b < 2; ++b) {
      ChartCurve curve;
      curve.label = b == 0 ? "Sun" : "Mars";
      curve.colour = b == 0 ? 0 : 4;
      curve.points = {{chart.startJd, 100.0 + 100 * b, 0}, {chart.endJd, 110.0 + 100 * b, 0}};
      chart.curves.push_back(curve);
      chart.legend.push_back({curve.label, curve.colour, true, MarkShape::kCircle});
    }
    for (int k = 0; k < 70; ++k)
      chart.legend.push_back({"aspect number " + std::to_string(k), kSlotColour + k % 18, false,
                              static_cast<MarkShape>(k % kMarkShapeCount)});
    plot::PaintOptions options;
    options.font = QApplication::font();
    options.font.setPixelSize(14);
    const QRectF target(0, 0, 1200, 700);
    const plot::ChartLayout l = plot::LayoutChart(chart, target, options);
    const double line = QFontMetricsF(options.font).height() * 1.15;
    for (int i = 0; i < static_cast<int>(chart.legend.size()); ++i) {
      const QPointF at(l.legend.left() + (i / l.legendRows + 0.5) * l.legendColumnWidth,
                       l.legend.top() + (i % l.legendRows + 0.5) * line);
      QVERIFY2(target.contains(at) && at.y() < l.legend.bottom(), qPrintable(QString::number(i)));
      QCOMPARE(plot::LegendEntryAt(chart, l, options, at), i);
    }
    QVERIFY(l.plot.width() > target.width() / 2);

    ChartView view;
    view.resize(1200, 700);
    view.setFont(options.font);
    view.setChart(std::make_shared<const Chart>(chart));
    const plot::ChartLayout v = view.chartLayout();
    const QPointF sunEntry(v.legend.left() + 15, v.legend.top() + line / 2);
    const auto sunPixels = [&] {
      const QByteArray png = QByteArray::fromStdString(
          plot::ChartImageBytes(chart, view.paintOptions(), QSize(1200, 700), plot::ImageFormat::kPng));
      const QImage image = QImage::fromData(png, "PNG");
      const QRectF plot = v.plot.adjusted(2, 2, -2, -2);
      int n = 0;
      for (int y = static_cast<int>(plot.top()); y < plot.bottom(); ++y)
        for (int x = static_cast<int>(plot.left()); x < plot.right(); x += 3)
          if (const QColor c = image.pixelColor(x, y); std::abs(c.red() - 230) < 30 && std::abs(c.green() - 160) < 30 && c.blue() < 80) ++n;  // the Sun's orange, not a pale edge of Mars' red
      return n;
    };
    QVERIFY(sunPixels() > 50);
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, sunEntry.toPoint());
    QCOMPARE(view.hiddenCurves().size(), size_t(2));
    QCOMPARE(view.hiddenCurves()[0], char(1));
    QCOMPARE(sunPixels(), 0);
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, sunEntry.toPoint());
    QCOMPARE(view.hiddenCurves()[0], char(0));
    QVERIFY(sunPixels() > 50);
  }
};

QTEST_MAIN(ExploreWindowTest)
#include "explore_window_test.moc"
