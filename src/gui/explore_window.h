// The Explore window: the results of the last command as a table of its
// events (sortable, filtered, copied as tab-separated text, exported as
// CSV) and as a graph of the same range with the events marked (zoom and
// pan along the time axis, the kind of graph and the graphic ephemeris'
// fold to choose, saved as PNG or SVG); and the study of the events
// against a series the user loads (StudyPanel). A click on a mark selects its row;
// selecting a row singles out its mark. The curves are sampled on a worker
// thread: the window paints what it has meanwhile and never waits.
#pragma once

#include <QWidget>

#include <atomic>
#include <memory>
#include <string>

#include "astro/ephemeris.h"
#include "commands/command_result.h"
#include "output/chart/chart_model.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QTimer;

namespace quenfar::gui {

class ChartView;
class ExploreFilter;
class StudyPanel;
class ExploreTableModel;
class UserDialogs;

// The frame geometry of the Explore window on a screen's free area, given
// the main window's frame geometry, the window manager's frame (title bar
// and borders; empty before the window is framed) and the preferred size
// of the window's inside: the size bounded to the area, beside the main
// window (right, else left) where it fits, else over the main window, and
// always inside the area.
QRect ExploreGeometry(const QRect& area, const QRect& mainFrame, const QSize& frame, const QSize& preferred);

// The size the Explore window would like, pixels.
inline constexpr int kExploreWidth = 1400, kExploreHeight = 900;

class ExploreWindow : public QWidget {
  Q_OBJECT
 public:
  explicit ExploreWindow(UserDialogs& dialogs, QWidget* parent = nullptr);
  ~ExploreWindow() override;

  // Shows a command's result (kept, shared with its maker), its curves
  // sampled with the ephemeris settings its runs were found on; a study of
  // it runs on the given threads (0: every core). Results equal to those
  // shown change nothing.
  void setResults(std::shared_ptr<const Result> result, int threads = 0);

  // Sizes and places the window for its first showing: as large as it
  // likes to be where the screen of the main window has room, else as much
  // as the screen's free area holds (less the window manager's frame);
  // beside the main window where there is room, else over it.
  void placeBeside(const QWidget* main);

  // Whether curves are being sampled.
  bool drawing() const { return pending_ != 0; }

  ChartView* chartView() const { return view_; }
  QTableView* table() const { return table_; }
  ExploreTableModel* model() const { return model_; }
  ExploreFilter* filter() const { return filter_; }
  StudyPanel* studyPanel() const { return study_; }
  // The series studied, drawn under the graph on its time axis (no points: none).
  void setSeriesStrip(const SeriesStrip& strip);

 public slots:
  void copyRows();           // the selected rows (or every row shown) with the headings, tab-separated
  void exportCsv();          // every row shown, to a file the user chooses
  void saveGraph(bool svg);  // the graph as shown, to a file the user chooses

 signals:
  // A graph sampled for the current view is shown.
  void chartReady();

 private:
  void buildControls();
  void fillFilters();
  void replan();
  void requestSampling();
  void startSampling();
  void filterChanged();
  void selectEvent(int event);
  void rowSelected();
  void showStatus(const QString& text);
  // The sampled graph as it is saved: titled with the view's range when
  // zoomed, and with the filter whose rows' marks alone are drawn in full.
  Chart SavedChart() const;
  std::string dialogFolder() const;

  UserDialogs& dialogs_;
  std::shared_ptr<const Result> result_;
  std::shared_ptr<const EphemerisSettings> settings_;
  std::shared_ptr<const Chart> plan_;     // the graph without samples
  std::shared_ptr<const Chart> sampled_;  // the last sampled graph shown
  std::shared_ptr<std::atomic<bool>> cancel_;  // of the sampling under way
  int generation_ = 0;
  int pending_ = 0;
  std::string lastFolder_;

  ExploreTableModel* model_ = nullptr;
  ExploreFilter* filter_ = nullptr;
  ChartView* view_ = nullptr;
  QTableView* table_ = nullptr;
  QComboBox *kind_ = nullptr, *modulo_ = nullptr, *body_ = nullptr, *event_ = nullptr;
  QLineEdit* find_ = nullptr;
  QLabel *count_ = nullptr, *drawingLabel_ = nullptr, *status_ = nullptr;
  QPushButton *savePng_ = nullptr, *saveSvg_ = nullptr;
  QTimer* samplingTimer_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  StudyPanel* study_ = nullptr;
  SeriesStrip strip_;
};

}  // namespace quenfar::gui
