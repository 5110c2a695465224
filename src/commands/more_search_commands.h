// The commands of the "More searches" menu: out of bounds, lunations,
// eclipses, the void-of-course Moon and midpoints. Each reads the dates, the
// time zone and the sets of the main window where they apply, searches
// first, and writes its data file only when the search has run to its end.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/quenfar_state.h"
#include "commands/command_outcome.h"
#include "search/longitude/midpoints.h"

namespace quenfar {


CommandOutcome cmdOutOfBounds_Click(Quenfar& q);   // "out_of_bounds_" file
CommandOutcome cmdLunations_Click(Quenfar& q);     // "lunations_"
CommandOutcome cmdEclipses_Click(Quenfar& q);      // "eclipses_"
CommandOutcome cmdVoidOfCourse_Click(Quenfar& q);  // "void_of_course_"; to the P2 set with voidOfCourseToP2Set
CommandOutcome cmdMidpoints_Click(Quenfar& q);     // "midpoints_", the pairs of q.midpointPairs

// The pairs of a text "A/B,C/D": each body by its caption (blanks and case
// ignored) or its index. Nothing, with the message in *error, when an item
// is not two bodies joined by "/", names a body twice, or the text holds no
// pair.
std::optional<std::vector<MidpointPair>> ReadMidpointPairs(const Quenfar& q, const std::string& text,
                                                           std::string* error);

}  // namespace quenfar
