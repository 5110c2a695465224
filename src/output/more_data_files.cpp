#include "output/more_data_files.h"

#include <functional>
#include <vector>

#include "astro/aspect_catalogue.h"
#include "astro/time_conversions.h"
#include "base/number_text.h"
#include "output/data_output.h"
#include "output/event_views.h"

namespace quenfar {
namespace {

// A Julian day of 0 marks a moment not found, such as a spell's end, and becomes an empty field
// rather than a number.
std::string JulianDay(double jd) { return jd == 0 ? std::string() : FormatPicture(jd, "0000000.00000000"); }
// Same empty-field rule as JulianDay, so a missing time leaves its column blank while the column
// count stays the same.
std::string Local(const DataFileSetup& setup, double jd) {
  return jd == 0 ? std::string() : FormatIsoLocalTime(EventLocalTime(jd, setup.zone));
}
std::string Degrees(double value) { return FormatPicture(value, "0.0000"); }

// The heading, then the command's events by time, run after run.
FileStatus WriteHeaded(const std::vector<EventPass>& runs, const DataFileSetup& setup, const std::string& fileName,
                       const char* heading, const std::function<std::vector<std::string>(const Event&)>& fields) {
  const RunRows rows(runs, true);
  const auto lineOf = [&](int32_t line) {
    if (line == 1) return std::string(heading);
    const std::vector<std::string> values = fields(rows[static_cast<size_t>(line - 2)]);
    std::string text;
    // Fields are joined with bare commas and nothing is quoted, so every field text is written
    // exactly as the lambda returned it.
    for (size_t n = 0; n < values.size(); ++n) text += (n == 0 ? "" : ",") + values[n];
    return text;
  };
  // The line count is the events plus the heading, so a search with no events still asks for one
  // line, the heading.
  return WriteLinesFile(setup.outputFolder, "data_output", fileName, static_cast<int32_t>(rows.size()) + 1, lineOf,
                        setup.threads);
}

}  // namespace

FileStatus WriteOutOfBoundsData(const std::vector<EventPass>& runs, const DataFileSetup& setup, const std::string& fileName) {
  return WriteHeaded(runs, setup, fileName,
                     "jd,local_time,body,event,hemisphere,declination,obliquity,spell_start_jd,spell_end_jd,"
                     "greatest_declination,greatest_jd,longitude,longitude_speed",
                     [&](const Event& e) -> std::vector<std::string> {
                       // Any detail other than kGoesOut is written "in", and a declination of
                       // exactly 0 counts as north. The spell's start and end go through
                       // JulianDay, so an end not found stays empty.
                       return {JulianDay(e.jd), Local(setup, e.jd), IntegerText(e.p1),
                               e.detail == event_detail::kGoesOut ? "out" : "in", e.decl1 >= 0 ? "N" : "S",
                               Degrees(e.decl1), Degrees(e.obliquity), JulianDay(e.influenceStart),
                               JulianDay(e.influenceEnd), Degrees(e.peakValue), JulianDay(e.peakJd), Degrees(e.lon1),
                               Degrees(e.speed1)};
                     });
}

FileStatus WriteLunationData(const std::vector<EventPass>& runs, const DataFileSetup& setup, const std::string& fileName) {
  return WriteHeaded(runs, setup, fileName, "jd,local_time,phase,moon_longitude,sun_longitude,moon_declination,moon_speed",
                     [&](const Event& e) -> std::vector<std::string> {
                       // The Moon's fields come from the P1 side (lon1, geoDecl1, speed1) and the
                       // Sun's longitude from lon2.
                       return {JulianDay(e.jd),  Local(setup, e.jd),       LunationName(e.detail), Degrees(e.lon1),
                               Degrees(e.lon2), Degrees(e.geoDecl1), Degrees(e.speed1)};
                     });
}

FileStatus WriteEclipseData(const std::vector<EventPass>& runs, const DataFileSetup& setup, const std::string& fileName) {
  return WriteHeaded(runs, setup, fileName, "jd,local_time,eclipse,type,magnitude,body,longitude,declination",
                     [&](const Event& e) -> std::vector<std::string> {
                       // The type field is the name's first word: "total solar eclipse" gives
                       // "total". A name without a blank is taken whole, because find returns
                       // npos.
                       const std::string name = EclipseName(e.detail);  // "total solar eclipse"
                       // Solar or lunar is read from the kLunar bit of detail, not from the name
                       // text.
                       const bool lunar = (e.detail & event_detail::kLunar) != 0;
                       return {JulianDay(e.jd),
                               Local(setup, e.jd),
                               lunar ? "lunar" : "solar",
                               name.substr(0, name.find(' ')),
                               FormatPicture(e.magnitude, "0.0000"),
                               IntegerText(e.p1),
                               Degrees(e.lon1),
                               Degrees(e.decl1)};
                     });
}

FileStatus WriteVoidOfCourseData(const std::vector<EventPass>& runs, const DataFileSetup& setup, const std::string& fileName) {
  return WriteHeaded(runs, setup, fileName,
                     "start_jd,start_local_time,end_jd,end_local_time,hours,last_aspect,aspect_body,moon_longitude,"
                     "sign,next_sign",
                     [&](const Event& e) -> std::vector<std::string> {
                       // A period that begins at an ingress has no last aspect, so its angle and
                       // aspect-body fields are left empty.
                       const bool fromIngress = e.detail == event_detail::kVoidFromIngress;
                       // Hours is the span in days times 24: a start of 2453371.0 and an end of
                       // 2453371.5 give "12.00". The angle is cut to a whole number by the cast
                       // before it is written.
                       return {JulianDay(e.influenceStart),
                               Local(setup, e.influenceStart),
                               JulianDay(e.influenceEnd),
                               Local(setup, e.influenceEnd),
                               FormatPicture((e.influenceEnd - e.influenceStart) * 24.0, "0.00"),
                               fromIngress ? std::string() : IntegerText(static_cast<long long>(e.angle)),
                               fromIngress ? std::string() : IntegerText(e.p2),
                               Degrees(e.lon1),
                               IntegerText(e.signDuring),
                               IntegerText(e.signAfter)};
                     });
}

FileStatus WriteMidpointData(const std::vector<EventPass>& runs, const DataFileSetup& setup, const std::string& fileName) {
  return WriteHeaded(runs, setup, fileName,
                     "jd,local_time,body,aspect_code,pair_a,pair_b,longitude,midpoint,declination,longitude_speed,"
                     "midpoint_speed",
                     [&](const Event& e) -> std::vector<std::string> {
                       // The aspect code is looked up from the event's slot through the custom
                       // slot's data code in setup. pair_a and pair_b are the pair's two body
                       // indices.
                       return {JulianDay(e.jd),   Local(setup, e.jd),      IntegerText(e.p1),
                               GeneralNumberText(AspectCode(setup.aspectCodes, e.slot)), IntegerText(e.pair[0]), IntegerText(e.pair[1]),
                               Degrees(e.lon1),   Degrees(e.lon2),     Degrees(e.decl1),
                               Degrees(e.speed1), Degrees(e.speed2)};
                     });
}

}  // namespace quenfar
