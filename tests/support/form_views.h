// What the tests read of a command's result (its runs, and the date order,
// zone and captions they are named with) and of the form's inputs (its
// captions), in the words of the program's own views.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <memory>
#include <vector>

#include "form/quenfar_state.h"
#include "commands/command_result.h"
#include "output/event_views.h"

namespace quenfar {

// Events as rows of pointers, to copies that the rows hold.
struct EventRows : std::vector<const Event*> {
  std::shared_ptr<const std::vector<Event>> store;
};

// Every event of a result's runs in the order found: the data-output rows.
EventRows DataOutputEvents(const Result& r);
// The last run's events by local time: its event table (empty without a run).
EventRows EventTableRows(const Result& r);
// The last run of a result, or an empty one.
const EventPass& LastPass(const Result& r);
// The event table's cells, a data-output row, the captions, an aspect's
// name and a local time as a result's listing style gives them.
std::array<std::string, kEventLastColumn + 1> EventTableCells(const Result& r, const EventPass& pass, const Event& e);
DataRow DataOutputRow(const Result& r, const Event& e);
EventCaptions CaptionsOf(const Result& r);
std::string AspectText(const Result& r, const Event& e);
std::string LocalTimeText(const Result& r, double jd);

// The same from the form's inputs: its date order, zone and captions (for
// runs a test makes itself, and for what a command is about to be given).
std::array<std::string, kEventLastColumn + 1> EventTableCells(const Quenfar& q, const EventPass& pass, const Event& e);
DataRow DataOutputRow(const Quenfar& q, const Event& e);
EventCaptions CaptionsOf(const Quenfar& q);
std::string AspectText(const Quenfar& q, const Event& e);
std::string LocalTimeText(const Quenfar& q, double jd);
// A P1 body's caption without its blanks; a pair's "A/B" from the P2 set.
std::string BodyName(const Quenfar& q, int16_t body);
std::string PairCaption(const Quenfar& q, int16_t a, int16_t b);

}  // namespace quenfar
