// The commands of the "More searches" menu: out of bounds, lunations,
// eclipses, the void-of-course Moon and midpoints. Each reads the dates, the
// time zone and the sets of the main window where they apply, searches
// first, and writes its data file only when the search has run to its end.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/run_control.h"
#include "commands/command_result.h"
#include "commands/request.h"
#include "search/longitude/midpoints.h"

namespace quenfar {

Result cmdOutOfBounds_Click(const Request& r, const RunControl& control);   // "out_of_bounds_" file
Result cmdLunations_Click(const Request& r, const RunControl& control);     // "lunations_"
Result cmdEclipses_Click(const Request& r, const RunControl& control);      // "eclipses_"
Result cmdVoidOfCourse_Click(const Request& r, const RunControl& control);  // "void_of_course_"; to the P2 set with voidOfCourseToP2Set
Result cmdMidpoints_Click(const Request& r, const RunControl& control);     // "midpoints_", the pairs of r.midpointPairs

// The pairs of a text "A/B,C/D": each body by its caption in the P2 set
// (blanks and case ignored) or its index. Nothing, with the message in *error, when an item
// is not two bodies joined by "/", names a body twice, or the text holds no
// pair.
std::optional<std::vector<MidpointPair>> ReadMidpointPairs(const std::array<std::string, kBodyCount>& p2Captions,
                                                           const std::string& text,
                                                           std::string* error);

}  // namespace quenfar
