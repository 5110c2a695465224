// The data files of the "More searches" read back row by row: each row
// against the event it stands for (in the listing's order) and each value
// against the library at the row's own moments, so that a value written in
// the wrong column, or two columns exchanged, fails.
#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>
#include <string>
#include <vector>

#include "commands/more_search_commands.h"
#include "output/more_data_files.h"
#include "output/event_views.h"
#include "support/ephemeris_check.h"
#include "support/test_program.h"

using namespace quenfar;
using namespace quenfar::testing;

namespace {

constexpr int kSun = 0, kMoon = 1;
constexpr double kShown = 0.00006;  // a value written with four decimals
constexpr double kJdShown = 2e-8;   // a Julian day written with eight

double Obliquity(double jd) {
  double xx[6] = {0};
  char err[256] = "";
  swe_calc_ut(jd, SE_ECL_NUT, 0, xx, err);
  return xx[0];
}

double Number(const std::string& field) { return std::stod(field); }

// The rows of a data file below its heading, each split at its commas;
// the heading must be the one given.
std::vector<std::vector<std::string>> Rows(const Quenfar& q, const std::string& file, const std::string& heading,
                                          size_t fields) {
  const std::vector<std::string> lines = FileLines(q.outputFolder + "/data_output/" + file);
  std::vector<std::vector<std::string>> rows;
  EXPECT_FALSE(lines.empty()) << file;
  if (lines.empty()) return rows;
  EXPECT_EQ(lines[0], heading);
  for (size_t n = 1; n < lines.size(); ++n) {
    rows.push_back(Fields(lines[n]));
    EXPECT_EQ(rows.back().size(), fields) << lines[n];
    if (rows.back().size() != fields) rows.back().resize(fields);
  }
  return rows;
}

// The events of the last run of a result in the order of the listing.
EventRows Listed(const Result& o) { return EventTableRows(o); }

Quenfar Range(const char* start, const char* end, const char* zone) {
  Quenfar q = StartedProgram();
  q.txtStartdate = start;
  q.txtEndDate = end;
  q.txtTZ = zone;
  return q;
}

// The moment (UT) and local time of a row's two first fields.
void ExpectMoment(const std::vector<std::string>& row, size_t at, double jd, double zone) {
  EXPECT_NEAR(Number(row[at]), jd, kJdShown);
  EXPECT_EQ(row[at + 1], LibraryIsoLocalTime(jd, zone));
}

}  // namespace

TEST(MoreDataFiles, OutOfBoundsRowsAgainstTheEventsAndTheLibrary) {
  Quenfar q = Range("01/01/2005", "06/30/2005", "-5.5");
  TickOnly(q.chkP1Planets, {kMoon, 4});  // the Moon, Mars
  const Result o = Click(q, cmdOutOfBounds_Click);
  ASSERT_TRUE(o.ok);
  const auto rows = Rows(q, "out_of_bounds_20050101_20050630.txt",
                         "jd,local_time,body,event,hemisphere,declination,obliquity,spell_start_jd,spell_end_jd,"
                         "greatest_declination,greatest_jd,longitude,longitude_speed",
                         13);
  const auto events = Listed(o);
  ASSERT_EQ(rows.size(), events.size());
  ASSERT_GT(rows.size(), 10u);
  int spells = 0;
  for (size_t n = 0; n < rows.size(); ++n) {
    const auto& r = rows[n];
    SCOPED_TRACE(r[0] + "," + r[1] + "," + r[2] + "," + r[3]);
    const double jd = Number(r[0]);
    ExpectMoment(r, 0, events[n]->jd, -5.5);
    const int body = std::stoi(r[2]);
    EXPECT_EQ(body, events[n]->p1);
    const LibraryPosition at = LibraryPositionAt(jd, body);
    const auto excess = [&](double t) { return std::fabs(LibraryPositionAt(t, body).declination) - Obliquity(t); };
    EXPECT_LT(std::fabs(excess(jd)), std::fabs(at.declinationSpeed) * kSecond + 1e-6);
    EXPECT_EQ(r[3], excess(jd + 60 * kSecond) > 0 ? "out" : "in");
    EXPECT_EQ(r[4], at.declination >= 0 ? "N" : "S");
    EXPECT_NEAR(Number(r[5]), at.declination, kShown);
    EXPECT_NEAR(Number(r[6]), Obliquity(jd), kShown);
    // The spell: an "out" row begins it; its end is the "in" row's moment,
    // and its greatest declination lies between them.
    if (r[3] == "out" && !r[8].empty()) {
      ++spells;
      EXPECT_NEAR(Number(r[7]), jd, kJdShown);
      const double end = Number(r[8]);
      EXPECT_GT(end, jd);
      EXPECT_GT(excess((jd + end) / 2.0), 0.0);
      const double peak = Number(r[10]);
      EXPECT_GT(peak, jd);
      EXPECT_LT(peak, end);
      EXPECT_NEAR(std::fabs(Number(r[9])), std::fabs(LibraryPositionAt(peak, body).declination), kShown);
      EXPECT_GE(std::fabs(Number(r[9])), std::fabs(at.declination));
    }
    if (r[3] == "in" && !r[7].empty()) {
      EXPECT_LT(Number(r[7]), jd);
    }
    EXPECT_NEAR(Number(r[11]), at.longitude, kShown);
    EXPECT_NEAR(Number(r[12]), at.speed, kShown);
  }
  EXPECT_GT(spells, 5);
}

TEST(MoreDataFiles, LunationRowsAgainstTheEventsAndTheLibrary) {
  Quenfar q = Range("01/01/2005", "03/31/2005", "5");
  const Result o = Click(q, cmdLunations_Click);
  ASSERT_TRUE(o.ok);
  const auto rows = Rows(q, "lunations_20050101_20050331.txt",
                         "jd,local_time,phase,moon_longitude,sun_longitude,moon_declination,moon_speed", 7);
  const auto events = Listed(o);
  ASSERT_EQ(rows.size(), events.size());
  ASSERT_GE(rows.size(), 12u);
  const std::string phases[] = {"New Moon", "First Quarter", "Full Moon", "Last Quarter"};
  for (size_t n = 0; n < rows.size(); ++n) {
    const auto& r = rows[n];
    SCOPED_TRACE(r[0] + "," + r[1] + "," + r[2]);
    const double jd = Number(r[0]);
    ExpectMoment(r, 0, events[n]->jd, 5);
    const LibraryPosition moon = LibraryPositionAt(jd, kMoon), sun = LibraryPositionAt(jd, kSun);
    double elongation = std::fmod(moon.longitude - sun.longitude + 360.0, 360.0);
    const int phase = static_cast<int>(std::lround(elongation / 90.0)) % 4;
    EXPECT_EQ(r[2], phases[phase]);
    EXPECT_LT(AspectError(moon.longitude, sun.longitude, 90.0 * phase), OneSecondOf(moon.speed - sun.speed));
    EXPECT_NEAR(Number(r[3]), moon.longitude, kShown);
    EXPECT_NEAR(Number(r[4]), sun.longitude, kShown);
    EXPECT_NEAR(Number(r[5]), moon.declination, kShown);
    EXPECT_NEAR(Number(r[6]), moon.speed, kShown);
  }
}

TEST(MoreDataFiles, EclipseRowsAgainstTheEventsAndTheLibrary) {
  Quenfar q = Range("01/01/2005", "12/31/2006", "0");
  const Result o = Click(q, cmdEclipses_Click);
  ASSERT_TRUE(o.ok);
  const auto rows =
      Rows(q, "eclipses_20050101_20061231.txt", "jd,local_time,eclipse,type,magnitude,body,longitude,declination", 8);
  const auto events = Listed(o);
  ASSERT_EQ(rows.size(), events.size());
  ASSERT_GE(rows.size(), 8u);  // four solar and four lunar eclipses
  for (size_t n = 0; n < rows.size(); ++n) {
    const auto& r = rows[n];
    SCOPED_TRACE(r[0] + "," + r[1] + "," + r[2] + "," + r[3]);
    const double jd = Number(r[0]);
    ExpectMoment(r, 0, events[n]->jd, 0);
    double geopos[10] = {0}, attr[20] = {0};
    char err[256] = "";
    const bool lunar = r[2] == "lunar";
    EXPECT_TRUE(lunar || r[2] == "solar");
    int32 type = 0;
    double magnitude = 0;
    if (lunar) {
      type = swe_lun_eclipse_how(jd, SEFLG_SWIEPH, nullptr, attr, err);
      magnitude = (type & SE_ECL_PENUMBRAL) ? attr[1] : attr[0];
      EXPECT_EQ(r[3], (type & SE_ECL_TOTAL) ? "total" : (type & SE_ECL_PARTIAL) ? "partial" : "penumbral");
    } else {
      type = swe_sol_eclipse_where(jd, SEFLG_SWIEPH, geopos, attr, err);
      magnitude = attr[8];
      if (r[3] != "hybrid") {
        EXPECT_EQ(r[3], (type & SE_ECL_TOTAL) ? "total" : (type & SE_ECL_ANNULAR) ? "annular" : "partial");
      }
    }
    EXPECT_GT(type, 0);
    EXPECT_NEAR(Number(r[4]), magnitude, kShown);
    const int body = std::stoi(r[5]);
    EXPECT_EQ(body, lunar ? kMoon : kSun);
    const LibraryPosition at = LibraryPositionAt(jd, body);
    EXPECT_NEAR(Number(r[6]), at.longitude, kShown);
    EXPECT_NEAR(Number(r[7]), at.declination, kShown);
  }
}

// With Pluto alone many periods are void from the ingress (no aspect and no
// body named); the others end at the Moon's next ingress and begin at its
// last major aspect to the body named.
TEST(MoreDataFiles, VoidOfCourseRowsAgainstTheEventsAndTheLibrary) {
  for (bool plutoAlone : {false, true}) {
    Quenfar q = Range("01/01/2005", "02/28/2005", "8");
    q.voidOfCourseToP2Set = plutoAlone;
    TickOnly(q.chkP2Planets, {9});
    const Result o = Click(q, cmdVoidOfCourse_Click);
    ASSERT_TRUE(o.ok);
    const auto rows = Rows(q, "void_of_course_20050101_20050228.txt",
                           "start_jd,start_local_time,end_jd,end_local_time,hours,last_aspect,aspect_body,"
                           "moon_longitude,sign,next_sign",
                           10);
    const auto events = Listed(o);
    ASSERT_EQ(rows.size(), events.size());
    ASSERT_GT(rows.size(), 20u);
    int fromIngress = 0;
    for (size_t n = 0; n < rows.size(); ++n) {
      const auto& r = rows[n];
      SCOPED_TRACE(r[0] + "," + r[2] + "," + r[5] + "," + r[6]);
      const double start = Number(r[0]), end = Number(r[2]);
      ExpectMoment(r, 0, events[n]->influenceStart, 8);
      ExpectMoment(r, 2, events[n]->influenceEnd, 8);
      EXPECT_GT(end, start);
      EXPECT_NEAR(Number(r[4]), (end - start) * 24.0, 0.006);
      const LibraryPosition moonAtStart = LibraryPositionAt(start, kMoon), moonAtEnd = LibraryPositionAt(end, kMoon);
      // The end is an ingress: the Moon on a sign's edge.
      EXPECT_LT(std::fabs(std::remainder(moonAtEnd.longitude, 30.0)), OneSecondOf(moonAtEnd.speed));
      if (r[5].empty()) {
        ++fromIngress;
        EXPECT_TRUE(r[6].empty());
        EXPECT_LT(std::fabs(std::remainder(moonAtStart.longitude, 30.0)), OneSecondOf(moonAtStart.speed));
      } else {
        const int body = std::stoi(r[6]);
        if (plutoAlone) {
          EXPECT_EQ(body, 9);
        }
        const LibraryPosition other = LibraryPositionAt(start, body);
        EXPECT_LT(AspectError(moonAtStart.longitude, other.longitude, Number(r[5])),
                  OneSecondOf(moonAtStart.speed - other.speed));
      }
      EXPECT_NEAR(Number(r[7]), moonAtStart.longitude, kShown);
      const int during = static_cast<int>(std::floor(LibraryPositionAt((start + end) / 2.0, kMoon).longitude / 30.0)) + 1;
      EXPECT_EQ(std::stoi(r[8]), during);
      EXPECT_EQ(std::stoi(r[9]), during % 12 + 1);
    }
    if (plutoAlone) {
      EXPECT_GT(fromIngress, 5);
    }
  }
}

TEST(MoreDataFiles, MidpointRowsAgainstTheEventsAndTheLibrary) {
  Quenfar q = Range("01/01/2005", "06/30/2005", "0");
  TickOnly(q.chkP1Planets, {kSun, 3, 4});  // Sun, Venus, Mars
  TickAspects(q, {0, 7, 14});               // 000, 090, 180
  q.midpointPairs = "Jupiter/Saturn,Sun/Moon";
  const Result o = Click(q, cmdMidpoints_Click);
  ASSERT_TRUE(o.ok);
  const auto rows = Rows(q, "midpoints_20050101_20050630.txt",
                         "jd,local_time,body,aspect_code,pair_a,pair_b,longitude,midpoint,declination,"
                         "longitude_speed,midpoint_speed",
                         11);
  const auto events = Listed(o);
  ASSERT_EQ(rows.size(), events.size());
  ASSERT_GT(rows.size(), 20u);
  int jupiterSaturn = 0;
  for (size_t n = 0; n < rows.size(); ++n) {
    const auto& r = rows[n];
    SCOPED_TRACE(r[0] + "," + r[2] + "," + r[3] + "," + r[4] + "," + r[5]);
    const double jd = Number(r[0]);
    ExpectMoment(r, 0, events[n]->jd, 0);
    const int body = std::stoi(r[2]), a = std::stoi(r[4]), b = std::stoi(r[5]);
    // The pairs in the order typed.
    EXPECT_TRUE((a == 5 && b == 6) || (a == kSun && b == kMoon));
    if (a == 5) ++jupiterSaturn;
    // The aspect codes of 000, 090 and 180.
    const int code = std::stoi(r[3]);
    const double angle = code == 1 ? 0.0 : code == 3 ? 90.0 : code == 5 ? 180.0 : -1.0;
    ASSERT_GE(angle, 0.0) << "aspect code " << code;
    const LibraryPosition p = LibraryPositionAt(jd, body), pa = LibraryPositionAt(jd, a), pb = LibraryPositionAt(jd, b);
    double mid = pa.longitude + std::remainder(pb.longitude - pa.longitude, 360.0) / 2.0;
    mid = std::fmod(mid + 360.0, 360.0);
    const double midSpeed = (pa.speed + pb.speed) / 2.0;
    EXPECT_LT(AspectError(p.longitude, mid, angle), OneSecondOf(p.speed - midSpeed) + 1e-6);
    EXPECT_NEAR(Number(r[6]), p.longitude, kShown);
    EXPECT_LT(AngularDistance(Number(r[7]), mid), kShown);
    EXPECT_NEAR(Number(r[8]), p.declination, kShown);
    EXPECT_NEAR(Number(r[9]), p.speed, kShown);
    EXPECT_NEAR(Number(r[10]), midSpeed, kShown);
  }
  EXPECT_GT(jupiterSaturn, 0);
}

// A data file is a function of the command's runs and a setup: written from
// them alone it holds what the command wrote, and says where it went or why
// it was not written, without a state to keep the lists.
TEST(MoreDataFiles, WrittenFromTheRunsAloneWithAStatus) {
  Quenfar q = Range("01/01/2005", "03/31/2005", "5");
  const Result o = Click(q, cmdLunations_Click);
  ASSERT_TRUE(o.ok);
  const std::string folder = MakeTempFolder();
  const DataFileSetup setup{folder, 2, TimeZone(5.0), q.txtAspectCode};
  const FileStatus written = WriteLunationData(o.runs, setup, "again.txt");
  EXPECT_TRUE(written.ok()) << written.error;
  EXPECT_EQ(written.path, folder + "/data_output/again.txt");
  EXPECT_EQ(FileText(written.path), FileText(q.outputFolder + "/data_output/lunations_20050101_20050331.txt"));
  const FileStatus refused = WriteLunationData(o.runs, setup, "sub/again.txt");
  EXPECT_FALSE(refused.ok());
  EXPECT_NE(refused.error.find("not a plain file name"), std::string::npos) << refused.error;
}
