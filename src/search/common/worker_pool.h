// The threads of one search. Work is handed out as numbered items; each
// thread takes the next free item, so uneven items still keep every thread
// busy. Thread 0 is the caller's own thread.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace quenfar {

class WorkerPool {
 public:
  // threads: how many threads work, the caller's included (0: one per core).
  explicit WorkerPool(int threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  int size() const { return static_cast<int>(threads_.size()) + 1; }

  // Runs work(item, worker) for every item 0..count-1 and returns when all
  // are done. worker is 0..size()-1, the same number for the same thread.
  void ForEach(size_t count, const std::function<void(size_t item, int worker)>& work);

 private:
  void Loop(int worker);
  void Drain(int worker);

  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_, finished_;
  const std::function<void(size_t, int)>* work_ = nullptr;
  size_t count_ = 0;
  size_t next_ = 0;
  size_t done_ = 0;
  unsigned long generation_ = 0;
  int busy_ = 0;
  bool stop_ = false;
};

}  // namespace quenfar
