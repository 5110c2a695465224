// --plot: the graph module loaded when a graph is asked for, the graph
// planned and sampled here, painted by the module and written whole here.
#pragma once

#include <string>

#include "commands/command_result.h"
#include "research/study_graph.h"

namespace quenfar::cli {

// Draws the graph of the command's result into the file (PNG or SVG by its
// name): the kind of its last run, or with modulo 360, 90, 45 or 30 the
// graphic ephemeris folded so, sampled on the given threads (0: every core).
// Returns an empty text on success, else a message that names the cause.
std::string DrawCommandChart(const Result& result, const std::string& path, int modulo, int threads);

// Draws the average path of a study's group into the file.
std::string DrawStudyGraph(const StudyGraph& graph, const std::string& path);

}  // namespace quenfar::cli
