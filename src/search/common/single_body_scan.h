// What the scans of one body at a time share: a track per body that stops,
// and gives no events, once the library fails for the body inside the range.
#pragma once

#include <memory>
#include <vector>

#include "search/common/scan_driver.h"
#include "search/common/search_run.h"

namespace quenfar {

class BodyTrack : public ScanTrack {
 public:
  explicit BodyTrack(int16_t body) : body_(body) {}

  std::vector<Event> events;
  BodyNotes notes;
  bool failed = false;

 protected:
  // Whether both ends of step i are positions the library gave; when not,
  // the body is noted with the library's reason and its walk ends.
  bool ReadEnds(const ScanGrid& g, int key, size_t i) {
    bool ok = true;
    for (size_t at : {i, i + 1}) {
      if (g.At(key, at).ok) continue;
      notes.insert({body_, g.Failure(key, at)});
      ok = false;
    }
    if (!ok) Fail();
    return ok;
  }
  void Fail() {
    failed = true;
    stopped = true;
  }

  const int16_t body_;
};

// Walks the tracks and gathers their events in track order, leaving out the
// tracks that failed, and every track's notes. False when cancelled.
template <typename Track>
bool CollectBodyTracks(ScanDriver& driver, const std::vector<std::unique_ptr<Track>>& tracks, SearchRun& run) {
  std::vector<ScanTrack*> walk;
  for (const auto& t : tracks) walk.push_back(t.get());
  if (!driver.Run(walk)) {
    run.cancelled = true;
    return false;
  }
  for (const auto& t : tracks) {
    run.notes.insert(t->notes.begin(), t->notes.end());
    if (!t->failed) run.pass.events.insert(run.pass.events.end(), t->events.begin(), t->events.end());
  }
  return true;
}

}  // namespace quenfar
