// The short listing of the single-body scans (declination zero crossings,
// declination extremes and stations): one line per event with the P1 body's
// caption, the event time and its label.
#pragma once

#include <string>

#include "output/event_views.h"

namespace quenfar {

// For each event by time a line end, the caption of chkP1Planets at its
// body, " ", the local date and time, " = " and the label; then one more
// line end.
std::string ListSingleBodyEvents(const ListingStyle& style, const EventPass& pass);
void ListSingleBodyEvents(const ListingStyle& style, const EventPass& pass, const TextSink& sink);

}  // namespace quenfar
