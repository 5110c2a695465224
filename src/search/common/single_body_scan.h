// What the scans of one body at a time share: a track per body that stops
// once the library fails for the body inside the range, and gives the events
// it found before the step where that happened.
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
  double failedFrom = 0;  // when failed: the start of the step where the library failed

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
    if (!failed) failedFrom = stepStart;
    failed = true;
    stopped = true;
  }

  const int16_t body_;
};

// Walks the tracks and gathers their events in track order (of a track that
// failed, those before its failure), and every track's notes. False when cancelled.
template <typename Track>
bool CollectBodyTracks(ScanDriver& driver, const std::vector<std::unique_ptr<Track>>& tracks, SearchRun& run) {
  std::vector<ScanTrack*> walk;
  for (const auto& t : tracks) walk.push_back(t.get());
  if (!driver.Run(walk)) {
    run.cancelled = true;
    return false;
  }
  for (const auto& t : tracks) KeepWalk(t->events, t->notes, t->failed, t->failedFrom, run);
  return true;
}

}  // namespace quenfar
