// Data files in the layouts of particular users (ZV, QK, YB and the
// direction-change layout), written from the data-output rows into
// data_output/. Each is a function of the command's runs, the setup and the
// captions it ran with, returning the file's status.
#pragma once

#include <string>

#include <vector>

#include "output/data_output.h"
#include "output/event_views.h"

namespace quenfar {

// Degrees of a longitude within its sign, 0 <= result < 30 (0 for a value
// that is not finite).
double DegreeInSign(double x);

// Short body name: the first three characters of a caption ("Sun", "Mea",
// "Tr "); a multi-byte character is never cut in half.
std::string ThreeLetterName(const std::string& caption);

// Three-letter sign abbreviation of a sign number 1..12 ("Ari".."Pis");
// empty for any other number.
std::string SignAbbreviation(int signNumber);

FileStatus WriteIngressDataZV(const std::vector<EventPass>& runs, const DataFileSetup& setup, const EventCaptions& captions,
                              const std::string& fileName);
FileStatus WriteAspectDataZV(const std::vector<EventPass>& runs, const DataFileSetup& setup, const EventCaptions& captions,
                             const std::string& fileName);
FileStatus WriteStationDataZV(const std::vector<EventPass>& runs, const DataFileSetup& setup, const EventCaptions& captions,
                              const std::string& fileName);
FileStatus WriteAspectDataQK(const std::vector<EventPass>& runs, const DataFileSetup& setup, const EventCaptions& captions,
                             const std::string& fileName);
FileStatus WriteAspectDataQK2(const std::vector<EventPass>& runs, const DataFileSetup& setup, const EventCaptions& captions,
                              const std::string& fileName);
FileStatus WriteAspectDataQK3(const std::vector<EventPass>& runs, const DataFileSetup& setup, const EventCaptions& captions,
                              const std::string& fileName);
FileStatus WriteStationDataQK(const std::vector<EventPass>& runs, const DataFileSetup& setup, const EventCaptions& captions,
                              const std::string& fileName);
FileStatus WriteDirectionChangeData(const std::vector<EventPass>& runs, const DataFileSetup& setup, const EventCaptions& captions,
                                    const std::string& fileName);
FileStatus WriteDirectionChangeDataYB(const std::vector<EventPass>& runs, const DataFileSetup& setup, const EventCaptions& captions,
                                      const std::string& fileName);

}  // namespace quenfar
