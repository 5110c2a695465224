// The aspect listing of a run's event table for the results box: the
// standard layout, with the Velmira columns (F8), or the Dorsek layout (F9).
#pragma once

#include <string>

#include "output/event_views.h"

namespace quenfar {

// The listing of a run's events by time, in the layout the menus choose: a
// line each, each ending in the line end (with the Velmira columns an empty
// line after each); an influence run's lines under a heading of their
// three times. No events: an empty text.
std::string Display_Aspects(const ListingStyle& style, const EventPass& pass);
std::string Display_Aspects_Dorsek(const ListingStyle& style, const EventPass& pass);
// The same a piece at a time.
void Display_Aspects(const ListingStyle& style, const EventPass& pass, const TextSink& sink);
void Display_Aspects_Dorsek(const ListingStyle& style, const EventPass& pass, const TextSink& sink);

}  // namespace quenfar
