// The events of a command for other programs: JSON Lines (one JSON
// object a line) and an iCalendar file (one VEVENT an event). Both are
// views of the typed events of every run of the command, run after run,
// each run by local time as its listing shows them; they are formatted
// once, when asked, and written whole.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "astro/time_zone.h"
#include "output/event_views.h"

namespace quenfar {

// One line per event, "\n" after each. Every object has "jd" (the exact
// moment, Julian day UT, as a number), "utc" ("yyyy-mm-ddThh:mm:ssZ") and
// "local" (with the run's offset, "yyyy-mm-ddThh:mm:ss-08:00"; both to the
// nearest second, null for a year outside 1..9999; dates proleptic Gregorian
// as ISO 8601 has them, also before 15 Oct 1582 where the listings and data
// files write Julian calendar dates), "kind", "bodies"
// (captions), "aspect" where there is one, "longitudes", "declinations" and
// "speeds" (degrees, degrees per day; one entry per body, null where the
// event has no value), "start_jd" and "end_jd" for what lasts (influence
// windows, spells out of bounds, void-of-course periods; null when not
// found), and the kind's own fields ("label", "natal", "degree", "angle",
// "hemisphere", "obliquity", "greatest_declination", "greatest_jd", "phase",
// "eclipse", "magnitude", "pair").
// Made from a command's runs, the captions it ran with and its zone.
std::string EventsAsJsonLines(const std::vector<EventPass>& runs, const EventCaptions& captions, const TimeZone& zone);
// The same a piece at a time.
void EventsAsJsonLines(const std::vector<EventPass>& runs, const EventCaptions& captions, const TimeZone& zone,
                       const TextSink& sink);

// The same objects, one an event in the same order, before they become text.
std::vector<nlohmann::ordered_json> EventsAsJson(const std::vector<EventPass>& runs, const EventCaptions& captions,
                                                 const TimeZone& zone);

// An RFC 5545 calendar, CR LF line ends, lines folded at 75 octets: VERSION,
// PRODID, CALSCALE, then one VEVENT per event with UID (stable: made of the
// moment, the kind, the bodies and the slot), DTSTAMP (given, as
// "yyyymmddThhmmssZ"), DTSTART in UTC, DTEND where the event lasts (the
// influence window, a spell out of bounds from its start, a void-of-course
// period), SUMMARY (the listing's words) and DESCRIPTION (moment and positions).
// Its times are proleptic Gregorian (CALSCALE:GREGORIAN), as in the JSON.
// Made from a command's runs, the captions it ran with and the program's version.
std::string EventsAsICalendar(const std::vector<EventPass>& runs, const EventCaptions& captions,
                              const std::string& versionText, const std::string& dtstamp);
void EventsAsICalendar(const std::vector<EventPass>& runs, const EventCaptions& captions,
                       const std::string& versionText, const std::string& dtstamp, const TextSink& sink);

// A moment as "yyyymmddThhmmssZ" (UTC, to the nearest second, proleptic Gregorian).
std::string ICalendarTime(double jd);

// Writes the text to a file chosen by the user, whole or not at all, or to
// a stream it names (standard output, a pipe, a terminal) in place;
// "" or a message naming the file.
std::string WriteExportFile(const std::string& path, const std::string& text);
// The same for a text made a piece at a time by `produce`, written as it is made.
std::string WriteExportFile(const std::string& path, const std::function<void(const TextSink&)>& produce);

// The moment a calendar's DTSTAMP names: now, UTC ("20240101T120000Z").
std::string NowAsICalendarStamp();

}  // namespace quenfar
