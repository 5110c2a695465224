// The events of the last command as the Explore window shows them: every
// run's events in one list by time, a table of them with column headings,
// and the texts a choice of rows is copied or exported as.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "astro/time_zone.h"
#include "commands/command_result.h"
#include "output/event_views.h"

namespace quenfar {

// An event of a command's result: its run (index into result.runs) and its
// place in the run's events.
struct EventRef {
  int32_t pass = 0;
  int32_t index = 0;
};

// Every event of the result's runs by time (UT); events of the same moment
// keep the order of their runs, and within a run the event table's order.
std::vector<EventRef> ExploredEvents(const Result& result);

Event EventAt(const Result& result, EventRef r);
const EventPass& PassOf(const Result& result, EventRef r);

// The columns of the table, in order.
enum ExploreColumn : int {
  kColLocalTime,       // "yyyy-mm-dd hh:mm:ss" in the run's time zone
  kColUtc,             // the same in UT
  kColBody1,           // the P1 body's caption
  kColEvent,           // the aspect's caption, "parallel", "max N", "ingress" and the like
  kColBody2,           // the P2 body (", natal"), the degree, the sign entered, the pair of a
                       // midpoint, the last aspect of a void-of-course Moon, or empty
  kColPosition1,       // the watched coordinate of body 1 at the moment, degrees
  kColPosition2,       // of body 2 (the degree; empty for events of one body)
  kColSpeed1,          // body 1's longitude speed, degrees per day
  kColInfluenceStart,  // local time the event's span starts: the orb entered (influence runs),
                       // the spell out of bounds, the void-of-course period
  kColInfluenceEnd,    // and ends
  kColRun,             // "transit to transit", "transit to natal", "transit to degree", "single body",
                       // or the search of the "More searches" menu ("lunations" and the like)
  kColJulianDay,       // the moment as a Julian day (UT)
  kColMagnitude,       // an eclipse's magnitude; empty for other events
  kExploreColumnCount
};

const char* ExploreHeading(int column);

// Whether any event of the result fills the magnitude column (an eclipse):
// the table shows the column only then.
bool HasMagnitudes(const Result& result);

// Whether a column holds numbers (times count as their Julian days).
bool ExploreColumnIsNumeric(int column);

// A cell as the table shows it: named with the result's captions, dated in
// its time zone.
std::string ExploreCellText(const Result& result, EventRef r, int column);

// The number a numeric column sorts by (-infinity for an empty cell).
double ExploreCellNumber(const Result& result, EventRef r, int column);

// A body's caption without its padding, from the P1 (set 1) or P2 (set 2)
// captions; "body N" for an index that names no body (set 0: P1's
// captions, and empty for such an index, as the pairs of midpoints write it).
std::string BodyName(const EventCaptions& captions, int16_t body, int set);
std::string BodyName(const Result& result, int16_t body, int set);

// The event column's text of an event (also the aspect filter's choices):
// the aspect as the exports name it, the label of an event of one body,
// the lunation's phase, the eclipse's type, "void of course".
std::string EventName(const EventCaptions& captions, const EventPass& pass, const Event& e);
std::string EventName(const Result& result, const EventPass& pass, const Event& e);

// The second body's column of an event: the P2 body (", natal"), the degree
// or the sign an ingress enters, the midpoint's pair, the Moon or the Sun of
// a lunation or eclipse, a void-of-course period's last aspect.
std::string SecondBodyText(const EventCaptions& captions, const EventPass& pass, const Event& e);

// Whether the event involves the body (as body 1, or as the moving or natal body 2).
bool EventInvolves(const Event& e, int16_t body);

// The rows as tab-separated text: the headings, then one line per row with
// the table's texts; tabs and line breaks inside a cell become blanks. Lines
// end in CR LF.
std::string ExploreTsv(const Result& result, const std::vector<EventRef>& rows);

// The rows as comma-separated values (RFC 4180: fields with a comma, a quote
// or a line break are quoted, quotes doubled; CR LF line ends): a heading row,
// then one line per row. Times in ISO 8601: UTC as "2005-12-04T21:12:45Z",
// local time with its offset ("2005-12-04T13:12:45-08:00"; without an offset
// when the time zone is no whole number of minutes within a day); numbers
// with "." and up to 15 significant digits.
std::string ExploreCsv(const Result& result, const std::vector<EventRef>& rows);

// ISO 8601 texts of a moment: in UT with "Z", and local (time zone in hours,
// positive west) with its offset. Empty for a year outside 1..9999.
std::string IsoUtcText(double jd);
std::string IsoLocalText(double jd, const TimeZone& zone);

}  // namespace quenfar
