/*
 * Runs a batch of numbered items across the caller's thread and the pool's threads. ForEach
 * publishes the work under the mutex and bumps the generation. Each waiting Loop wakes, marks
 * itself busy and takes items through Drain alongside the caller.
 */
#include "search/common/worker_pool.h"

#include "base/run_control.h"

namespace quenfar {

WorkerPool::WorkerPool(int threads) {
  const int n = ThreadsFor(threads);
  for (int w = 1; w < n; ++w) threads_.emplace_back([this, w] { Loop(w); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  for (auto& t : threads_) t.join();
}

void WorkerPool::Drain(int worker) {
  std::unique_lock<std::mutex> lock(mutex_);
  const auto* work = work_;
  while (next_ < count_) {
    const size_t item = next_++;
    // The lock is dropped while an item runs, so other threads can take the next items meanwhile.
    lock.unlock();
    (*work)(item, worker);
    lock.lock();
    ++done_;
  }
}

void WorkerPool::Loop(int worker) {
  unsigned long seen = 0;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // Waiting for a generation other than seen keeps a thread from joining the same batch twice.
      wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
      if (stop_) return;
      seen = generation_;
      ++busy_;
    }
    Drain(worker);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      --busy_;
    }
    finished_.notify_all();
  }
}

void WorkerPool::ForEach(size_t count, const std::function<void(size_t item, int worker)>& work) {
  if (count == 0) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    work_ = &work;
    count_ = count;
    next_ = 0;
    done_ = 0;
    ++generation_;
  }
  wake_.notify_all();
  Drain(0);
  std::unique_lock<std::mutex> lock(mutex_);
  // Waiting on busy_ as well as done_ means no thread is still inside Drain holding this call's
  // work pointer when ForEach returns.
  finished_.wait(lock, [&] { return done_ == count_ && busy_ == 0; });
  work_ = nullptr;
}

}  // namespace quenfar
