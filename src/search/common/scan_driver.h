// The walk over time that every search shares. A search is a set of tracks
// (a pair of bodies, or one body), each stepping over the date range on a
// grid of step starts t0 = first, t(i+1) = t(i) + stride. The driver takes
// the range a chunk of time at a time: first it asks the library for every
// body a track needs at every step start of the chunk, moment by moment
// (time-major: delta T once per moment), on all threads; then, where a
// track asked for them, it finds the zero crossings and extremes of a body's
// declination inside each step; then it lets every track walk its steps of
// the chunk, reading those values, on all threads. Tracks keep their own
// state from chunk to chunk and are never shared between threads at once.
// The work is cut into units fixed by the request (see Unit), each starting
// from a fresh library, so that the results are the same bits on any
// number of threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "astro/ephemeris.h"
#include "base/run_control.h"

namespace quenfar {

// A body's coordinate in a frame, as a grid holds it.
struct GridKey {
  int16_t body = 0;
  bool helio = false;
  Coordinate coordinate = Coordinate::kLongitude;
  bool operator<(const GridKey& o) const {
    if (body != o.body) return body < o.body;
    if (helio != o.helio) return helio < o.helio;
    return coordinate < o.coordinate;
  }
};

// What a grid finds inside each step for a key besides its values: the
// moment the value changes sign (zero crossing) and the moment its speed
// changes sign (extreme), each found to the second by the hour, minute and
// second search from the step start and settled inside that second
// (SettleInSecond); nothing when the signs at the step's two ends agree or
// the search finds nothing.
struct SignChanges {
  bool ofValue = false;
  bool ofSpeed = false;
};

class ScanGrid {
 public:
  ScanGrid(double first, double stride) : first_(first), stride_(stride) {}

  double first() const { return first_; }
  double stride() const { return stride_; }

  // The values of a key at step start i (within the current chunk, or the
  // end of its last step).
  const Position& At(int key, size_t i) const { return values_[static_cast<size_t>(key)][i - begin_]; }
  // The sign change found from step i of the current chunk, if any.
  std::optional<double> ZeroCrossing(int key, size_t i) const { return zero_[static_cast<size_t>(key)][i - begin_]; }
  std::optional<double> Extreme(int key, size_t i) const { return extreme_[static_cast<size_t>(key)][i - begin_]; }
  // The library's reason when At(key, i) is not ok.
  const std::string& Failure(int key, size_t i) const;
  // Step start i of the current chunk.
  double Time(size_t i) const { return times_[i - begin_]; }
  const GridKey& KeyAt(int key) const { return keys_[static_cast<size_t>(key)]; }
  // The steps of the current chunk: begin() .. end() - 1; values at begin() .. end().
  size_t begin() const { return begin_; }
  size_t end() const { return end_; }

 private:
  friend class ScanDriver;
  double first_, stride_;
  double last_ = -1e300;     // the last step start any track walks
  double covered_ = -1e300;  // the last step start another grid's track reads
  std::vector<GridKey> keys_;
  std::vector<SignChanges> changes_;
  std::map<GridKey, int> keyIndex_;
  // The current chunk: steps begin_..end_-1, values at begin_..end_.
  size_t begin_ = 0, end_ = 0;
  std::vector<double> times_;
  std::vector<std::vector<Position>> values_;
  std::vector<std::vector<std::optional<double>>> zero_, extreme_;
  std::map<std::pair<int, size_t>, std::string> failures_;
  // Where the next chunk starts: its first step index and time.
  size_t nextIndex_ = 0;
  double nextTime_ = 0;
  bool started_ = false;
};

class ScanTrack {
 public:
  virtual ~ScanTrack() = default;
  // Walks step i (from grid.Time(i) to grid.Time(i + 1)); ephemeris is the
  // walking thread's own.
  virtual void Step(const ScanGrid& grid, size_t i, Ephemeris& ephemeris) = 0;

  int grid = 0;             // which grid of the driver
  double stepStart = 0;     // the start of the step being walked (set by the driver before each step)
  double last = 0;          // steps whose start is <= last are walked
  bool stopped = false;     // set by the track: no further steps
};

class ScanDriver {
 public:
  ScanDriver(std::shared_ptr<const EphemerisSettings> settings, const RunControl& control);
  ~ScanDriver();

  // A grid of step starts first, first + stride, ... (one per distinct pair
  // of the two); the same call gives the same grid.
  int Grid(double first, double stride);
  // Registers a key on a grid (and the sign changes to find for it); returns its number there.
  int Need(int grid, const GridKey& key, SignChanges changes = {});
  // Makes a grid reach at least to step start `last`, whatever its own tracks
  // walk (a track that reads another grid than its own).
  void Cover(int grid, double last);

  // Keeps a key's values on a grid of whole days (stride 1) for the whole
  // run, for work done after it (KeptDay); the key must be on such a grid.
  void KeepDays(const GridKey& key);
  // A kept key's value at step start `day` of the grid of whole days that
  // begins at `first`: null where that grid did not hold it.
  const Position* KeptDay(const GridKey& key, double first, int64_t day) const;

  // Walks every track over its steps. Returns false when the run was
  // cancelled (the tracks then hold partial results).
  bool Run(const std::vector<ScanTrack*>& tracks);

  // The threads' ephemerides, for work done outside the tracks' steps
  // (recording events) after Run; index 0 is the caller's.
  Ephemeris& ephemeris(int worker) { return *ephemerides_[static_cast<size_t>(worker)]; }
  // A worker's ephemeris at the start of a unit of work, on that worker's
  // thread (Ephemeris::FreshStart). Whatever the driver hands to its
  // threads is cut into units that do not depend on the number of threads:
  // slices of kFillSlice moments, each sign change's search, each track's
  // steps of a chunk. Work done on the threads after Run must be cut the
  // same way and start each unit here.
  Ephemeris& Unit(int worker);
  class WorkerPool& pool() { return *pool_; }

  // A grid by its number, for a track that also reads a grid of its own.
  const ScanGrid& grid(int index) const { return grids_[static_cast<size_t>(index)]; }

  // Time covered by one chunk, days: a whole number, so that chunks begin on
  // a step start of the grids of whole days.
  static constexpr double kChunkDays = 400.0;
  // Moments of a chunk asked of the library in one unit of work.
  static constexpr size_t kFillSlice = 64;

 private:
  void Fill(double chunkEnd);
  void FindSignChanges();

  std::shared_ptr<const EphemerisSettings> settings_;
  const RunControl& control_;
  std::unique_ptr<class WorkerPool> pool_;
  std::vector<std::unique_ptr<Ephemeris>> ephemerides_;
  std::vector<ScanGrid> grids_;
  struct KeptValues {
    int grid = -1;  // the grid of whole days they are taken from
    std::vector<Position> values;
    std::vector<bool> held;
  };
  std::map<GridKey, KeptValues> kept_;
  void KeepChunk();
};

}  // namespace quenfar
