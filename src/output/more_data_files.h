// The data files of the searches of the "More searches" menu: comma-
// separated, a heading row first, then one row per event by local time,
// CR LF after each line, written whole into data_output/. Julian days as
// "0000000.00000000", local times as "yyyy-mm-dd hh:mm:ss", degrees as
// "0.0000"; an unknown moment (a spell's end outside the range) is an empty
// field. Each writer has the signature of the other file writers.
#pragma once

#include <string>

#include <vector>

#include "astro/time_zone.h"
#include "base/event_record.h"
#include "output/data_output.h"

namespace quenfar {

// jd,local_time,body,event,hemisphere,declination,obliquity,spell_start_jd,
// spell_end_jd,greatest_declination,greatest_jd,longitude,longitude_speed
FileStatus WriteOutOfBoundsData(const std::vector<EventPass>& runs, const DataFileSetup& setup, const std::string& fileName);
// jd,local_time,phase,moon_longitude,sun_longitude,moon_declination,moon_speed
FileStatus WriteLunationData(const std::vector<EventPass>& runs, const DataFileSetup& setup, const std::string& fileName);
// jd,local_time,eclipse,type,magnitude,body,longitude,declination
FileStatus WriteEclipseData(const std::vector<EventPass>& runs, const DataFileSetup& setup, const std::string& fileName);
// start_jd,start_local_time,end_jd,end_local_time,hours,last_aspect,aspect_body,
// moon_longitude,sign,next_sign
FileStatus WriteVoidOfCourseData(const std::vector<EventPass>& runs, const DataFileSetup& setup, const std::string& fileName);
// jd,local_time,body,aspect_code,pair_a,pair_b,longitude,midpoint,declination,
// longitude_speed,midpoint_speed
FileStatus WriteMidpointData(const std::vector<EventPass>& runs, const DataFileSetup& setup, const std::string& fileName);

}  // namespace quenfar
