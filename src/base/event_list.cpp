#include "base/event_list.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace quenfar {
namespace {

// Events held in memory before the earlier ones go to the file: about 350
// kilobytes a list, so that the lists of a search's many pairs stay small
// together, while the runs of everyday searches never touch the disk.
constexpr size_t kMemoryEvents = 2048;
std::atomic<size_t> g_memoryEvents{kMemoryEvents};

// Events read from the file at a time into a thread's cache.
constexpr size_t kReadEvents = 32;

std::atomic<uint64_t> g_nextSpill{1};

// An unnamed file for the events in the folder, or -1.
int OpenUnnamed(const std::string& folder) {
#ifdef O_TMPFILE
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
#endif
  std::string name = folder + "/quenfar-events.XXXXXX";
  const int fd2 = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd2 >= 0) ::unlink(name.c_str());  // gone with the last descriptor
  return fd2;
}

int OpenSpillFile() {
  const char* tmpdir = std::getenv("TMPDIR");
  if (tmpdir && *tmpdir) {
    const int fd = OpenUnnamed(tmpdir);
    if (fd >= 0) return fd;
  }
  return OpenUnnamed("/tmp");
}

bool WriteAll(int fd, const void* data, size_t bytes, off_t at) {
  const char* p = static_cast<const char*>(data);
  while (bytes > 0) {
    const ssize_t n = ::pwrite(fd, p, bytes, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    bytes -= static_cast<size_t>(n);
    at += n;
  }
  return true;
}

bool ReadAll(int fd, void* data, size_t bytes, off_t at) {
  char* p = static_cast<char*>(data);
  while (bytes > 0) {
    const ssize_t n = ::pread(fd, p, bytes, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    bytes -= static_cast<size_t>(n);
    at += n;
  }
  return true;
}

// A thread's last reads from the files: runs of events, each from one file
// (by its number) starting at an event; enough of them for a listing by time
// that reads the runs of a hundred pairs side by side.
struct CachedRun {
  uint64_t spill = 0;
  size_t first = 0, count = 0;
  std::array<Event, kReadEvents> events;
};
constexpr size_t kCachedRuns = 128;
std::array<CachedRun, kCachedRuns>& Cache() {
  thread_local std::unique_ptr<std::array<CachedRun, kCachedRuns>> cache;
  if (!cache) cache = std::make_unique<std::array<CachedRun, kCachedRuns>>();
  return *cache;
}

}  // namespace

struct EventList::Spill {
  int fd = -1;
  uint64_t number = g_nextSpill.fetch_add(1);  // never the same for two files, for the threads' caches
  ~Spill() {
    if (fd >= 0) ::close(fd);
  }
};

void EventList::SetMemoryEventsForTesting(size_t events) { g_memoryEvents.store(events == 0 ? kMemoryEvents : events); }

EventList::EventList(std::initializer_list<Event> events) {
  for (const Event& e : events) push_back(e);
}

EventList::EventList(const std::vector<Event>& events) {
  for (const Event& e : events) push_back(e);
}

EventList::EventList(const EventList& other)
    : spill_(other.spill_), spilled_(other.spilled_), memory_(other.memory_), stayInMemory_(other.stayInMemory_) {}

EventList::EventList(EventList&& other) noexcept
    : spill_(std::move(other.spill_)),
      spilled_(other.spilled_),
      memory_(std::move(other.memory_)),
      stayInMemory_(other.stayInMemory_) {
  other.spilled_ = 0;
  other.memory_.clear();
}

EventList& EventList::operator=(const EventList& other) {
  if (this != &other) {
    spill_ = other.spill_;
    spilled_ = other.spilled_;
    memory_ = other.memory_;
    stayInMemory_ = other.stayInMemory_;
  }
  return *this;
}

EventList& EventList::operator=(EventList&& other) noexcept {
  if (this != &other) {
    spill_ = std::move(other.spill_);
    spilled_ = other.spilled_;
    memory_ = std::move(other.memory_);
    stayInMemory_ = other.stayInMemory_;
    other.spilled_ = 0;
    other.memory_.clear();
  }
  return *this;
}

EventList::~EventList() = default;

void EventList::ReadFromFile(size_t first, size_t count, Event* into) const {
  if (!ReadAll(spill_->fd, into, count * sizeof(Event), static_cast<off_t>(first * sizeof(Event))))
    throw std::runtime_error(std::string("the events kept in a temporary file cannot be read back: ") +
                             std::strerror(errno));
}

Event EventList::operator[](size_t i) const {
  if (i >= spilled_) return memory_[i - spilled_];
  auto& cache = Cache();
  const size_t run = i / kReadEvents;
  CachedRun& c = cache[(run + spill_->number * 7919) % kCachedRuns];
  if (c.spill != spill_->number || i < c.first || i >= c.first + c.count) {
    c.spill = 0;  // while it is read
    c.first = run * kReadEvents;
    c.count = std::min(kReadEvents, spilled_ - c.first);
    ReadFromFile(c.first, c.count, c.events.data());
    c.spill = spill_->number;
  }
  return c.events[i - c.first];
}

void EventList::MoveToFile() {
  // A file shared with a copy holds the copy's events: this list then keeps
  // what it adds in memory.
  if (stayInMemory_ || (spill_ && spill_.use_count() > 1)) return;
  if (!spill_) {
    auto spill = std::make_shared<Spill>();
    spill->fd = OpenSpillFile();
    if (spill->fd < 0) {
      stayInMemory_ = true;
      return;
    }
    spill_ = std::move(spill);
  }
  if (!WriteAll(spill_->fd, memory_.data(), memory_.size() * sizeof(Event),
                static_cast<off_t>(spilled_ * sizeof(Event)))) {
    stayInMemory_ = true;  // what is in the file stays readable; the rest stays here
    return;
  }
  spilled_ += memory_.size();
  memory_.clear();
  memory_.shrink_to_fit();
}

void EventList::push_back(const Event& e) {
  memory_.push_back(e);
  if (memory_.size() >= g_memoryEvents.load(std::memory_order_relaxed)) MoveToFile();
}

void EventList::Truncate(size_t n) {
  if (n >= spilled_) {
    memory_.resize(std::min(memory_.size(), n - spilled_));
    return;
  }
  EventList kept;  // rare: the events to drop went to the file a moment ago
  for (size_t i = 0; i < n; ++i) kept.push_back((*this)[i]);
  *this = std::move(kept);
}

void EventList::clear() {
  spill_.reset();
  spilled_ = 0;
  memory_.clear();
  memory_.shrink_to_fit();
  stayInMemory_ = false;
}

void EventList::Change(const std::function<void(size_t, Event&)>& change) {
  if (spilled_ == 0) {
    for (size_t i = 0; i < memory_.size(); ++i) change(i, memory_[i]);
    return;
  }
  // Rewritten into a list of its own: copies of this one keep theirs.
  EventList changed;
  for (size_t i = 0; i < size(); ++i) {
    Event e = (*this)[i];
    change(i, e);
    changed.push_back(e);
  }
  *this = std::move(changed);
}

void EventList::KeepIf(const std::function<bool(const Event&)>& keep) {
  if (spilled_ == 0) {
    memory_.erase(std::remove_if(memory_.begin(), memory_.end(), [&](const Event& e) { return !keep(e); }),
                  memory_.end());
    return;
  }
  // With nothing to drop the file stays as it is.
  size_t first = 0;
  while (first < size() && keep((*this)[first])) ++first;
  if (first == size()) return;
  EventList kept;
  for (size_t i = 0; i < size(); ++i) {
    const Event e = (*this)[i];
    if (i < first || (i > first && keep(e))) kept.push_back(e);
  }
  *this = std::move(kept);
}

std::vector<Event> EventList::ToVector() const {
  std::vector<Event> all;
  all.reserve(size());
  for (size_t i = 0; i < size(); ++i) all.push_back((*this)[i]);
  return all;
}

}  // namespace quenfar
