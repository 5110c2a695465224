// The listings of the searches of the "More searches" menu, in the
// program's style: a line end before each event, the events by local time,
// one more line end at the end; body captions bring their own blanks.
#pragma once

#include <string>

#include "base/program_text.h"
#include "output/event_views.h"

namespace quenfar {

// "Mars      05/03/2005 12:00:01 = out of bounds S   greatest -24.5678 at 06/01/2005 03:04:05"
std::string ListOutOfBounds(const ListingStyle& style, const EventPass& pass);
void ListOutOfBounds(const ListingStyle& style, const EventPass& pass, const TextSink& sink);
// "New Moon      01/10/2005 12:03:04   19.52 Cap"
std::string ListLunations(const ListingStyle& style, const EventPass& pass);
void ListLunations(const ListingStyle& style, const EventPass& pass, const TextSink& sink);
// "total solar eclipse     04/08/2005 20:36:51   magnitude 1.0074   Sun 19.06 Ari"
std::string ListEclipses(const ListingStyle& style, const EventPass& pass);
void ListEclipses(const ListingStyle& style, const EventPass& pass, const TextSink& sink);
// "Moon      01/05/2005 12:34:56 - 01/06/2005 02:03:04 = void of course, last 090 Saturn, enters Leo"
std::string ListVoidOfCourse(const ListingStyle& style, const EventPass& pass);
void ListVoidOfCourse(const ListingStyle& style, const EventPass& pass, const TextSink& sink);
// "Sun       090 Mars/Jupiter        12/05/2005 14:23:05"
std::string ListMidpoints(const ListingStyle& style, const EventPass& pass);
void ListMidpoints(const ListingStyle& style, const EventPass& pass, const TextSink& sink);

// A longitude as its degrees in the sign and the sign: "19.52 Cap".
std::string DegreeInSignText(double longitude);
// "Mars/Jupiter": the two captions without their blanks.
// The two bodies of a pair, "Jupiter/Saturn", from the P1 captions.
std::string PairCaption(const EventCaptions& captions, int16_t a, int16_t b);
// A body's caption in the P1 set without its blanks ("" for no body).
// A body's caption in the P1 set without its padding; empty for an index that names no body.
std::string BodyName(const EventCaptions& captions, int16_t body);

}  // namespace quenfar
