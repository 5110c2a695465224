// What one run of a search gives back.
#pragma once

#include "astro/ephemeris.h"
#include "base/event_record.h"

namespace quenfar {

struct SearchRun {
  EventPass pass;    // the events found, in the order found and by local time
  BodyNotes notes;   // bodies left out, with the reasons
  bool cancelled = false;  // stopped before the end: the events are incomplete and unused
};

}  // namespace quenfar
