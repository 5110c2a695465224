// A series file: read from a file as quenfar-cli --series reads it, then
// studied. A series read has at least two bars, dates that rise strictly,
// finite values and rising line numbers; a refused one says why and that
// nothing was changed; the study of a series read, under each null, gives a
// result with finite figures or a reason.
#include <cmath>

#include "fuzz_support.h"
#include "research/event_study.h"
#include "research/series_file.h"

using namespace quenfar;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::WriteInputFile("series.csv", data, size);
  SeriesFormat format;
  format.dateFormatMode = static_cast<int16_t>(size % 3);
  const SeriesRead read = ReadSeriesFile(path, format);
  if (!read.series) {
    fuzz::Require(!read.problem.empty() && read.problem.find("Nothing was changed.") != std::string::npos,
                  "a refused series says why and that nothing was changed");
    return 0;
  }
  const Series& s = *read.series;
  fuzz::Require(read.problem.empty(), "a series read has no problem");
  fuzz::Require(s.size() >= 2 && s.when.size() == s.size() && s.line.size() == s.size(), "two bars at least, each whole");
  for (size_t i = 0; i < s.size(); ++i) {
    fuzz::Require(std::isfinite(s.value[i]), "finite values");
    if (i > 0) {
      fuzz::Require(DateTimeKey(s.when[i]) > DateTimeKey(s.when[i - 1]), "dates rise strictly");
      fuzz::Require(s.line[i] > s.line[i - 1], "lines rise");
    }
  }
  // Events in the middle of every third bar's period, in two groups.
  const std::vector<double> ends = BarEnds(s);
  StudyEvents events;
  events.groupNames = {"a", "b"};
  for (size_t i = 0; i + 1 < s.size(); i += 3) {
    const double key = i + 1 < ends.size() ? (ends[i] + ends[i + 1]) / 2 : ends[i];
    events.eventKey.push_back(key);
    events.eventBase.push_back(BaseBarAt(ends, key));
    events.eventGroup.push_back(static_cast<int32_t>(i % 2));
  }
  for (NullKind null : {NullKind::kShift, NullKind::kYears, NullKind::kBars}) {
    StudyOptions options;
    options.horizons = {1, 2, 2};
    options.window = 2;
    options.draws = 20;
    options.threads = 1;
    options.change = ChangeKind::kDifference;
    options.null = null;
    const StudyResult study = RunStudy(s, events, options);
    fuzz::Require(study.ok() || !study.problem.empty(), "a study or its reason");
    for (const GroupStudy& g : study.groups)
      for (const HorizonStats& h : g.horizons) {
        fuzz::Require(h.p > 0 && h.p <= 1 && h.q >= h.p - 1e-12 && h.q <= 1, "p and q within 0..1, q not below p");
        fuzz::Require(std::isfinite(h.mean) && std::isfinite(h.standardError) && std::isfinite(h.z), "finite figures");
        fuzz::Require(h.chanceLow <= h.chanceHigh, "the chance band in its order");
      }
    if (study.ok()) StudyEventsCsv(study, s);
  }
  return 0;
}
