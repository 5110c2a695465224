// The events of a run, in the order they were added, in little memory: the
// newest few thousand are held in memory, the earlier ones are moved to an
// unnamed temporary file (in TMPDIR, else /tmp) as they pile up, so that a
// run of any length holds a few hundred kilobytes of records while it is
// searched and while it is listed. The records come back exactly as they
// went in. Reading is safe from several threads at once; adding, changing
// and removing are the owner's alone.
//
// Where no temporary file can be made or written (no TMPDIR, a full disk)
// the records simply stay in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <type_traits>
#include <vector>

#include "base/event.h"

namespace quenfar {

class EventList {
 public:
  EventList() = default;
  EventList(std::initializer_list<Event> events);
  EventList(const std::vector<Event>& events);  // NOLINT: a list is made from a vector where one was given before
  EventList(const EventList& other);
  EventList(EventList&& other) noexcept;
  EventList& operator=(const EventList& other);
  EventList& operator=(EventList&& other) noexcept;
  ~EventList();

  size_t size() const { return spilled_ + memory_.size(); }
  bool empty() const { return size() == 0; }

  // A copy of event i (0 <= i < size()).
  Event operator[](size_t i) const;
  Event front() const { return (*this)[0]; }
  Event back() const { return (*this)[size() - 1]; }

  void push_back(const Event& e);
  // Keeps the first n events (n <= size()).
  void Truncate(size_t n);
  void clear();
  void reserve(size_t) {}

  // Every event in order, changed in place by change(index, event).
  void Change(const std::function<void(size_t, Event&)>& change);
  // Keeps the events for which keep(event) holds, in their order.
  void KeepIf(const std::function<bool(const Event&)>& keep);

  std::vector<Event> ToVector() const;
  operator std::vector<Event>() const { return ToVector(); }  // NOLINT

  class const_iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = Event;
    using difference_type = std::ptrdiff_t;
    using pointer = const Event*;
    using reference = Event;
    const_iterator() = default;
    const_iterator(const EventList* list, size_t i) : list_(list), i_(i) {}
    Event operator*() const { return (*list_)[i_]; }
    const_iterator& operator++() {
      ++i_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++i_;
      return before;
    }
    bool operator==(const const_iterator& o) const { return i_ == o.i_; }
    bool operator!=(const const_iterator& o) const { return i_ != o.i_; }

   private:
    const EventList* list_ = nullptr;
    size_t i_ = 0;
  };
  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, size()); }

  // Whether some of the events are in the temporary file.
  bool spilled() const { return spilled_ > 0; }

  // The number of events held in memory before the earlier ones go to the
  // file (tests make it small; 0 restores the program's own).
  static void SetMemoryEventsForTesting(size_t events);

 private:
  struct Spill;
  void MoveToFile();
  void ReadFromFile(size_t first, size_t count, Event* into) const;

  std::shared_ptr<Spill> spill_;  // the file of events 0 .. spilled_ - 1, shared by copies
  size_t spilled_ = 0;
  std::vector<Event> memory_;     // events spilled_ .. size() - 1
  bool stayInMemory_ = false;     // the file could not be made or written
};

}  // namespace quenfar
