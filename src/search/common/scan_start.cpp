#include "search/common/scan_start.h"

#include "astro/time_conversions.h"
#include "output/natal_positions.h"
#include "search/common/event_table.h"

namespace quenfar {

bool BeginScan(Quenfar& q, bool withNatal) {
  q.startDateText = q.txtStartdate;
  q.endDateText = q.txtEndDate;
  if (withNatal) q.natalDateText = q.txtNatalDate;
  const auto start = ParseDateText(q, q.startDateText);
  const auto end = ParseDateText(q, q.endDateText);
  if (!start || !end) return false;
  if (withNatal && !ParseDateText(q, q.natalDateText)) return false;
  if (q.busy) q.busy(true);
  q.txtResults[q.pairMode == 0 ? 0 : 1].clear();
  if (withNatal) PrepareNatalMoment(q);
  q.startJd = GetJulianDay(*start);
  q.endJd = GetJulianDay(*end);
  ResetEventTable(q);
  return true;
}

}  // namespace quenfar
