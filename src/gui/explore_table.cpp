/*
 * Backs the Explore table: ExploreTableModel takes a shared result, lists its explored events and
 * builds every cell's text once in setResults, so data only looks up a flat text array or, for
 * sorting a numeric column, asks for the cell's number. ExploreFilter sits over the model and
 * sorts by kSortRole, ignoring case. It accepts a row only when its event involves the chosen
 * body, its event column reads the chosen name and, if text is set, some column contains it. Each
 * filter setter invalidates the filter only when its value changes.
 */
#include "gui/explore_table.h"

namespace quenfar::gui {

ExploreTableModel::ExploreTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void ExploreTableModel::setResults(std::shared_ptr<const Result> result) {
  beginResetModel();
  result_ = std::move(result);
  // A null result gives no rows. texts_ is row-major: the cell at row 2, column 3 sits at 2 *
  // kExploreColumnCount + 3.
  events_ = result_ ? ExploredEvents(*result_) : std::vector<EventRef>();
  texts_.clear();
  texts_.reserve(events_.size() * kExploreColumnCount);
  for (const EventRef& r : events_)
    for (int c = 0; c < kExploreColumnCount; ++c)
      texts_.push_back(QString::fromStdString(ExploreCellText(*result_, r, c)));
  endResetModel();
}

int ExploreTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(events_.size());
}

int ExploreTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kExploreColumnCount; }

QVariant ExploreTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || !result_ || index.row() >= rowCount() || index.column() >= kExploreColumnCount) return QVariant();
  const size_t row = static_cast<size_t>(index.row());
  const int column = index.column();
  switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
      return texts_[row * kExploreColumnCount + static_cast<size_t>(column)];
    case kSortRole:
      // Numeric columns sort by number, so 9 comes before 10, which text order would reverse.
      if (ExploreColumnIsNumeric(column)) return ExploreCellNumber(*result_, events_[row], column);
      return texts_[row * kExploreColumnCount + static_cast<size_t>(column)];
    case Qt::TextAlignmentRole:
      // Times are numeric for sorting but stay left-aligned like the text columns.
      if (ExploreColumnIsNumeric(column) && column != kColLocalTime && column != kColUtc &&
          column != kColInfluenceStart && column != kColInfluenceEnd)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
      return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default:
      return QVariant();
  }
}

QVariant ExploreTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return QVariant();
  if (orientation == Qt::Horizontal) return QString::fromUtf8(ExploreHeading(section));
  // Vertical headings number the rows from 1.
  return section + 1;
}

ExploreFilter::ExploreFilter(QObject* parent) : QSortFilterProxyModel(parent) {
  setSortRole(ExploreTableModel::kSortRole);
  setSortCaseSensitivity(Qt::CaseInsensitive);
}

void ExploreFilter::setBody(int body) {
  if (body == body_) return;
  body_ = body;
  invalidateFilter();
}

void ExploreFilter::setEventName(const QString& name) {
  if (name == eventName_) return;
  eventName_ = name;
  invalidateFilter();
}

void ExploreFilter::setText(const QString& text) {
  if (text == text_) return;
  text_ = text;
  invalidateFilter();
}

bool ExploreFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
  const auto* model = qobject_cast<const ExploreTableModel*>(sourceModel());
  if (!model || !model->result() || sourceRow < 0 || sourceRow >= static_cast<int>(model->events().size())) return false;
  const EventRef r = model->events()[static_cast<size_t>(sourceRow)];
  // A body of -1 skips this test and so accepts every body.
  if (body_ >= 0 && !EventInvolves(EventAt(*model->result(), r), static_cast<int16_t>(body_))) return false;
  // The name is compared with the model's display text for the event column, so it must read
  // exactly as that column does.
  if (!eventName_.isEmpty() &&
      model->index(sourceRow, kColEvent, sourceParent).data().toString() != eventName_)
    return false;
  if (text_.isEmpty()) return true;
  // The row is accepted as soon as any one column contains the text, whatever its case.
  for (int c = 0; c < kExploreColumnCount; ++c)
    if (model->index(sourceRow, c, sourceParent).data().toString().contains(text_, Qt::CaseInsensitive)) return true;
  return false;
}

}  // namespace quenfar::gui
