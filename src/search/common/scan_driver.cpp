/*
 * Walks a range of time in chunks of kChunkDays for tracks that share position grids. Before Run,
 * Grid registers each time grid (start and stride) and Need each body, frame and coordinate on it,
 * with the sign changes of value or speed wanted. Per chunk, Fill asks the library for every key
 * at every step start in parallel, KeepChunk copies kept keys' daily values into arrays that
 * outlive the chunk, FindSignChanges settles each sign change to a second, and only then does each
 * track step over its grid. Each pool worker has its own Ephemeris, restarted by Unit for every
 * unit of work.
 */
#include "search/common/scan_driver.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

#include "search/common/sign_change_search.h"
#include "search/common/worker_pool.h"

namespace quenfar {

const std::string& ScanGrid::Failure(int key, size_t i) const {
  // The reason given when a failed moment left no note; Fill clears the map each chunk, so earlier
  // chunks' reasons are gone too.
  static const std::string kUnknown = "the library could not compute it";
  const auto found = failures_.find({key, i});
  return found == failures_.end() ? kUnknown : found->second;
}

ScanDriver::ScanDriver(std::shared_ptr<const EphemerisSettings> settings, const RunControl& control)
    : settings_(std::move(settings)), control_(control), pool_(std::make_unique<WorkerPool>(control.threads)) {
  for (int w = 0; w < pool_->size(); ++w) ephemerides_.push_back(std::make_unique<Ephemeris>(*settings_));
}

ScanDriver::~ScanDriver() = default;

Ephemeris& ScanDriver::Unit(int worker) {
  Ephemeris& e = *ephemerides_[static_cast<size_t>(worker)];
  e.FreshStart();
  return e;
}

int ScanDriver::Grid(double first, double stride) {
  // Grids match on exact equality of start and stride; any other pair of values adds a grid.
  for (size_t g = 0; g < grids_.size(); ++g)
    if (grids_[g].first_ == first && grids_[g].stride_ == stride) return static_cast<int>(g);
  grids_.emplace_back(first, stride);
  return static_cast<int>(grids_.size() - 1);
}

int ScanDriver::Need(int grid, const GridKey& key, SignChanges changes) {
  ScanGrid& g = grids_[static_cast<size_t>(grid)];
  const auto found = g.keyIndex_.find(key);
  // A key asked for twice keeps one index and takes the union of the sign changes wanted.
  if (found != g.keyIndex_.end()) {
    SignChanges& c = g.changes_[static_cast<size_t>(found->second)];
    c.ofValue = c.ofValue || changes.ofValue;
    c.ofSpeed = c.ofSpeed || changes.ofSpeed;
    return found->second;
  }
  const int index = static_cast<int>(g.keys_.size());
  g.keys_.push_back(key);
  g.changes_.push_back(changes);
  g.keyIndex_[key] = index;
  return index;
}

void ScanDriver::KeepDays(const GridKey& key) { kept_.emplace(key, KeptValues{}); }

const Position* ScanDriver::KeptDay(const GridKey& key, double first, int64_t day) const {
  const auto found = kept_.find(key);
  // Null when the key is not kept, no stride-1 grid holding it has been bound yet, the day is
  // negative, the grid's start differs from first, or that day was never held.
  if (found == kept_.end() || found->second.grid < 0 || day < 0) return nullptr;
  const KeptValues& k = found->second;
  if (grids_[static_cast<size_t>(k.grid)].first_ != first) return nullptr;
  const auto i = static_cast<size_t>(day);
  return i < k.held.size() && k.held[i] ? &k.values[i] : nullptr;
}

void ScanDriver::KeepChunk() {
  for (auto& [key, kept] : kept_) {
    // A kept key binds once to the first grid of stride 1 that holds it, so its days count steps
    // from that grid's start.
    if (kept.grid < 0)
      for (size_t gi = 0; gi < grids_.size() && kept.grid < 0; ++gi)
        if (grids_[gi].stride_ == 1.0 && grids_[gi].keyIndex_.count(key)) kept.grid = static_cast<int>(gi);
    if (kept.grid < 0) continue;
    const ScanGrid& g = grids_[static_cast<size_t>(kept.grid)];
    if (g.end_ == g.begin_) continue;
    const auto& values = g.values_[static_cast<size_t>(g.keyIndex_.at(key))];
    // times_ has one entry past the chunk's last step start (the step's end), so that moment is
    // held too.
    const size_t end = g.begin_ + g.times_.size();
    if (kept.values.size() < end) {
      kept.values.resize(end);
      kept.held.resize(end, false);
    }
    for (size_t local = 0; local < g.times_.size(); ++local) {
      // Failed moments stay unheld, so KeptDay gives null for them.
      if (!values[local].ok) continue;
      kept.values[g.begin_ + local] = values[local];
      kept.held[g.begin_ + local] = true;
    }
  }
}

void ScanDriver::Cover(int grid, double last) {
  ScanGrid& g = grids_[static_cast<size_t>(grid)];
  g.covered_ = std::max(g.covered_, last);
}

namespace {

// One moment of one grid to fill: all its keys.
struct FillItem {
  size_t grid;
  size_t index;
};

// One step of one key whose signs differ at the two ends.
struct ChangeItem {
  size_t grid;
  int key;
  size_t index;
  bool ofSpeed;
};

}  // namespace

void ScanDriver::Fill(double chunkEnd) {
  std::vector<FillItem> items;
  for (size_t gi = 0; gi < grids_.size(); ++gi) {
    ScanGrid& g = grids_[gi];
    const size_t keys = g.keys_.size();
    // The end of the previous chunk is the start of this one: its values are kept.
    std::vector<Position> carried(keys);
    // Each chunk after the first starts where the last one ended; that moment's values go to slot
    // 0 instead of being asked again.
    const bool carry = g.started_ && !g.times_.empty();
    if (carry)
      for (size_t k = 0; k < keys; ++k) carried[k] = g.values_[k].back();
    g.begin_ = g.nextIndex_;
    g.times_.clear();
    double t = g.started_ ? g.nextTime_ : g.first_;
    g.started_ = true;
    // Step starts of the chunk, by repeated addition as every walk adds its stride.
    while (t < chunkEnd && t <= g.last_) {
      g.times_.push_back(t);
      t += g.stride_;
    }
    g.end_ = g.begin_ + g.times_.size();
    g.times_.push_back(t);  // the end of the chunk's last step
    g.nextIndex_ = g.end_;
    g.nextTime_ = t;
    g.values_.assign(keys, std::vector<Position>(g.times_.size()));
    g.zero_.assign(keys, std::vector<std::optional<double>>(g.times_.size()));
    g.extreme_.assign(keys, std::vector<std::optional<double>>(g.times_.size()));
    g.failures_.clear();
    const size_t firstToFill = carry ? 1 : 0;
    if (carry)
      for (size_t k = 0; k < keys; ++k) g.values_[k][0] = carried[k];
    // A grid without keys or without a step in this chunk adds no work, though its times_ still
    // holds one moment.
    if (keys == 0 || g.end_ == g.begin_) continue;
    for (size_t i = firstToFill; i < g.times_.size(); ++i) items.push_back({gi, g.begin_ + i});
  }
  // Moments in slices of a fixed size, each slice a unit of work asked
  // moment by moment for every key.
  const size_t slices = (items.size() + kFillSlice - 1) / kFillSlice;
  std::mutex failureMutex;
  pool_->ForEach(slices, [&](size_t slice, int worker) {
    Ephemeris& e = Unit(worker);
    const size_t from = slice * kFillSlice, to = std::min(items.size(), from + kFillSlice);
    for (size_t n = from; n < to; ++n) {
      // A cancelled run leaves the rest of the slice unfilled.
      if (control_.Cancelled()) return;
      ScanGrid& g = grids_[items[n].grid];
      const size_t local = items[n].index - g.begin_;
      const double t = g.times_[local];
      for (size_t k = 0; k < g.keys_.size(); ++k) {
        const GridKey& key = g.keys_[k];
        BodyNotes notes;
        g.values_[k][local] = e.At(t, key.body, key.helio, key.coordinate, &notes);
        // Only the first note's reason is kept, under the mutex because workers share failures_;
        // each value slot is written by one item only.
        if (!g.values_[k][local].ok && !notes.empty()) {
          std::lock_guard<std::mutex> lock(failureMutex);
          g.failures_[{static_cast<int>(k), items[n].index}] = notes.begin()->second;
        }
      }
    }
  });
}

void ScanDriver::FindSignChanges() {
  // One unit of work per key of a grid whose values or speeds change sign
  // in the chunk: its changes in time order.
  std::vector<std::vector<ChangeItem>> units;
  for (size_t gi = 0; gi < grids_.size(); ++gi) {
    const ScanGrid& g = grids_[gi];
    for (size_t k = 0; k < g.keys_.size(); ++k) {
      const SignChanges& c = g.changes_[k];
      if (!c.ofValue && !c.ofSpeed) continue;
      const auto& v = g.values_[k];
      std::vector<ChangeItem> items;
      // Neighbouring moments include the chunk's step end, so a change in the last step is found.
      for (size_t local = 0; local + 1 < v.size(); ++local) {
        if (c.ofValue && SignOf(v[local + 1].value) != SignOf(v[local].value))
          items.push_back({gi, static_cast<int>(k), g.begin_ + local, false});
        if (c.ofSpeed && SignOf(v[local + 1].speed) != SignOf(v[local].speed))
          items.push_back({gi, static_cast<int>(k), g.begin_ + local, true});
      }
      if (!items.empty()) units.push_back(std::move(items));
    }
  }
  pool_->ForEach(units.size(), [&](size_t u, int worker) {
    Ephemeris& e = Unit(worker);
    for (const ChangeItem& item : units[u]) {
      if (control_.Cancelled()) return;
      ScanGrid& g = grids_[item.grid];
      const GridKey key = g.keys_[static_cast<size_t>(item.key)];
      const size_t local = item.index - g.begin_;
      // The quantity is asked of the library afresh, not read off the grid; a value change goes to
      // zero_ and a speed change to extreme_, at the step's local index.
      const auto quantity = [&](double jd) {
        const Position p = e.At(jd, key.body, key.helio, key.coordinate);
        return item.ofSpeed ? p.speed : p.value;
      };
      (item.ofSpeed ? g.extreme_ : g.zero_)[static_cast<size_t>(item.key)][local] =
          SettleInSecond(FindSignChangeSecond(g.times_[local], quantity), quantity);
    }
  });
}

bool ScanDriver::Run(const std::vector<ScanTrack*>& tracks) {
  double from = 1e300, to = -1e300;
  // Each grid's last_ restarts at what Cover asked for and grows to the furthest last of its
  // tracks.
  for (auto& g : grids_) g.last_ = g.covered_;
  for (const ScanTrack* track : tracks) {
    ScanGrid& g = grids_[static_cast<size_t>(track->grid)];
    g.last_ = std::max(g.last_, track->last);
  }
  for (const auto& g : grids_) {
    if (g.first_ > g.last_) continue;
    from = std::min(from, g.first_);
    to = std::max(to, g.last_);
  }
  if (from > to) return !control_.Cancelled();

  // Example: a span of 2.5 chunk lengths gives floor(2.5) + 1 = 3 chunks.
  const double chunks = std::floor((to - from) / kChunkDays) + 1.0;
  std::atomic<size_t> tracksDone{0};
  std::atomic<long> reported{-1};
  auto report = [&](double done) {
    if (!control_.progress) return;
    // Progress goes out in steps of 1/200; the compare-exchange lets a call through only when it
    // rises above the highest level already reported.
    const long permille = static_cast<long>(done * 200.0);
    long seen = reported.load();
    while (permille > seen)
      if (reported.compare_exchange_weak(seen, permille)) {
        control_.progress(done);
        break;
      }
  };
  for (double c = 0; c < chunks; c += 1.0) {
    if (control_.Cancelled()) return false;
    // The last chunk ends at 1e300, so every remaining step up to each grid's last_ falls in it.
    const double chunkEnd = c + 1.0 >= chunks ? 1e300 : from + (c + 1.0) * kChunkDays;
    Fill(chunkEnd);
    if (control_.Cancelled()) return false;
    KeepChunk();
    FindSignChanges();
    if (control_.Cancelled()) return false;
    // A quarter of each chunk's share is credited after filling and search, the rest as tracks
    // finish.
    report((c + 0.25) / chunks);
    tracksDone = 0;
    pool_->ForEach(tracks.size(), [&](size_t n, int worker) {
      ScanTrack& track = *tracks[n];
      const ScanGrid& g = grids_[static_cast<size_t>(track.grid)];
      Ephemeris& e = Unit(worker);  // a track's steps of a chunk are a unit
      // A track steps through its grid's steps of this chunk until it stops or passes its own last
      // time.
      for (size_t i = g.begin_; i < g.end_ && !track.stopped; ++i) {
        if (g.Time(i) > track.last) break;
        if (control_.Cancelled()) return;
        // stepStart is set before Step because Fail reads it as failedFrom.
        track.stepStart = g.Time(i);
        track.Step(g, i, e);
      }
      const size_t done = ++tracksDone;
      report((c + 0.25 + 0.75 * static_cast<double>(done) / static_cast<double>(tracks.size())) / chunks);
    });
  }
  return !control_.Cancelled();
}

}  // namespace quenfar
