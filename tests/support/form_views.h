// What the tests read of the results shown in the form's record (the
// command's runs, its range, its zone and captions), in the words of the
// program's own views.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/quenfar_state.h"
#include "output/event_views.h"

namespace quenfar {

// Every event of the shown runs in the order found: the data-output rows.
std::vector<const Event*> DataOutputEvents(const Quenfar& q);
// The last run's events by local time: its event table (empty without a run).
std::vector<const Event*> EventTableRows(const Quenfar& q);
// The last run, or an empty one.
const EventPass& LastPass(const Quenfar& q);
// The event table's cells, a data-output row, the captions, an aspect's
// name and a local time as the form's date order, zone and captions give them.
std::array<std::string, kEventLastColumn + 1> EventTableCells(const Quenfar& q, const EventPass& pass, const Event& e);
DataRow DataOutputRow(const Quenfar& q, const Event& e);
EventCaptions CaptionsOf(const Quenfar& q);
std::string AspectText(const Quenfar& q, const Event& e);
std::string LocalTimeText(const Quenfar& q, double jd);
// A P1 body's caption without its blanks; a pair's "A/B" from the P2 set.
std::string BodyName(const Quenfar& q, int16_t body);
std::string PairCaption(const Quenfar& q, int16_t a, int16_t b);

}  // namespace quenfar
