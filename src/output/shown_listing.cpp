/*
 * Keeps the results as an ordered list of parts, each either plain text or a writer bound to a run
 * index and a shared copy of its style. Write replays the parts into a sink, and each writer is
 * called only at that point.
 */
#include "output/shown_listing.h"

#include <utility>

namespace quenfar {

ShownListing::ShownListing(std::string text) {
  if (!text.empty()) parts_.push_back({std::move(text), 0, nullptr, nullptr});
}

ShownListing ShownListing::OfRun(size_t run, ListingWriter writer, const ListingStyle& style) {
  ShownListing listing;
  listing.parts_.push_back({std::string(), run, writer, std::make_shared<const ListingStyle>(style)});
  return listing;
}

ShownListing& ShownListing::operator+=(const ShownListing& more) {
  parts_.insert(parts_.end(), more.parts_.begin(), more.parts_.end());
  return *this;
}

ShownListing& ShownListing::operator+=(const std::string& text) {
  if (text.empty()) return *this;
  // Text added after text joins the last part, so consecutive headings stay one piece.
  if (!parts_.empty() && !parts_.back().writer) parts_.back().text += text;
  else parts_.push_back({text, 0, nullptr, nullptr});
  return *this;
}

void ShownListing::MoveRuns(size_t by) {
  for (Part& p : parts_)
    if (p.writer) p.run += by;
}

void ShownListing::Write(const std::vector<EventPass>& runs, const TextSink& sink) const {
  static const EventPass kNone;
  for (const Part& p : parts_) {
    if (!p.writer) sink(p.text);
    else p.writer(*p.style, p.run < runs.size() ? runs[p.run] : kNone, sink);
  }
}

std::string ShownListing::Text(const std::vector<EventPass>& runs) const {
  std::string text;
  Write(runs, [&text](std::string_view piece) { text += piece; });
  return text;
}

}  // namespace quenfar
