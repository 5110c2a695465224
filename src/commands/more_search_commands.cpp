#include "commands/more_search_commands.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "astro/body_catalogue.h"
#include "astro/comma_items.h"
#include "base/letter_case.h"
#include "commands/scan_runs.h"
#include "output/more_data_files.h"
#include "output/more_listings.h"
#include "search/declination/out_of_bounds.h"
#include "search/lunar/eclipses.h"
#include "search/lunar/lunations.h"
#include "search/lunar/void_of_course.h"

namespace quenfar {
namespace {

// A body by its caption in the P2 set or its index; -1 when none.
int16_t BodyNamed(const std::array<std::string, kBodyCount>& captions, const std::string& item) {
  if (!item.empty() && item.size() <= 2 && std::all_of(item.begin(), item.end(), [](unsigned char c) {
        return std::isdigit(c);
      })) {
    const int index = std::stoi(item);
    if (index <= kLastBodyIndex) return static_cast<int16_t>(index);
  }
  for (int16_t b = 0; b <= kLastBodyIndex; ++b)
    if (Lower(TrimBlanks(captions[static_cast<size_t>(b)])) == Lower(item)) return b;
  return -1;
}

// Steps of every command of the menu: the search with its listing, then its file.
Result RunMoreSearch(const Request& r, const RunControl& control, CalcMode calcMode, const char* caption,
                     const SearchFunction& scan, ListingWriter listing, const DataFile& file) {
  Result out;
  BeginResult(out, r, calcMode, 1, caption);
  const auto text = RunListedScan(r, control, {calcMode, 1, false}, scan, listing, out);
  if (!text) return out;
  out.focusResults = 1;
  WriteDataFiles(r, control, out, {file});
  out.listing = *text;
  return out;
}

Result Refusal(const std::string& message) {
  Result out;
  out.ok = false;
  out.error = message;
  return out;
}

}  // namespace

std::optional<std::vector<MidpointPair>> ReadMidpointPairs(const std::array<std::string, kBodyCount>& p2Captions,
                                                           const std::string& text, std::string* error) {
  std::vector<MidpointPair> pairs;
  std::stringstream items(text);
  std::string item;
  while (std::getline(items, item, ',')) {
    item = TrimBlanks(item);
    if (item.empty()) continue;
    const size_t slash = item.find('/');
    const int16_t a = slash == std::string::npos ? -1 : BodyNamed(p2Captions, TrimBlanks(item.substr(0, slash)));
    const int16_t b = slash == std::string::npos ? -1 : BodyNamed(p2Captions, TrimBlanks(item.substr(slash + 1)));
    if (a < 0 || b < 0) {
      *error = "Cannot read the midpoint pair \"" + item + "\": name two bodies joined by \"/\", as in Mars/Jupiter.";
      return std::nullopt;
    }
    if (a == b) {
      *error = "The midpoint pair \"" + item + "\" names one body twice.";
      return std::nullopt;
    }
    pairs.push_back({a, b});
  }
  if (pairs.empty()) {
    *error = "Name the pairs whose midpoints to search, as in Mars/Jupiter,Sun/Moon.";
    return std::nullopt;
  }
  return pairs;
}

Result cmdOutOfBounds_Click(const Request& r, const RunControl& control) {
  return RunMoreSearch(r, control, CalcMode::kOutOfBounds, " - Out of Bounds", SearchOutOfBounds,
                       ListOutOfBounds, {WriteOutOfBoundsData, "out_of_bounds_"});
}

Result cmdLunations_Click(const Request& r, const RunControl& control) {
  return RunMoreSearch(r, control, CalcMode::kLunations, " - Lunations", SearchLunations, ListLunations,
                       {WriteLunationData, "lunations_"});
}

Result cmdEclipses_Click(const Request& r, const RunControl& control) {
  return RunMoreSearch(r, control, CalcMode::kEclipses, " - Eclipses", SearchEclipses, ListEclipses,
                       {WriteEclipseData, "eclipses_"});
}

Result cmdVoidOfCourse_Click(const Request& r, const RunControl& control) {
  const bool toP2Set = r.voidOfCourseToP2Set;
  return RunMoreSearch(
      r, control, CalcMode::kVoidOfCourse, " - Void of Course Moon",
      [toP2Set](const SearchInputs& in, const RunControl& c) { return SearchVoidOfCourse(in, toP2Set, c); },
      ListVoidOfCourse, {WriteVoidOfCourseData, "void_of_course_"});
}

Result cmdMidpoints_Click(const Request& r, const RunControl& control) {
  std::string error;
  const auto pairs = ReadMidpointPairs(r.p2.captions, r.midpointPairs, &error);
  if (!pairs) return Refusal(error + " Nothing was computed or written.");
  for (const MidpointPair& pair : *pairs)
    for (int16_t body : {pair.a, pair.b})
      if (!PassesFrameClass(body, r.p2.helio))
        return Refusal("The " + TrimBlanks(r.p2.captions[static_cast<size_t>(body)]) + " of the pair has no " +
                       (r.p2.Helio() ? "heliocentric" : "geocentric") +
                       " position: the pairs are taken in the frame of the P2 set. Nothing was computed or written.");
  const std::vector<MidpointPair> chosen = *pairs;
  return RunMoreSearch(
      r, control, CalcMode::kMidpoints, " - Midpoints",
      [chosen](const SearchInputs& in, const RunControl& c) { return SearchMidpoints(in, chosen, c); },
      ListMidpoints, {WriteMidpointData, "midpoints_"});
}

}  // namespace quenfar
