// What the scans of pairs share: the walk of one pair (with, for a pair
// listed in both orders, the events of the other order from the same roots),
// and the gathering of the pairs' events in the order of the pairs.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "search/common/scan_driver.h"
#include "search/common/search_run.h"

namespace quenfar {

using BodyPair = std::pair<int16_t, int16_t>;

// One pair's walk over the range and its events; with a twin, also the
// events of the pair in the other order (P1 and P2 exchanged).
class PairWalk : public ScanTrack {
 public:
  PairWalk(BodyPair pair, bool twin) : p1_(pair.first), p2_(pair.second), twin_(twin) {}

  EventList events, twinEvents;
  BodyNotes notes;
  bool failed = false;
  double failedFrom = 0;  // when failed: the start of the step where the library failed

 protected:
  // A value of the grid; a failed one notes the body with the library's reason.
  bool Read(const ScanGrid& g, int key, size_t i, int16_t body, Position& position) {
    position = g.At(key, i);
    if (!position.ok) notes.insert({body, g.Failure(key, i)});
    return position.ok;
  }
  // The library stops computing a body inside the range: its positions would
  // read as 0 from there and give false events, so the pair's walk ends and
  // gives only what it found before this step.
  void Fail() {
    if (!failed) failedFrom = stepStart;
    failed = true;
    stopped = true;
  }

  const int16_t p1_, p2_;
  const bool twin_;
};

// For each pair of the list, the earlier pair whose walk gives its events as
// that walk's twin, or -1. A pair listed in both orders is walked once where
// `possible` (one frame, moving bodies) and `sameWalk(earlier, later)` holds.
std::vector<long> TwinsOf(const std::vector<BodyPair>& pairs, bool possible,
                          const std::function<bool(size_t, size_t)>& sameWalk);

// Walks one track per pair that is no twin (makeTrack(n, hasTwin) makes and
// registers it), then gathers every pair's events in the order of the list
// (a failed walk those before its failure) and every walk's notes. False when cancelled.
template <typename Track, typename MakeTrack>
bool WalkPairs(ScanDriver& driver, const std::vector<BodyPair>& pairs, const std::vector<long>& twinOf,
               MakeTrack makeTrack, SearchRun& run) {
  std::vector<std::unique_ptr<Track>> trackOf(pairs.size());
  std::vector<ScanTrack*> walk;
  for (size_t n = 0; n < pairs.size(); ++n) {
    if (twinOf[n] >= 0) continue;
    bool hasTwin = false;
    for (size_t m = n + 1; m < pairs.size(); ++m) hasTwin = hasTwin || twinOf[m] == static_cast<long>(n);
    trackOf[n] = makeTrack(n, hasTwin);
    walk.push_back(trackOf[n].get());
  }
  if (!driver.Run(walk)) {
    run.cancelled = true;
    return false;
  }
  for (size_t n = 0; n < pairs.size(); ++n) {
    const bool twin = twinOf[n] >= 0;
    const Track& track = twin ? *trackOf[static_cast<size_t>(twinOf[n])] : *trackOf[n];
    KeepWalk(twin ? track.twinEvents : track.events, twin ? BodyNotes() : track.notes, track.failed,
             track.failedFrom, run);
  }
  return true;
}

}  // namespace quenfar
