// What one run of a search gives back.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "astro/ephemeris.h"
#include "base/event_record.h"

namespace quenfar {

struct SearchRun {
  EventPass pass;    // the events found, in the order found and by local time
  BodyNotes notes;   // bodies left out, with the reasons
  // Bodies the library stopped giving part-way through the range: (body,
  // the library's reason) and the start (Julian day, UT) of the step where
  // it failed, the earliest of every walk with that body and reason. What
  // was found before that moment is kept.
  std::map<std::pair<int16_t, std::string>, double> failedFrom;
  bool cancelled = false;  // stopped before the end: the events are incomplete and unused
};

// Keeps what one walk found: all its events and notes when it did not fail;
// when it failed, the events before the step where the library failed
// (failedFrom, the step's start) and its notes as failures from there.
template <typename Events>
void KeepWalk(const Events& events, const BodyNotes& notes, bool failed, double failedFrom, SearchRun& run) {
  for (const Event& e : events)
    if (!failed || e.jd < failedFrom) run.pass.events.push_back(e);
  for (const auto& note : notes) {
    if (!failed) {
      run.notes.insert(note);
      continue;
    }
    const auto [at, added] = run.failedFrom.emplace(note, failedFrom);
    if (!added && failedFrom < at->second) at->second = failedFrom;
  }
}

}  // namespace quenfar
