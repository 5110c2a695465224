/*
 * Lines up the events of the last search's results with a time series read from a CSV file and
 * shows, for each group of events and horizon, how the series changed. chooseSeries keeps a path,
 * and runStudy reads the options from the controls and runs the reading and the study on a worker
 * thread over copies. When the work finishes, a generation count drops outcomes whose results have
 * since been replaced. showOutcome fills the sortable table and selects the strongest group's row,
 * and StudyGraphView paints that group's graph. The export and save buttons work only while a
 * study is held, and setResults clears a shown study.
 */
#include "gui/study_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cstdio>
#include <random>

#include "app/atomic_file.h"
#include "gui/user_dialogs.h"
#include "plot/chart_files.h"
#include "plot/study_painter.h"
#include "research/event_groups.h"
#include "base/program_text.h"
#include "research/series_file.h"
#include "research/study_files.h"
#include "research/study_graph.h"

namespace quenfar::gui {

// The graph of the group the table's chosen row belongs to.
class StudyGraphView : public QWidget {
 public:
  explicit StudyGraphView(QWidget* parent) : QWidget(parent) {
    setMinimumHeight(200);
    // An empty graph at the start gets the placeholder message, so the view never paints a blank
    // area.
    setGraph(StudyGraph{});
  }
  void setGraph(StudyGraph graph) {
    graph_ = std::move(graph);
    // A graph with neither a path nor a message of its own gets the instructions as its message; a
    // graph that carries its own message keeps it.
    if (graph_.path.empty() && graph_.empty.empty())
      graph_.empty = "Choose a series file and run the study: the average path of the group of the chosen row "
                     "shows here.";
    update();
  }
  const StudyGraph& graph() const { return graph_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    QFont f = font();
    // A font set in points reports a pixel size of -1, so a 13-pixel size is given then for the
    // painting.
    if (f.pixelSize() <= 0) f.setPixelSize(13);
    plot::PaintStudyGraph(painter, QRectF(rect()), graph_, f);
  }

 private:
  StudyGraph graph_;
};

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Formats one number with a printf format into at most 63 characters; for example, 0.0123456 with
// "%.4g" gives "0.01235".
std::string Number(double v, const char* format) {
  char text[64];
  std::snprintf(text, sizeof text, format, v);
  return text;
}

// The table's columns, each with its tooltip.
enum Column { kGroup, kHorizon, kUsed, kMean, kSe, kZ, kP, kQ, kBand, kNull, kDraws, kWarning, kColumns };
// Both arrays are indexed by Column, so their order must follow the enum.
const char* const kHeadings[kColumns] = {"Group", "Horizon", "Events", "Mean change", "SE", "z", "p", "q",
                                         "Chance band", "Null", "Draws", "Warning"};
const char* const kTooltips[kColumns] = {
    "Group: events of one kind, bodies and aspect, each counted once",
    "Horizon: bars from the last bar before the event; 1 is the move of the event's own bar",
    "Events: the group's events with the longest horizon's bars after them (those counted)",
    "Mean change: the group's mean change of the series over the horizon",
    "SE: the standard error of that mean (the changes' spread over the root of their number)",
    "z: how many spreads of the null the mean lies from the null's mean",
    "p: the share of null draws at least as far from the null's mean as the group's (two-sided)",
    "q: p corrected for the many groups and horizons tested (Benjamini-Hochberg); read q, not p",
    "Chance band: the middle 95 % of the group's mean change under the null",
    "Null: shift (the events moved together), years (by whole years) or bars (drawn at random)",
    "Draws: the null draws the p-value comes from (a clear null stops early)",
    "Warning: events closer together than the horizon, whose changes overlap"};

// The group index each row holds, under this role.
constexpr int kGroupRole = Qt::UserRole + 1;

}  // namespace

// Built on the worker thread and handed to the GUI thread by value through the future; exactly one
// of study and problem is set.
struct StudyPanel::Outcome {
  SeriesStrip strip;  // the series read, on the time axis of the results
  std::optional<StudyResult> study;
  std::optional<Series> series;  // as read
  std::string studied;  // the series as the table names it
  std::string problem;  // not empty: no study, and why
};

StudyPanel::StudyPanel(UserDialogs& dialogs, QWidget* parent) : QWidget(parent), dialogs_(dialogs) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // Makes a named push button, adds it to the given bar and returns it, so the panel keeps the
  // buttons it needs.
  const auto button = [&](const char* name, const QString& text, QBoxLayout* bar) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(name);
    bar->addWidget(b);
    return b;
  };
  auto* fileBar = new QHBoxLayout();
  QPushButton* choose = button("cmdChooseSeries", "Series file...", fileBar);
  series_ = new QLabel("No series: choose a CSV file of dates and values.", this);
  series_->setObjectName("lblSeries");
  fileBar->addWidget(series_, 1);
  fileBar->addWidget(new QLabel("Column:", this));
  column_ = new QLineEdit(this);
  column_->setObjectName("txtSeriesColumn");
  column_->setPlaceholderText("Close, or the first");
  column_->setMaximumWidth(140);
  fileBar->addWidget(column_);
  layout->addLayout(fileBar);

  auto* optionBar = new QHBoxLayout();
  optionBar->addWidget(new QLabel("Change:", this));
  change_ = new QComboBox(this);
  change_->setObjectName("cmbChange");
  // Each entry carries its enum value as an int, and runStudy casts it back.
  for (ChangeKind k : {ChangeKind::kPercent, ChangeKind::kLog, ChangeKind::kDifference})
    change_->addItem(ChangeKindName(k), static_cast<int>(k));
  optionBar->addWidget(change_);
  optionBar->addWidget(new QLabel("Horizons:", this));
  horizons_ = new QLineEdit("1,5,10,20", this);
  horizons_->setObjectName("txtHorizons");
  horizons_->setMaximumWidth(120);
  optionBar->addWidget(horizons_);
  optionBar->addWidget(new QLabel("Path:", this));
  window_ = new QSpinBox(this);
  window_->setObjectName("spnWindow");
  window_->setRange(0, kMaxStudyWindow);
  window_->setValue(30);
  window_->setSuffix(" bars each side");
  optionBar->addWidget(window_);
  optionBar->addWidget(new QLabel("Null:", this));
  null_ = new QComboBox(this);
  null_->setObjectName("cmbNull");
  for (NullKind k : {NullKind::kShift, NullKind::kYears, NullKind::kBars}) null_->addItem(NullKindName(k), static_cast<int>(k));
  null_->setToolTip("shift: the group's events moved together by a random offset (keeps their spacing); years: by "
                    "whole years (keeps the season too); bars: as many bars drawn at random");
  optionBar->addWidget(null_);
  optionBar->addWidget(new QLabel("Draws:", this));
  draws_ = new QSpinBox(this);
  draws_->setObjectName("spnDraws");
  // At the spin box's lowest value, kAutoDraws, the text "auto" shows instead of the number.
  draws_->setRange(kAutoDraws, kMaxStudyDraws);
  draws_->setSpecialValueText("auto");  // enough for the table
  draws_->setValue(kAutoDraws);
  draws_->setToolTip("Null draws per group at most: auto gives enough for the number of tests in the table; 0 tests nothing");
  optionBar->addWidget(draws_);
  optionBar->addWidget(new QLabel("Seed:", this));
  seed_ = new QLineEdit(this);
  seed_->setObjectName("txtSeed");
  seed_->setPlaceholderText("new");
  seed_->setMaximumWidth(110);
  optionBar->addWidget(seed_);
  split_ = new QCheckBox("A pair's two orders as two groups", this);
  split_->setObjectName("chkSplitPairs");
  split_->setToolTip("Unticked, \"Mars 090 Saturn\" and \"Saturn 090 Mars\" are one group and each event counts once");
  optionBar->addWidget(split_);
  optionBar->addStretch(1);
  run_ = button("cmdRunStudy", "Run the study", optionBar);
  layout->addLayout(optionBar);

  auto* splitter = new QSplitter(Qt::Horizontal, this);
  model_ = new QStandardItemModel(0, kColumns, this);
  for (int c = 0; c < kColumns; ++c) {
    model_->setHeaderData(c, Qt::Horizontal, kHeadings[c]);
    model_->setHeaderData(c, Qt::Horizontal, kTooltips[c], Qt::ToolTipRole);
  }
  // Sorting reads the UserRole data, so numeric columns sort by number rather than by their text.
  model_->setSortRole(Qt::UserRole);
  table_ = new QTableView(splitter);
  table_->setObjectName("tblStudy");
  table_->setModel(model_);
  table_->setSortingEnabled(true);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setAlternatingRowColors(true);
  table_->verticalHeader()->setVisible(false);
  // Each row is one text line plus 6 pixels high.
  table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);  // a line a row
  table_->horizontalHeader()->setStretchLastSection(true);
  graph_ = new StudyGraphView(splitter);
  graph_->setObjectName("studyGraph");
  splitter->addWidget(table_);
  splitter->addWidget(graph_);
  splitter->setStretchFactor(0, 1);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({600, 600});
  layout->addWidget(splitter, 1);

  auto* bottom = new QHBoxLayout();
  status_ = new QLabel(this);
  status_->setObjectName("lblStudyStatus");
  status_->setWordWrap(true);
  bottom->addWidget(status_, 1);
  export_ = button("cmdExportStudy", "Export table as CSV...", bottom);
  savePng_ = button("cmdSaveStudyPng", "Save graph as PNG...", bottom);
  saveSvg_ = button("cmdSaveStudySvg", "Save graph as SVG...", bottom);
  layout->addLayout(bottom);
  for (QPushButton* b : {export_, savePng_, saveSvg_}) b->setEnabled(false);

  connect(choose, &QPushButton::clicked, this, &StudyPanel::chooseSeries);
  connect(run_, &QPushButton::clicked, this, &StudyPanel::runStudy);
  connect(export_, &QPushButton::clicked, this, &StudyPanel::exportTable);
  connect(savePng_, &QPushButton::clicked, this, [this] { saveGraph(false); });
  connect(saveSvg_, &QPushButton::clicked, this, [this] { saveGraph(true); });
  // Choosing another row redraws the graph for that row's group.
  connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { showGroupOfRow(); });
}

StudyPanel::~StudyPanel() = default;

// Replaces the results that a study is run on. Raising the generation makes a study still running
// drop its outcome when it ends. Running is cleared so that the button works again, and the series
// strip is emptied. A study already shown is cleared with its table, graph and buttons, because it
// no longer belongs to these results.
void StudyPanel::setResults(std::shared_ptr<const Result> result, int threads) {
  result_ = std::move(result);
  threads_ = threads;
  ++generation_;  // a study under way is of the results before
  running_ = false;
  run_->setEnabled(true);
  emit seriesShown(SeriesStrip{});
  if (study_) {
    study_.reset();
    model_->removeRows(0, model_->rowCount());
    shownGroup_ = -1;
    graph_->setGraph(StudyGraph{});
    for (QPushButton* b : {export_, savePng_, saveSvg_}) b->setEnabled(false);
    status_->setText("New results: run the study again for them.");
  }
}

// A cancelled dialog leaves the series as it was; a chosen file also sets the folder for the next
// dialogs here.
void StudyPanel::chooseSeries() {
  FileDialogSetup setup;
  setup.title = "Choose a series file";
  setup.filterName = "Series files (CSV)";
  setup.filterPattern = "*.csv *.txt";
  setup.folder = lastFolder_;
  const std::optional<QString> chosen = dialogs_.ChooseFile(this, setup);
  if (!chosen) return;
  seriesPath_ = chosen->toStdString();
  lastFolder_ = QFileInfo(*chosen).absolutePath().toStdString();
  series_->setText(*chosen);
  status_->setText("Run the study to line the events up with this series.");
}

void StudyPanel::runStudy() {
  if (running_) return;
  if (!result_ || result_->runs.empty()) {
    status_->setText("No results yet: run a search first.");
    return;
  }
  if (seriesPath_.empty()) {
    status_->setText("Choose a series file first.");
    return;
  }
  StudyOptions options;
  options.horizons.clear();
  // Empty items are skipped and each item is trimmed: "1, 5,,20" gives 1, 5 and 20. An item such
  // as "0", "x" or one above kMaxStudyHorizon stops the run with a warning.
  for (const QString& item : horizons_->text().split(',', Qt::SkipEmptyParts)) {
    bool ok = false;
    const int h = item.trimmed().toInt(&ok);
    if (!ok || h < 1 || h > kMaxStudyHorizon) {
      dialogs_.ShowMessage(this, "Study", "The horizons are bars from 1 to " + QString::number(kMaxStudyHorizon) +
                                              ", comma-separated, such as 1,5,10,20: \"" + horizons_->text() + "\" is not.",
                           MessageIcon::kWarning);
      return;
    }
    options.horizons.push_back(h);
  }
  // A text with no items at all, such as "" or ",", gives no horizons.
  if (options.horizons.empty()) {
    dialogs_.ShowMessage(this, "Study", "Give at least one horizon, such as 1,5,10,20.", MessageIcon::kWarning);
    return;
  }
  options.window = window_->value();
  options.draws = draws_->value();
  options.change = static_cast<ChangeKind>(change_->currentData().toInt());
  options.null = static_cast<NullKind>(null_->currentData().toInt());
  if (seed_->text().trimmed().isEmpty()) {
    // A new seed stays below a billion, so it is short enough to retype; the status line shows it
    // so the same draws can be made again.
    options.seed = std::random_device{}() % 1000000000u;
  } else {
    bool ok = false;
    const qulonglong seed = seed_->text().trimmed().toULongLong(&ok);
    if (!ok || seed > 999999999999999999ULL) {
      dialogs_.ShowMessage(this, "Study", "The seed is a whole number from 0 to 999999999999999999, or empty for a new one.",
                           MessageIcon::kWarning);
      return;
    }
    options.seed = seed;
  }
  options.threads = threads_;
  SeriesFormat format;
  format.dateFormatMode = result_->style.dates.mode;
  format.dateSeparator = result_->style.dates.separator;
  format.column = column_->text().trimmed().toStdString();
  const bool split = split_->isChecked();
  // The worker gets copies, and the results through a shared pointer that keeps them alive, so it
  // reads none of the panel's members while it runs.
  const std::shared_ptr<const Result> result = result_;
  const std::string path = seriesPath_;
  running_ = true;
  run_->setEnabled(false);
  status_->setText("Studying the events against the series...");
  const int generation = generation_;
  auto* watcher = new QFutureWatcher<Outcome>(this);
  // Runs on the GUI thread when the work ends. The watcher is deleted in every case, but an
  // outcome of earlier results leaves the panel as setResults made it.
  connect(watcher, &QFutureWatcher<Outcome>::finished, this, [this, watcher, generation] {
    watcher->deleteLater();
    if (generation != generation_) return;  // the results changed meanwhile
    running_ = false;
    run_->setEnabled(true);
    showOutcome(watcher->result());
    emit studyReady();
  });
  // Reads the series, which fails with the reader's problem. Then it pairs each bar's moment in
  // the results' time zone with its value for the strip, and studies the runs' events against the
  // series. A failed study gives a problem that names the file.
  watcher->setFuture(QtConcurrent::run([result, path, format, options, split]() {
    Outcome o;
    SeriesRead read = ReadSeriesFile(path, format);
    if (!read.series) {
      o.problem = read.problem;
      return o;
    }
    o.studied = StudiedSeriesText(path, *read.series);
    o.series = read.series;
    const std::vector<double> moments = BarMoments(*read.series, result->style.zone);
    o.strip.label = read.series->column + " (" + QFileInfo(QString::fromStdString(path)).fileName().toStdString() + ")";
    for (size_t i = 0; i < moments.size(); ++i) o.strip.points.emplace_back(moments[i], read.series->value[i]);
    StudyResult s = StudyCommandEvents(result->runs, result->style.captions(), result->style.zone, *read.series,
                                       options, split);
    if (!s.ok()) {
      o.problem = "No study of the events against " + path + ": " + s.problem;
      return o;
    }
    o.study = std::move(s);
    return o;
  }));
}

// Clears the table, the study, the graph and the buttons first, so that a failed study leaves
// nothing of an earlier one on show. The problem then goes both to the status line and to a
// warning box.
void StudyPanel::showOutcome(const Outcome& outcome) {
  emit seriesShown(outcome.strip);
  model_->removeRows(0, model_->rowCount());
  study_.reset();
  shownGroup_ = -1;
  graph_->setGraph(StudyGraph{});
  for (QPushButton* b : {export_, savePng_, saveSvg_}) b->setEnabled(false);
  if (!outcome.study) {
    status_->setText(Q(outcome.problem));
    dialogs_.ShowMessage(this, "Study", Q(outcome.problem), MessageIcon::kWarning);
    return;
  }
  study_ = outcome.study;
  studiedSeries_ = outcome.studied;
  series_read_ = outcome.series;
  int found = 0;
  // Sorting is off while rows are added, so the view does not re-sort after each row.
  table_->setSortingEnabled(false);
  // The rows in the order of the table the shell writes: by q, then p,
  // name and horizon; the q column sorts by that rank, so that rows of the
  // same q stand in the order of their p.
  struct Row {
    size_t group;
    const HorizonStats* h;
  };
  std::vector<Row> rows;
  for (size_t g = 0; g < study_->groups.size(); ++g)
    for (const HorizonStats& h : study_->groups[g].horizons) rows.push_back({g, &h});
  // For example, two rows with q 0.01 and p 0.004 and 0.002 rank with the p 0.002 row first; equal
  // q and p fall back to the group name, then the horizon.
  std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
    if (a.h->q != b.h->q) return a.h->q < b.h->q;
    if (a.h->p != b.h->p) return a.h->p < b.h->p;
    const std::string &na = study_->groups[a.group].name, &nb = study_->groups[b.group].name;
    if (na != nb) return na < nb;
    return a.h->horizon < b.h->horizon;
  });
  for (size_t rank = 0; rank < rows.size(); ++rank) {
    const size_t g = rows[rank].group;
    const GroupStudy& group = study_->groups[g];
    const HorizonStats& h = *rows[rank].h;
    QList<QStandardItem*> row;
    auto add = [&](const QString& text, const QVariant& sortBy) {
      auto* item = new QStandardItem(text);
      item->setData(sortBy, Qt::UserRole);
      item->setData(static_cast<int>(g), kGroupRole);
      row << item;
    };
    add(Q(group.name), Q(group.name));
    add(QString::number(h.horizon), h.horizon);
    add(QString::number(h.count), h.count);
    add(Q(Number(h.mean, "%.6g")), h.mean);
    add(Q(Number(h.standardError, "%.3g")), h.standardError);
    add(Q(Number(h.z, "%.2f")), h.z);
    add(Q(Number(h.p, "%.4g")), h.p);
    // The q column sorts by this rank rather than by q, so the initial sort by q keeps the order
    // worked out above.
    add(Q(Number(h.q, "%.4g")), static_cast<qulonglong>(rank));
    // With no null draws the chance band and the null are blank or "none"; the band sorts by its
    // lower end.
    add(h.draws > 0 ? Q(Number(h.chanceLow, "%.4g") + " to " + Number(h.chanceHigh, "%.4g")) : QString(), h.chanceLow);
    add(h.draws > 0 ? QString(NullKindName(study_->options.null)) : QString("none"), h.draws > 0 ? NullKindName(study_->options.null) : "none");
    add(QString::number(h.draws), h.draws);
    const QString warning = h.overlapping ? "events closer than the horizon" : QString();
    add(warning, warning);
    model_->appendRow(row);
    // Counts group and horizon pairs, not groups, for the status line.
    found += h.q < 0.05 ? 1 : 0;
  }
  table_->setSortingEnabled(true);
  // Sorting by q ascending puts the rows in rank order at the start.
  table_->sortByColumn(kQ, Qt::AscendingOrder);
  table_->resizeColumnsToContents();
  for (QPushButton* b : {export_, savePng_, saveSvg_}) b->setEnabled(true);
  status_->setText(QString("%1 groups against %2: the %3 null, at most %4 draws a group, seed %5 (give it as the "
                           "seed to draw the same sets again); %6 group and horizon pairs with q < 0.05.")
                       .arg(study_->groups.size())
                       .arg(Q(studiedSeries_))
                       .arg(NullKindName(study_->options.null))
                       .arg(study_->maxDraws)
                       .arg(study_->options.seed)
                       .arg(found));
  // The first row in rank order that belongs to the strongest group is selected; row 0 is selected
  // when no row does.
  const int strongest = StrongestGroup(*study_);
  if (model_->rowCount() > 0) {
    int row = 0;
    for (int r = 0; r < model_->rowCount(); ++r)
      if (model_->index(r, 0).data(kGroupRole).toInt() == strongest) {
        row = r;
        break;
      }
    table_->selectRow(row);
  }
  // Draws the graph here as well, from the current row or, with none current, from the strongest
  // group.
  showGroupOfRow();
}

// The group comes from the current row's group role, or from StrongestGroup when no row is
// current. shownGroup_ records it, so that saveGraph knows a graph is shown.
void StudyPanel::showGroupOfRow() {
  if (!study_) return;
  const QModelIndex current = table_->selectionModel()->currentIndex();
  const int group = current.isValid() ? current.data(kGroupRole).toInt() : StrongestGroup(*study_);
  shownGroup_ = group;
  graph_->setGraph(PlanStudyGraph(*study_, group, studiedSeries_));
}

// Writes the CSV atomically, and then the settings JSON beside it, but only when the CSV
// succeeded, a path beside it is given and the series read is held. Either write's error shows a
// warning instead of the status.
void StudyPanel::exportTable() {
  if (!study_) return;
  const std::optional<QString> chosen =
      dialogs_.ChooseFile(this, SaveFileSetup("Export the study as CSV", "csv", lastFolder_, "study.csv"));
  if (!chosen) return;
  lastFolder_ = QFileInfo(*chosen).absolutePath().toStdString();
  // The table, and beside it the settings it was made with.
  const std::string path = chosen->toStdString();
  std::string error = WriteFileAtomically(path, StudyTableCsv(*study_));
  const std::string beside = SettingsFileBeside(path);
  if (error.empty() && !beside.empty() && series_read_) {
    StudySettings settings;
    settings.program = std::string("quenfar ") + kVersionText;
    settings.command = result_ ? result_->caption : std::string();
    settings.seriesFile = seriesPath_;
    // Without results, the settings record a zone of 0.0.
    settings.zone = result_ ? result_->style.zone : TimeZone(0.0);
    // Records whether the draws were given as a number rather than left at auto.
    settings.drawsGiven = study_->options.draws != kAutoDraws;
    settings.splitPairs = split_->isChecked();
    error = WriteFileAtomically(beside, StudySettingsJson(*study_, *series_read_, settings, "study", path));
  }
  if (!error.empty()) {
    dialogs_.ShowMessage(this, "Export the study", Q(error), MessageIcon::kWarning);
    return;
  }
  status_->setText("Wrote the study table to " + *chosen + (beside.empty() ? QString() : " and its settings to " + Q(beside)) + ".");
}

// Needs a shown group. A path whose extension plot::ImageFormatOf does not know gets ".svg" or
// ".png" added; for example, "graph" becomes "graph.svg".
void StudyPanel::saveGraph(bool svg) {
  if (!study_ || shownGroup_ < 0) return;
  const std::optional<QString> chosen = dialogs_.ChooseFile(
      this, SaveFileSetup(svg ? "Save the study's graph as SVG" : "Save the study's graph as PNG", svg ? "svg" : "png",
                          lastFolder_, svg ? "study.svg" : "study.png"));
  if (!chosen) return;
  lastFolder_ = QFileInfo(*chosen).absolutePath().toStdString();
  std::string path = chosen->toStdString();
  if (plot::ImageFormatOf(path) == plot::ImageFormat::kNone) path += svg ? ".svg" : ".png";
  // The image is at least 1200 by 700 pixels, or the view's size where that is larger.
  const QSize size(std::max(graph_->width(), 1200), std::max(graph_->height(), 700));
  const std::string error = plot::SaveStudyGraphImage(graph_->graph(), size, path);
  if (!error.empty()) {
    dialogs_.ShowMessage(this, "Save the study's graph", Q(error), MessageIcon::kWarning);
    return;
  }
  status_->setText("Saved the graph to " + Q(path) + ".");
}

}  // namespace quenfar::gui
