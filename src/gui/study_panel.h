// The study of the Explore window's events against a series: a series file
// and the study's options chosen, the study run on a worker thread (the
// window never waits), its table sorted by q-value (any column sorts), and
// the average path of the chosen row's group over the band of chance;
// the table exported as CSV, the graph saved as PNG or SVG.
#pragma once

#include <QWidget>
#include <memory>
#include <optional>
#include <string>

#include "commands/command_result.h"
#include "output/chart/chart_model.h"
#include "research/event_study.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStandardItemModel;
class QTableView;

namespace quenfar::gui {

class UserDialogs;
class StudyGraphView;

class StudyPanel : public QWidget {
  Q_OBJECT

 public:
  explicit StudyPanel(UserDialogs& dialogs, QWidget* parent = nullptr);
  ~StudyPanel() override;

  // The events studied: the result shown in the Explore window, studied on
  // the given threads (0: every core). A study of earlier results is cleared.
  void setResults(std::shared_ptr<const Result> result, int threads = 0);

  // Whether a study is being run.
  bool running() const { return running_; }
  const StudyResult* study() const { return study_ ? &*study_ : nullptr; }
  // The group whose path the graph shows; -1 for none.
  int shownGroup() const { return shownGroup_; }
  QTableView* table() const { return table_; }

 public slots:
  void chooseSeries();  // a series file, by the file dialog
  void runStudy();      // the study of the events against the series
  void exportTable();   // the study table as CSV, to a file the user chooses
  void saveGraph(bool svg);

 signals:
  // A study (or why there is none) is shown.
  void studyReady();
  // The series studied, to be drawn under the graph on its time axis; no
  // points when there is none (new results, a series that was not read).
  void seriesShown(const SeriesStrip& strip);

 private:
  struct Outcome;
  void showOutcome(const Outcome& outcome);
  void showGroupOfRow();

  UserDialogs& dialogs_;
  std::shared_ptr<const Result> result_;
  int threads_ = 0;
  std::string seriesPath_, lastFolder_;
  std::optional<StudyResult> study_;
  std::string studiedSeries_;  // "FILE, column C, N bars"
  std::optional<Series> series_read_;  // the series of the study shown
  int shownGroup_ = -1;
  bool running_ = false;
  int generation_ = 0;

  QLabel *series_ = nullptr, *status_ = nullptr;
  QLineEdit *column_ = nullptr, *horizons_ = nullptr, *seed_ = nullptr;
  QComboBox *change_ = nullptr, *null_ = nullptr;
  QSpinBox *window_ = nullptr, *draws_ = nullptr;
  QCheckBox* split_ = nullptr;
  QPushButton *run_ = nullptr, *export_ = nullptr, *savePng_ = nullptr, *saveSvg_ = nullptr;
  QStandardItemModel* model_ = nullptr;
  QTableView* table_ = nullptr;
  StudyGraphView* graph_ = nullptr;
};

}  // namespace quenfar::gui
