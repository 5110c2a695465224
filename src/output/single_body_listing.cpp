#include "output/single_body_listing.h"

#include <string>
#include <utility>

#include "base/number_text.h"

namespace quenfar {

void ListSingleBodyEvents(Quenfar& q) {
  std::string text;
  for (int32_t i = 1; i <= q.eventRowCount && static_cast<size_t>(i) < q.eventTable.size(); ++i) {
    const EventRow& row = q.eventTable[static_cast<size_t>(i)];
    const int16_t body = ToInt16HalfEven(Val(row[0]));
    const std::string caption =
        body >= 0 && body <= kLastBodyIndex ? q.chkP1PlanetsCaption[static_cast<size_t>(body)] : std::string();
    text += q.lineEnd + caption + " " + row[3] + " = " + row[2];
  }
  text += q.lineEnd;
  q.txtResults[q.pairMode == 0 ? 0 : 1] = std::move(text);
}

}  // namespace quenfar
