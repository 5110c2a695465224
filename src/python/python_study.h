// The study of events against a series for the Python module: the events of
// a search (all of them, or the rows a data frame kept) or events given by
// hand (a group name and a moment each), the series from a file or from the
// text of a pandas series, and the study's options as the shell's words,
// checked by the shell's own parsing. The tables come out as the shell
// writes them, so that the module's numbers are those of quenfar-cli --series.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "python/python_search.h"

namespace quenfar::python {

struct StudyInput {
  // The study's options as the shell's words (--column, --horizons,
  // --window, --draws, --seed, --change, --null, --split-pairs, and for
  // events given by hand --tz and --date-format; --threads for either).
  std::vector<std::string> words;
  // The series: a file, or (seriesFile empty) the text of a comma-separated
  // series named seriesName.
  std::string seriesFile, seriesText, seriesName;
  // The events of a search and the positions in its listing of those taken
  // (every one when `everyEvent`), or else events given by hand.
  const SearchRun* search = nullptr;
  std::vector<int64_t> listed;
  bool everyEvent = true;
  std::vector<std::string> groups;
  std::vector<double> jd;
};

struct StudyRun {
  RunEnd end = RunEnd::kDone;
  std::string message;  // kUsage, kRefused
  std::vector<std::string> notes;
  // The tables as the shell writes them (CR LF lines, "." decimals) and the
  // settings beside each.
  std::string table, paths, events;
  std::string tableSettings, pathsSettings, eventsSettings;
  uint64_t seed = 0;
};

StudyRun StudyWords(const StudyInput& input);

}  // namespace quenfar::python
