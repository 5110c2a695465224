#include "commands/more_search_commands.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "astro/body_catalogue.h"
#include "astro/comma_items.h"
#include "commands/command_dates.h"
#include "commands/scan_runs.h"
#include "output/more_data_files.h"
#include "output/more_listings.h"
#include "search/declination/out_of_bounds.h"
#include "search/lunar/eclipses.h"
#include "search/lunar/lunations.h"
#include "search/lunar/void_of_course.h"

namespace quenfar {
namespace {

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// A body by its caption in the P2 set or its index; -1 when none.
int16_t BodyNamed(const Quenfar& q, const std::string& item) {
  if (!item.empty() && item.size() <= 2 && std::all_of(item.begin(), item.end(), [](unsigned char c) {
        return std::isdigit(c);
      })) {
    const int index = std::stoi(item);
    if (index <= kLastBodyIndex) return static_cast<int16_t>(index);
  }
  for (int16_t b = 0; b <= kLastBodyIndex; ++b)
    if (Lower(TrimBlanks(q.chkP2PlanetsCaption[static_cast<size_t>(b)])) == Lower(item)) return b;
  return -1;
}

// A data file of the command's runs, written from its runs and the form's
// setup, its status kept in the state's lists of files.
template <FileStatus (*Writer)(const std::vector<EventPass>&, const DataFileSetup&, const std::string&)>
std::string Written(Quenfar& q, const std::string& /*title*/, const std::string& fileName) {
  return RecordFile(q, Writer(q.passes, DataFileSetupOf(q), fileName));
}

// Steps of every command of the menu: dates, mode, caption, a fresh run,
// the search with its listing, then its file.
CommandOutcome RunMoreSearch(Quenfar& q, CalcMode calcMode, const char* caption, const SearchFunction& scan,
                             ListingFunction listing, const DataFile& file) {
  CommandOutcome o;
  o.error = CheckCommandDates(q, false);
  o.ok = o.error.empty();
  if (!o.ok) return o;
  q.calcMode = calcMode;
  q.caption = "v" + q.versionText + caption;
  ResetDataOutput(q);
  q.pairMode = 1;
  if (!RunListedScan(q, scan, false, listing, o)) return o;
  q.focusResults = 1;
  WriteDataFiles(q, o, {file});
  o.text = q.txtResults[1];
  return o;
}

}  // namespace

std::optional<std::vector<MidpointPair>> ReadMidpointPairs(const Quenfar& q, const std::string& text,
                                                           std::string* error) {
  std::vector<MidpointPair> pairs;
  std::stringstream items(text);
  std::string item;
  while (std::getline(items, item, ',')) {
    item = TrimBlanks(item);
    if (item.empty()) continue;
    const size_t slash = item.find('/');
    const int16_t a = slash == std::string::npos ? -1 : BodyNamed(q, TrimBlanks(item.substr(0, slash)));
    const int16_t b = slash == std::string::npos ? -1 : BodyNamed(q, TrimBlanks(item.substr(slash + 1)));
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

CommandOutcome cmdOutOfBounds_Click(Quenfar& q) {
  return RunMoreSearch(q, CalcMode::kOutOfBounds, " - Out of Bounds", Start_Calcs_Out_Of_Bounds, ListOutOfBounds,
                       {Written<WriteOutOfBoundsData>, "Out of Bounds", "out_of_bounds_"});
}

CommandOutcome cmdLunations_Click(Quenfar& q) {
  return RunMoreSearch(q, CalcMode::kLunations, " - Lunations", Start_Calcs_Lunations, ListLunations,
                       {Written<WriteLunationData>, "Lunations", "lunations_"});
}

CommandOutcome cmdEclipses_Click(Quenfar& q) {
  return RunMoreSearch(q, CalcMode::kEclipses, " - Eclipses", Start_Calcs_Eclipses, ListEclipses,
                       {Written<WriteEclipseData>, "Eclipses", "eclipses_"});
}

CommandOutcome cmdVoidOfCourse_Click(Quenfar& q) {
  const bool toP2Set = q.voidOfCourseToP2Set;
  return RunMoreSearch(
      q, CalcMode::kVoidOfCourse, " - Void of Course Moon",
      [toP2Set](const SearchInputs& in, const RunControl& control) {
        return Start_Calcs_Void_Of_Course(in, toP2Set, control);
      },
      ListVoidOfCourse, {Written<WriteVoidOfCourseData>, "Void of Course Moon", "void_of_course_"});
}

CommandOutcome cmdMidpoints_Click(Quenfar& q) {
  std::string error;
  const auto pairs = ReadMidpointPairs(q, q.midpointPairs, &error);
  if (!pairs) {
    CommandOutcome o;
    o.ok = false;
    o.error = error + " Nothing was computed or written.";
    return o;
  }
  for (const MidpointPair& pair : *pairs)
    for (int16_t body : {pair.a, pair.b})
      if (!PassesFrameClass(body, q.chkP2Planets_G_or_H)) {
        CommandOutcome o;
        o.ok = false;
        o.error = "The " + TrimBlanks(q.chkP2PlanetsCaption[static_cast<size_t>(body)]) + " of the pair has no " +
                  (q.chkP2Planets_G_or_H != 0 ? "heliocentric" : "geocentric") +
                  " position: the pairs are taken in the frame of the P2 set. Nothing was computed or written.";
        return o;
      }
  const std::vector<MidpointPair> chosen = *pairs;
  return RunMoreSearch(
      q, CalcMode::kMidpoints, " - Midpoints",
      [chosen](const SearchInputs& in, const RunControl& control) { return Start_Calcs_Midpoints(in, chosen, control); },
      ListMidpoints, {Written<WriteMidpointData>, "Midpoints", "midpoints_"});
}

}  // namespace quenfar
