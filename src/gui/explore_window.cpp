/*
 * Builds and runs the Explore window: a graph view above tabs holding the filtered event table and
 * the study panel. setResults resets the table, filters and graph kinds, then calls replan, which
 * makes a fresh unsampled chart and starts sampling; later view changes restart sampling through a
 * 60 ms single-shot timer. Each sampling run copies the current chart and fills it on a worker
 * thread, and only the newest run (by generation_ and its cancel flag) replaces sampled_ and
 * enables saving. Selections pass both ways between table rows and graph marks through the proxy's
 * row mapping, and every filter change tells the view which events to draw in full.
 */
#include "gui/explore_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <map>
#include <set>

#include "app/atomic_file.h"
#include "astro/time_conversions.h"
#include "gui/chart_view.h"
#include "gui/explore_table.h"
#include "gui/flow_layout.h"
#include "gui/study_panel.h"
#include "gui/user_dialogs.h"
#include "output/event_views.h"
#include "plot/chart_files.h"

namespace quenfar::gui {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Whether two results are the same, or hold the same runs with the same
// events over the same range in the same time zone.
bool SameResults(const Result& a, const Result& b) {
  // Events are compared one by one in order, so the same events in another order count as
  // different results.
  if (&a == &b) return true;
  if (a.runs.size() != b.runs.size() || a.startJd != b.startJd || a.endJd != b.endJd || !(a.style.zone == b.style.zone))
    return false;
  for (size_t p = 0; p < a.runs.size(); ++p) {
    const EventPass &x = a.runs[p], &y = b.runs[p];
    if (x.calcMode != y.calcMode || x.pairMode != y.pairMode || x.natal != y.natal || x.events.size() != y.events.size())
      return false;
    for (size_t i = 0; i < x.events.size(); ++i) {
      const Event &e = x.events[i], &f = y.events[i];
      // Only time, both bodies, pair, slot and kind are compared; any other field of Event may
      // differ and the results still count as the same.
      if (e.jd != f.jd || e.p1 != f.p1 || e.p2 != f.p2 || e.pair != f.pair || e.slot != f.slot || e.kind != f.kind) return false;
    }
  }
  return true;
}

// The smallest size a graph is saved at, pixels.
constexpr int kSavedWidth = 1200, kSavedHeight = 700;

}  // namespace

QRect ExploreGeometry(const QRect& area, const QRect& mainFrame, const QSize& frame, const QSize& preferred) {
  // The inside is bounded to the area less the frame, and never below 1x1. Example: area 1280x800,
  // frame 0x30, preferred 1400x900 gives inside 1280x770 and outer 1280x800.
  const QSize inside = preferred.boundedTo((area.size() - frame).expandedTo(QSize(1, 1)));
  const QSize outer = inside + frame;
  // The highest left edge keeps the window inside the area; max stops it from dropping below the
  // lowest when the window is wider than the area.
  const int lowestX = area.left(), highestX = std::max(area.left(), area.right() + 1 - outer.width());
  const int lowestY = area.top(), highestY = std::max(area.top(), area.bottom() + 1 - outer.height());
  int x = 0;
  // QRect's right() is left + width - 1, hence the +1. Example: main frame spanning 0..599, outer
  // width 600, area right 1279: 600 + 600 <= 1280, so x is 600.
  if (mainFrame.right() + 1 + outer.width() <= area.right() + 1) x = mainFrame.right() + 1;  // right of it
  else if (mainFrame.left() - outer.width() >= area.left()) x = mainFrame.left() - outer.width();  // left of it
  else x = std::clamp(mainFrame.left(), lowestX, highestX);  // over it
  // The top follows the main window's top, pulled into the area.
  const int y = std::clamp(mainFrame.top(), lowestY, highestY);
  return QRect(QPoint(x, y), outer);
}

ExploreWindow::ExploreWindow(UserDialogs& dialogs, QWidget* parent) : QWidget(parent, Qt::Window), dialogs_(dialogs) {
  setObjectName("ExploreWindow");
  setWindowTitle("Explore results");
  buildControls();
  resize(kExploreWidth, kExploreHeight);
}

void ExploreWindow::placeBeside(const QWidget* main) {
  // Falls back to the primary screen, then to a fixed 1280x800 area, when no screen is known.
  const QScreen* screen = main && main->screen() ? main->screen() : QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
  const QRect mainFrame = main ? main->frameGeometry() : QRect(area.topLeft(), QSize(0, 0));
  // The frame once a window manager has framed this window; before, the
  // main window's frame is the best guess of it.
  QSize frame = frameGeometry().size() - geometry().size();
  // Without a main window a zero frame stays, and the window is placed as if unframed.
  if (frame == QSize(0, 0) && main) frame = main->frameGeometry().size() - main->geometry().size();
  const QRect place = ExploreGeometry(area, mainFrame, frame, QSize(kExploreWidth, kExploreHeight));
  // resize takes the inside size while move takes the frame's top-left, so the frame is taken off
  // the size only.
  resize(place.size() - frame);
  move(place.topLeft());
}

ExploreWindow::~ExploreWindow() {
  // The worker holds its own copy of the flag, so setting it asks a sampling run still under way
  // to stop early.
  if (cancel_) cancel_->store(true);
}

void ExploreWindow::buildControls() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);

  // The bars go on in a further row where the window is narrow (a small
  // screen, a large scale factor); a label stays with its box.
  auto* graphBar = new FlowLayout();
  // Wraps a caption and its box in one widget so the flow layout never splits them across rows;
  // the box is reparented into that widget.
  const auto labelled = [](const QString& caption, QWidget* box, QWidget* parent) {
    auto* pair = new QWidget(parent);
    auto* row = new QHBoxLayout(pair);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(caption, pair));
    box->setParent(pair);
    row->addWidget(box);
    return pair;
  };
  kind_ = new QComboBox(this);
  kind_->setObjectName("cmbGraphKind");
  kind_->setSizeAdjustPolicy(QComboBox::AdjustToContents);  // every kind's name whole, whichever the results offer
  graphBar->addWidget(labelled("Graph:", kind_, this));
  modulo_ = new QComboBox(this);
  modulo_->setObjectName("cmbModulo");
  modulo_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  // Each item's data is the fold in degrees that replan passes to PlanChart; 360 leaves the circle
  // unfolded.
  for (int m : {360, 90, 45, 30}) modulo_->addItem(m == 360 ? QString("full circle") : QString("modulo %1").arg(m), m);
  graphBar->addWidget(labelled("Fold:", modulo_, this));
  const auto button = [&](const char* name, const QString& text, QLayout* bar) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(name);
    bar->addWidget(b);
    return b;
  };
  QPushButton* zoomIn = button("cmdZoomIn", "Zoom in", graphBar);
  QPushButton* zoomOut = button("cmdZoomOut", "Zoom out", graphBar);
  QPushButton* whole = button("cmdWholeRange", "Whole range", graphBar);
  // Shown while any sampling run is pending, hidden once pending_ falls back to 0.
  drawingLabel_ = new QLabel("Drawing...", this);
  drawingLabel_->setObjectName("lblDrawing");
  drawingLabel_->hide();
  graphBar->addWidget(drawingLabel_);
  savePng_ = button("cmdSavePng", "Save graph as PNG...", graphBar);
  saveSvg_ = button("cmdSaveSvg", "Save graph as SVG...", graphBar);
  layout->addLayout(graphBar);

  auto* splitter = new QSplitter(Qt::Vertical, this);
  view_ = new ChartView(splitter);
  view_->setObjectName("chartView");
  // Below the graph: the events' table, and the study of the events
  // against a series.
  tabs_ = new QTabWidget(splitter);
  tabs_->setObjectName("tabExplore");
  auto* lower = new QWidget(tabs_);
  auto* lowerLayout = new QVBoxLayout(lower);
  lowerLayout->setContentsMargins(0, 0, 0, 0);
  auto* filterBar = new FlowLayout();
  body_ = new QComboBox(lower);
  body_->setObjectName("cmbBodyFilter");
  body_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  filterBar->addWidget(labelled("Body:", body_, lower));
  event_ = new QComboBox(lower);
  event_->setObjectName("cmbEventFilter");
  event_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  filterBar->addWidget(labelled("Event:", event_, lower));
  find_ = new QLineEdit(lower);
  find_->setObjectName("txtFind");
  find_->setPlaceholderText("Find text");
  find_->setClearButtonEnabled(true);
  // The find box takes the row's spare width.
  filterBar->addStretchedWidget(find_);
  count_ = new QLabel(lower);
  count_->setObjectName("lblEventCount");
  filterBar->addWidget(count_);
  QPushButton* copy = button("cmdCopyRows", "Copy rows", filterBar);
  QPushButton* csv = button("cmdExportCsv", "Export CSV...", filterBar);
  lowerLayout->addLayout(filterBar);

  model_ = new ExploreTableModel(this);
  filter_ = new ExploreFilter(this);
  filter_->setSourceModel(model_);
  table_ = new QTableView(lower);
  table_->setObjectName("tblEvents");
  table_->setModel(filter_);
  table_->setSortingEnabled(true);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  table_->setAlternatingRowColors(true);
  table_->setWordWrap(false);
  table_->verticalHeader()->setVisible(false);
  table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
  table_->horizontalHeader()->setResizeContentsPrecision(200);
  table_->horizontalHeader()->setStretchLastSection(true);
  // An eclipse's magnitude stands beside its event (shown for eclipses only).
  table_->horizontalHeader()->moveSection(kColMagnitude, kColEvent + 1);
  lowerLayout->addWidget(table_, 1);
  study_ = new StudyPanel(dialogs_, tabs_);
  study_->setObjectName("studyPanel");
  connect(study_, &StudyPanel::seriesShown, this, &ExploreWindow::setSeriesStrip);
  tabs_->addTab(lower, "Events");
  // The study's controls scroll where the window is narrower than they are
  // wide (a small screen, a large scale factor), rather than widening the
  // window beyond the screen.
  auto* studyScroll = new QScrollArea(tabs_);
  studyScroll->setObjectName("studyScroll");
  studyScroll->setFrameShape(QFrame::NoFrame);
  studyScroll->setWidgetResizable(true);
  studyScroll->setWidget(study_);
  tabs_->addTab(studyScroll, "Study against a series");
  splitter->addWidget(view_);
  splitter->addWidget(tabs_);
  splitter->setStretchFactor(0, 3);
  splitter->setStretchFactor(1, 2);
  layout->addWidget(splitter, 1);

  status_ = new QLabel(this);
  status_->setObjectName("lblExploreStatus");
  layout->addWidget(status_);

  auto* copyAction = new QAction("Copy rows", table_);
  copyAction->setShortcut(QKeySequence::Copy);
  // The copy shortcut acts only while the focus is in the table or one of its children.
  copyAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  table_->addAction(copyAction);

  samplingTimer_ = new QTimer(this);
  samplingTimer_->setSingleShot(true);
  // 60 ms gathers a burst of view changes, as while zooming or panning, into one sampling run.
  samplingTimer_->setInterval(60);

  connect(kind_, &QComboBox::currentIndexChanged, this, [this] { replan(); });
  connect(modulo_, &QComboBox::currentIndexChanged, this, [this] { replan(); });
  connect(zoomIn, &QPushButton::clicked, view_, &ChartView::zoomIn);
  connect(zoomOut, &QPushButton::clicked, view_, &ChartView::zoomOut);
  connect(whole, &QPushButton::clicked, view_, &ChartView::wholeRange);
  connect(savePng_, &QPushButton::clicked, this, [this] { saveGraph(false); });
  connect(saveSvg_, &QPushButton::clicked, this, [this] { saveGraph(true); });
  connect(copy, &QPushButton::clicked, this, &ExploreWindow::copyRows);
  connect(copyAction, &QAction::triggered, this, &ExploreWindow::copyRows);
  connect(csv, &QPushButton::clicked, this, &ExploreWindow::exportCsv);
  connect(body_, &QComboBox::currentIndexChanged, this, [this] { filterChanged(); });
  connect(event_, &QComboBox::currentIndexChanged, this, [this] { filterChanged(); });
  connect(find_, &QLineEdit::textChanged, this, [this] { filterChanged(); });
  connect(view_, &ChartView::viewChanged, this, &ExploreWindow::requestSampling);
  connect(view_, &ChartView::markClicked, this, &ExploreWindow::selectEvent);
  connect(samplingTimer_, &QTimer::timeout, this, &ExploreWindow::startSampling);
  // Follows the current row rather than the whole selection, so the graph singles out the row last
  // moved to.
  connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &ExploreWindow::rowSelected);
  // Sorting reorders the proxy through layoutChanged; filterChanged then refreshes the count and
  // the flags of the events shown.
  connect(filter_, &QAbstractItemModel::layoutChanged, this, [this] { filterChanged(); });

  // Saving stays off until a sampled chart arrives; the fold is off until replan finds a graphic
  // ephemeris.
  for (QPushButton* b : {savePng_, saveSvg_}) b->setEnabled(false);
  modulo_->setEnabled(false);
}

void ExploreWindow::setResults(std::shared_ptr<const Result> result, int threads) {
  // A null result becomes an empty Result, so result_ is never null after the first call.
  if (!result) result = std::make_shared<const Result>();  // no command yet: nothing to show
  // Equal results return before anything is reset, keeping the user's selection, zoom, filters and
  // sort.
  if (result_ && SameResults(*result_, *result)) return;
  result_ = std::move(result);
  // Results without ephemeris settings are sampled with default settings, so startSampling always
  // has some.
  settings_ = result_->ephemeris ? result_->ephemeris : std::make_shared<const EphemerisSettings>();
  setWindowTitle(result_->caption.empty() ? QString("Explore results") : "Explore results - " + Q(result_->caption));
  // The old selection, scroll position, zoom and notes belong to the old
  // events; the columns are sized once the filters are reset and every row
  // is shown.
  view_->setHighlightedEvent(-1);
  view_->setChart(nullptr);  // the new results' graph shows their whole range
  showStatus(QString());
  model_->setResults(result_);
  study_->setResults(result_, threads);
  table_->selectionModel()->clear();
  fillFilters();
  table_->setColumnHidden(kColMagnitude, !HasMagnitudes(*result_));
  // The sort goes through the proxy; ascending UTC puts the events in time order.
  table_->sortByColumn(kColUtc, Qt::AscendingOrder);
  table_->resizeColumnsToContents();
  table_->scrollToTop();

  // The blocker keeps clear and addItem from calling replan once per change; replan is called once
  // at the end.
  const QSignalBlocker block(kind_);
  const QVariant before = kind_->currentData();
  kind_->clear();
  for (ChartKind k : ChartKindsFor(*result_)) kind_->addItem(ChartKindName(k), static_cast<int>(k));
  // Keeps the previous graph kind where the new results offer it, else takes the first.
  const int again = kind_->findData(before);
  kind_->setCurrentIndex(again >= 0 ? again : 0);
  replan();
}

void ExploreWindow::fillFilters() {
  // Blocking both boxes stops each clear and addItem from calling filterChanged; it is called once
  // at the end.
  const QSignalBlocker blockBody(body_), blockEvent(event_);
  body_->clear();
  event_->clear();
  // The "all" items carry -1 and an empty name, the values ExploreFilter treats as any.
  body_->addItem("All bodies", -1);
  event_->addItem("All events", QString());
  if (result_) {
    std::set<int16_t> bodies;
    std::set<std::string> names;
    for (const EventRef& r : model_->events()) {
      const Event& e = EventAt(*result_, r);
      // Every body index from 0 to kLastBodyIndex is tested, so the box lists just the bodies some
      // event involves; the sets keep each entry once and in order.
      for (int16_t b = 0; b <= kLastBodyIndex; ++b)
        if (EventInvolves(e, b)) bodies.insert(b);
      // The filter compares these names with the table's event column text.
      names.insert(EventName(*result_, PassOf(*result_, r), e));
    }
    for (int16_t b : bodies) body_->addItem(Q(BodyName(*result_, b, 1)), b);
    for (const std::string& n : names) event_->addItem(Q(n), Q(n));
  }
  find_->clear();
  filterChanged();
}

void ExploreWindow::filterChanged() {
  // Each setter invalidates the proxy only if its value changed, so calling all three costs
  // nothing when the values are unchanged.
  filter_->setBody(body_->currentData().toInt());
  filter_->setEventName(event_->currentData().toString());
  filter_->setText(find_->text());
  const int all = model_->rowCount();
  const int shown = filter_->rowCount();
  count_->setText(QString("%1 of %2 events").arg(shown).arg(all));
  std::vector<char> visible;
  // An empty vector means every event is shown; otherwise there is one flag per source row, set
  // for the rows the proxy keeps. Example: 10 events with 3 shown give ten flags, three of them 1.
  if (shown != all) {
    visible.assign(static_cast<size_t>(all), 0);
    for (int r = 0; r < shown; ++r) visible[static_cast<size_t>(filter_->mapToSource(filter_->index(r, 0)).row())] = 1;
  }
  view_->setShownEvents(std::move(visible));
}

void ExploreWindow::replan() {
  if (!result_) return;
  const ChartKind kind = static_cast<ChartKind>(kind_->currentData().toInt());
  // A fold applies only to the graphic ephemeris.
  modulo_->setEnabled(kind == ChartKind::kGraphicEphemeris);
  Chart plan = PlanChart(*result_, kind, modulo_->currentData().toInt());
  // A new plan keeps the series strip the study last showed.
  plan.series = strip_;
  plan_ = std::make_shared<const Chart>(std::move(plan));
  // The old samples belong to the old plan; saving stays off until the new ones arrive.
  sampled_.reset();
  for (QPushButton* b : {savePng_, saveSvg_}) b->setEnabled(false);
  view_->setChart(plan_);
  // Starts at once rather than through the timer, since the view already shows the new plan.
  startSampling();
}

void ExploreWindow::setSeriesStrip(const SeriesStrip& strip) {
  // Two empty strips change nothing, so no new sampling run starts.
  if (strip.points.empty() && strip_.points.empty()) return;
  strip_ = strip;
  // The charts are shared and const, so each is copied with the new strip instead of changed in
  // place.
  auto withStrip = [&](const std::shared_ptr<const Chart>& chart) -> std::shared_ptr<const Chart> {
    if (!chart) return chart;
    Chart c = *chart;
    c.series = strip_;
    return std::make_shared<const Chart>(std::move(c));
  };
  plan_ = withStrip(plan_);
  sampled_ = withStrip(sampled_);
  // The sampled chart is shown when there is one, else the plan.
  if (sampled_ || plan_) view_->setChart(sampled_ ? sampled_ : plan_);
  requestSampling();  // the plot is lower with a strip under it
}

void ExploreWindow::requestSampling() { samplingTimer_->start(); }

void ExploreWindow::startSampling() {
  // Stops the timer so a pending timeout cannot start a second run.
  samplingTimer_->stop();
  if (!plan_ || !settings_) return;
  // The previous run is told to stop, and its result is dropped when it finishes even if it had
  // already completed.
  if (cancel_) cancel_->store(true);
  auto cancel = std::make_shared<std::atomic<bool>>(false);
  cancel_ = cancel;
  // Only the run whose generation is still the latest may replace sampled_.
  const int generation = ++generation_;
  // pending_ counts every run not yet finished, cancelled ones too, so the drawing label stays
  // until all have ended.
  ++pending_;
  drawingLabel_->show();
  // Builds on the last sampled chart when there is one, else on the plan.
  const std::shared_ptr<const Chart> base = sampled_ ? sampled_ : plan_;
  const plot::ChartLayout layout = view_->chartLayout();
  ChartCanvas canvas;
  canvas.fromJd = view_->viewFrom();
  canvas.toJd = view_->viewTo();
  // The canvas is at least one column wide and one pixel high, however small the plot.
  canvas.columns = std::max(1, static_cast<int>(layout.plot.width()));
  canvas.height = std::max(1, static_cast<int>(layout.plot.height()));
  // The settings are copied into a local so the worker holds them through its own shared pointer.
  const std::shared_ptr<const EphemerisSettings> settings = settings_;
  auto* watcher = new QFutureWatcher<std::shared_ptr<const Chart>>(this);
  connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation, cancel] {
    watcher->deleteLater();
    --pending_;
    drawingLabel_->setVisible(pending_ != 0);
    // A stale or cancelled run still lowers pending_ and is deleted, but shows nothing.
    if (generation != generation_ || cancel->load()) return;
    sampled_ = watcher->result();
    view_->setChart(sampled_);
    // Saving is enabled only when the sampled chart's empty text is empty.
    for (QPushButton* b : {savePng_, saveSvg_}) b->setEnabled(sampled_->empty.empty());
    emit chartReady();
  });
  // The worker captures base, settings, canvas and the cancel flag by value, so it reads no member
  // of the window.
  watcher->setFuture(QtConcurrent::run([base, settings, canvas, cancel]() -> std::shared_ptr<const Chart> {
    auto chart = std::make_shared<Chart>(*base);
    SampleChart(*chart, *settings, canvas, 0, cancel.get());
    return chart;
  }));
}

void ExploreWindow::selectEvent(int event) {
  // The event index is the model row, which is also the index the graph's marks carry.
  const QModelIndex proxy = filter_->mapFromSource(model_->index(event, 0));
  // An event the filter hides has no proxy index and cannot be selected.
  if (!proxy.isValid()) {
    showStatus("That event is hidden by the filter.");
    return;
  }
  table_->selectionModel()->setCurrentIndex(proxy, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  table_->scrollTo(proxy);
}

void ExploreWindow::rowSelected() {
  const QModelIndex current = table_->selectionModel()->currentIndex();
  if (!current.isValid() || !result_) {
    view_->setHighlightedEvent(-1);
    return;
  }
  // The proxy row is mapped back to the model row, the event's index in the view.
  const int event = filter_->mapToSource(current).row();
  view_->setHighlightedEvent(event);
  // Passes the event's Julian day to reveal.
  view_->reveal(EventAt(*result_, model_->events()[static_cast<size_t>(event)]).jd);
}

void ExploreWindow::copyRows() {
  if (!result_) return;
  std::vector<std::pair<int, EventRef>> chosen;  // by their place in the table
  for (const QModelIndex& i : table_->selectionModel()->selectedRows())
    chosen.push_back({i.row(), model_->events()[static_cast<size_t>(filter_->mapToSource(i).row())]});
  // With nothing selected, every row the filter shows is copied.
  if (chosen.empty())
    for (int r = 0; r < filter_->rowCount(); ++r)
      chosen.push_back({r, model_->events()[static_cast<size_t>(filter_->mapToSource(filter_->index(r, 0)).row())]});
  // selectedRows comes in selection order; sorting by proxy row copies the rows in the table's
  // current order.
  std::sort(chosen.begin(), chosen.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<EventRef> rows;
  for (const auto& c : chosen) rows.push_back(c.second);
  QApplication::clipboard()->setText(Q(ExploreTsv(*result_, rows)));
  showStatus(QString("Copied %1 rows with their headings.").arg(rows.size()));
}

std::string ExploreWindow::dialogFolder() const {
  // The folder last chosen in this window comes first, then the result's output folder.
  if (!lastFolder_.empty()) return lastFolder_;
  return result_ ? result_->outputFolder : std::string();
}

void ExploreWindow::exportCsv() {
  if (!result_) return;
  const std::optional<QString> chosen = dialogs_.ChooseFile(
      this, SaveFileSetup("Export the events as CSV", "csv", dialogFolder(),
                          "events_" + FormatDateStamp(result_->style.dates, result_->startDateText) + "_" +
                              FormatDateStamp(result_->style.dates, result_->endDateText) + ".csv"));
  if (!chosen) return;
  lastFolder_ = QFileInfo(*chosen).absolutePath().toStdString();
  std::vector<EventRef> rows;
  // Exports the rows the filter shows, in the table's current sorted order.
  for (int r = 0; r < filter_->rowCount(); ++r)
    rows.push_back(model_->events()[static_cast<size_t>(filter_->mapToSource(filter_->index(r, 0)).row())]);
  // An empty error string means the file was written.
  const std::string error = WriteFileAtomically(chosen->toStdString(), ExploreCsv(*result_, rows));
  if (!error.empty()) {
    dialogs_.ShowMessage(this, "Export the events", Q(error), MessageIcon::kWarning);
    return;
  }
  showStatus(QString("Wrote %1 events to %2.").arg(rows.size()).arg(*chosen));
}

void ExploreWindow::saveGraph(bool svg) {
  // Before the first sampled chart arrives there is nothing to save.
  if (!sampled_ || !result_) {
    showStatus("The graph is still being drawn.");
    return;
  }
  const std::optional<QString> chosen = dialogs_.ChooseFile(
      this, SaveFileSetup(svg ? "Save the graph as SVG" : "Save the graph as PNG", svg ? "svg" : "png", dialogFolder(),
                          "graph_" + FormatDateStamp(result_->style.dates, result_->startDateText) + "_" +
                              FormatDateStamp(result_->style.dates, result_->endDateText) + (svg ? ".svg" : ".png")));
  if (!chosen) return;
  lastFolder_ = QFileInfo(*chosen).absolutePath().toStdString();
  std::string path = chosen->toStdString();
  // A path without a known image format gets the extension of the button used.
  if (plot::ImageFormatOf(path) == plot::ImageFormat::kNone) path += svg ? ".svg" : ".png";
  // Every row of a timeline is in the file, however many the view scrolls.
  const Chart saved = SavedChart();
  plot::PaintOptions options = view_->paintOptions();
  // Painting from row 0 with no scroll width puts every timeline row into the image.
  options.firstRow = 0;
  options.rowScrollWidth = 0;
  const QSize size = plot::ImageSizeFor(
      saved, options, QSize(std::max(view_->width(), kSavedWidth), std::max(view_->height(), kSavedHeight)));
  const std::string error = plot::SaveChartImage(saved, options, size, path);
  if (!error.empty()) {
    dialogs_.ShowMessage(this, "Save the graph", Q(error), MessageIcon::kWarning);
    return;
  }
  showStatus("Saved the graph to " + Q(path) + ".");
}

Chart ExploreWindow::SavedChart() const {
  Chart saved = *sampled_;
  // A zoomed view is titled with its own range by the painter (ViewTitle);
  // a filter's faint marks are named after it.
  const int all = model_->rowCount(), shown = filter_->rowCount();
  // A note is added only when the filter hides rows. Example: body Mars and text x with 3 of 10
  // shown gives "in full only Mars, "x" (3 of 10 events, the others faint)".
  if (shown != all) {
    QStringList filters;
    // Index 0 is the "all" item, so only a real choice is named.
    if (body_->currentIndex() > 0) filters << body_->currentText();
    if (event_->currentIndex() > 0) filters << event_->currentText();
    if (!find_->text().isEmpty()) filters << "\"" + find_->text() + "\"";
    saved.note = "in full only " + filters.join(", ").toStdString() + " (" + std::to_string(shown) + " of " +
                 std::to_string(all) + " events, the others faint)";
  }
  return saved;
}

void ExploreWindow::showStatus(const QString& text) { status_->setText(text); }

}  // namespace quenfar::gui
