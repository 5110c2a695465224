/*
 * Lists the events one line each in time order. The sink overload does the work, and the string
 * overload collects its pieces through CollectListing.
 */
#include "output/single_body_listing.h"

#include "output/event_views.h"

namespace quenfar {

std::string ListSingleBodyEvents(const ListingStyle& q, const EventPass& pass) {
  return CollectListing(ListSingleBodyEvents, q, pass);
}

void ListSingleBodyEvents(const ListingStyle& q, const EventPass& pass, const TextSink& sink) {
  ListingBuffer text(sink);
  const CaptionColumn body(q.p1, pass, false);
  for (int32_t i : pass.byTime) {
    const Event e = pass.events[static_cast<size_t>(i)];
    text += body(e.p1) + " " + LocalTimeText(q, e.jd) + " = " + SingleBodyLabel(e) + q.lineEnd;
  }
}

}  // namespace quenfar
