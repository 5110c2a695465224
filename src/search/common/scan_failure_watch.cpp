#include "search/common/scan_failure_watch.h"

namespace quenfar {

ScanFailureWatch::ScanFailureWatch(Quenfar& q)
    : q_(q), earlierNotes_(std::move(q.unavailableBodies)), eventRow_(q.eventRowCount), dataRow_(q.dataOutputRowCount) {
  q_.unavailableBodies.clear();
}

ScanFailureWatch::~ScanFailureWatch() { q_.unavailableBodies.merge(earlierNotes_); }

void ScanFailureWatch::DropRows() {
  q_.eventRowCount = eventRow_;
  q_.eventTable.resize(static_cast<size_t>(eventRow_));
  q_.eventTable.resize(static_cast<size_t>(eventRow_) + 1);
  q_.dataOutputRowCount = dataRow_;
  q_.dataOutput.resize(static_cast<size_t>(dataRow_));
  q_.dataOutput.resize(static_cast<size_t>(dataRow_) + 1);
}

}  // namespace quenfar
