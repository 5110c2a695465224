// How a command runs: on how many threads, the flag that stops it, and where
// its progress goes.
#pragma once

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace quenfar {

struct RunControl {
  // Threads a search may use; 0 means every core of the machine.
  int threads = 0;
  // Set by anyone, from any thread, to stop the running search; the search
  // then returns as soon as it can and changes nothing.
  std::shared_ptr<std::atomic<bool>> cancel = std::make_shared<std::atomic<bool>>(false);
  // Fraction done, 0..1, and the name of what runs; called from any of the
  // search's threads, never more often than about every 1/200 of the work.
  std::function<void(double done)> progress;

  bool Cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }
};

// Threads for a request: the number asked for, or the cores of the machine
// for 0; at least one.
inline int ThreadsFor(int requested) {
  if (requested > 0) return requested;
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace quenfar
