#include "output/single_body_listing.h"

#include "output/event_views.h"

namespace quenfar {

std::string ListSingleBodyEvents(const Quenfar& q, const EventPass& pass) {
  std::string text;
  for (int32_t i : pass.byTime) {
    const Event& e = pass.events[static_cast<size_t>(i)];
    const std::string caption =
        e.p1 >= 0 && e.p1 <= kLastBodyIndex ? q.chkP1PlanetsCaption[static_cast<size_t>(e.p1)] : std::string();
    text += q.lineEnd + caption + " " + LocalTimeText(q, e.jd) + " = " + SingleBodyLabel(e);
  }
  text += q.lineEnd;
  return text;
}

}  // namespace quenfar
