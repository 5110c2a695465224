// The Explore window's table: the events of the last command, one row each
// (row n is explored event n, the index the graph's marks carry), with
// column headings, sortable by any column and filtered by body, event and
// text.
#pragma once

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>

#include <memory>
#include <vector>

#include "commands/command_result.h"
#include "output/chart/explored_events.h"

namespace quenfar::gui {

class ExploreTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  // What a numeric column sorts by: its number (a time by its Julian day);
  // a text column by its text.
  static constexpr int kSortRole = Qt::UserRole + 1;

  explicit ExploreTableModel(QObject* parent = nullptr);

  // The result of the command to show; nothing for none.
  void setResults(std::shared_ptr<const Result> result);
  const Result* result() const { return result_.get(); }
  const std::vector<EventRef>& events() const { return events_; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  std::shared_ptr<const Result> result_;
  std::vector<EventRef> events_;
  std::vector<QString> texts_;  // row by row, kExploreColumnCount a row
};

class ExploreFilter : public QSortFilterProxyModel {
  Q_OBJECT
 public:
  explicit ExploreFilter(QObject* parent = nullptr);

  // Rows of events that involve the body (-1: any), whose event column
  // reads the name (empty: any), and with the text in a column (any case;
  // empty: any).
  void setBody(int body);
  void setEventName(const QString& name);
  void setText(const QString& text);

 protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

 private:
  int body_ = -1;
  QString eventName_, text_;
};

}  // namespace quenfar::gui
