// What a search command shows in its results box: texts (headings, blank
// lines) and the listings of its runs, in order. The listings are made into
// text only when they are shown, a piece at a time, so that a run of any
// length is written out without being held whole.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "output/event_views.h"

namespace quenfar {

class ShownListing {
 public:
  ShownListing() = default;
  explicit ShownListing(std::string text);
  // The listing of run `run` of the command, by `writer` in `style`.
  static ShownListing OfRun(size_t run, ListingWriter writer, const ListingStyle& style);

  ShownListing& operator+=(const ShownListing& more);
  ShownListing& operator+=(const std::string& text);
  friend ShownListing operator+(ShownListing a, const ShownListing& b) { return a += b; }
  friend ShownListing operator+(ShownListing a, const std::string& b) { return a += b; }
  friend ShownListing operator+(const std::string& a, const ShownListing& b) { return ShownListing(a) += b; }

  // The runs named are `by` further on in the command's runs (runs put after others).
  void MoveRuns(size_t by);
  bool empty() const { return parts_.empty(); }

  // The text, a piece at a time, the listings read from the command's runs.
  void Write(const std::vector<EventPass>& runs, const TextSink& sink) const;
  std::string Text(const std::vector<EventPass>& runs) const;

 private:
  struct Part {
    std::string text;  // a text, when writer is null
    size_t run = 0;
    ListingWriter writer = nullptr;
    std::shared_ptr<const ListingStyle> style;
  };
  std::vector<Part> parts_;
};

}  // namespace quenfar
