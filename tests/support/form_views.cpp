/*
 * Connects a command Result or a form Quenfar to the program's listing functions, so the tests
 * build the same cells, rows, captions and times as the program does. The Result overloads take
 * the date order, zone and captions from the result's style. The Quenfar overloads take them from
 * the form's inputs and parse the zone text on every call. Event lists are copied and handed out
 * as pointer rows that keep their copies alive.
 */
#include "support/form_views.h"

#include <memory>
#include <utility>

#include "astro/comma_items.h"
#include "astro/time_zone.h"
#include "output/more_listings.h"

namespace quenfar {

namespace {

// Rows of copies of the events, held by the rows.
EventRows RowsOf(std::vector<Event> events) {
  EventRows rows;
  // The pointers point into the shared vector, which is not changed after they are taken. They
  // stay valid as long as any copy of the rows holds store.
  rows.store = std::make_shared<const std::vector<Event>>(std::move(events));
  for (const Event& e : *rows.store) rows.push_back(&e);
  return rows;
}

}  // namespace

EventRows DataOutputEvents(const Result& r) {
  std::vector<Event> events;
  // Runs are joined in their order, with each run's events in the order found.
  for (const EventPass& pass : r.runs)
    for (const Event& e : pass.events) events.push_back(e);
  return RowsOf(std::move(events));
}

const EventPass& LastPass(const Result& r) {
  // A static empty pass lets a Result with no runs still be answered by reference.
  static const EventPass kNone;
  return r.runs.empty() ? kNone : r.runs.back();
}

EventRows EventTableRows(const Result& r) {
  const EventPass& pass = LastPass(r);
  std::vector<Event> events;
  // byTime holds indices into the pass's events in table order, and each event is copied.
  for (int32_t i : pass.byTime) events.push_back(pass.events[static_cast<size_t>(i)]);
  return RowsOf(std::move(events));
}

std::array<std::string, kEventLastColumn + 1> EventTableCells(const Result& r, const EventPass& pass, const Event& e) {
  return EventTableCells(r.style.dates, r.style.zone, pass, e);
}

DataRow DataOutputRow(const Result& r, const Event& e) { return DataOutputRow(r.style.zone, r.style.aspectCodes, e); }

EventCaptions CaptionsOf(const Result& r) { return r.style.captions(); }

std::string AspectText(const Result& r, const Event& e) { return AspectText(CaptionsOf(r), e); }

std::string LocalTimeText(const Result& r, double jd) { return LocalTimeText(r.style, jd); }

std::array<std::string, kEventLastColumn + 1> EventTableCells(const Quenfar& q, const EventPass& pass, const Event& e) {
  // The zone text is parsed afresh by ZoneOfText.
  return EventTableCells(q.dateStyle(), ZoneOfText(q.txtTZ), pass, e);
}

DataRow DataOutputRow(const Quenfar& q, const Event& e) { return DataOutputRow(ZoneOfText(q.txtTZ), q.txtAspectCode, e); }

EventCaptions CaptionsOf(const Quenfar& q) { return {q.chkP1PlanetsCaption, q.chkP2PlanetsCaption, q.chkAspectsCaption}; }

std::string AspectText(const Quenfar& q, const Event& e) { return AspectText(CaptionsOf(q), e); }

std::string LocalTimeText(const Quenfar& q, double jd) { return LocalTimeText(q.dateStyle(), ZoneOfText(q.txtTZ), jd); }

std::string BodyName(const Quenfar& q, int16_t body) { return BodyName(CaptionsOf(q), body); }

std::string PairCaption(const Quenfar& q, int16_t a, int16_t b) { return PairCaption(CaptionsOf(q), a, b); }

}  // namespace quenfar
