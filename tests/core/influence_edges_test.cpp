// The edges of the influence window to the second: with the P2 side held at
// its longitude at the exact time (u), each start and end found is a moment
// at which the P1 body, as the library gives it, makes the aspect exactly to
// u - orb or u + orb, within a hundredth of a second. Sun..Pluto as P1 against Sun..Pluto
// over a year: their edges lie weeks or months from the exact
// time, often beside a station, where a loose solve goes furthest wrong;
// and the Moon's, found on its table of whole-day nodes.
#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "form/form_readers.h"
#include "astro/aspect_catalogue.h"
#include "astro/motion_bounds.h"
#include "commands/longitude_commands.h"
#include "search/common/longitude_table.h"
#include "search/common/scan_driver.h"
#include "search/longitude/influence_window.h"
#include "output/event_views.h"
#include "support/test_program.h"

using namespace quenfar;
using namespace quenfar::testing;

namespace {

double LibraryLongitude(double jd, int body) {
  double xx[6] = {0, 0, 0, 0, 0, 0};
  char err[256] = "";
  swe_calc_ut(jd, body, SEFLG_SWIEPH | SEFLG_SPEED, xx, err);
  return xx[0];
}

// An angle brought into (-180, 180].
double Wrapped(double degrees) {
  double d = std::fmod(degrees, 360.0);
  if (d <= -180.0) d += 360.0;
  if (d > 180.0) d -= 360.0;
  return d;
}

// Whether P1 makes the aspect exactly to the target within the given
// seconds of jd: its longitude passes the target plus or minus the angle.
bool CrossesWithin(int body, double jd, double target, double angle, double seconds) {
  const double before = LibraryLongitude(jd - seconds / 86400.0, body),
               after = LibraryLongitude(jd + seconds / 86400.0, body);
  for (double point : {target + angle, target - angle}) {
    const double b = Wrapped(before - point), a = Wrapped(after - point);
    if (std::fabs(a) < 90.0 && std::fabs(b) < 90.0 && ((b <= 0 && a >= 0) || (b >= 0 && a <= 0))) return true;
  }
  return false;
}

TEST(InfluenceEdges, EachEdgeWithinAHundredthOfASecondOfItsTrueMoment) {
  Quenfar q = StartedProgram();
  q.txtStartdate = "01/01/2005";
  q.txtEndDate = "12/31/2005";
  q.txtTZ = "0";
  TickOnly(q.chkP1Planets, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  TickOnly(q.chkP2Planets, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  const Result o = Click(q, cmdAspectarian_start_and_end_Click);
  ASSERT_TRUE(o.ok);
  int edges = 0;
  for (const Event& e : LastPass(o).events) {
    const double angle = static_cast<double>(AspectAngle(q.chkAspectsCaption, e.slot));
    const double orb = AspectOrb(q.txtAspOrb, e.slot);
    for (double edge : {e.influenceStart, e.influenceEnd}) {
      if (edge == 0) continue;
      ++edges;
      const bool onOneSide = CrossesWithin(e.p1, edge, e.lon2 - orb, angle, 0.01) ||
                             CrossesWithin(e.p1, edge, e.lon2 + orb, angle, 0.01);
      EXPECT_TRUE(onOneSide) << "body " << e.p1 << " slot " << e.slot << " exact " << LocalTimeText(o, e.jd)
                             << ", edge " << LocalTimeText(o, edge);
    }
  }
  // Sun..Pluto in both sets: the Moon's hundreds of aspects and the others', each with two edges.
  EXPECT_GT(edges, 5000);
}

// The end of Pluto's square to the Moon of 06/27/2005, beside Pluto's
// station: 10:58:13.6 UT on 09/01/2005, where Pluto, barely moving, reaches
// the Moon's longitude at the exact square (17:25:44 UT on 06/27, Moon at
// 352.8247477 degrees) less the square and the orb of 1 degree.
TEST(InfluenceEdges, PlutoSquareMoonEndsBesideTheStation) {
  Quenfar q = StartedProgram();
  q.txtStartdate = "06/27/2005";
  q.txtEndDate = "06/27/2005";
  q.txtTZ = "0";
  TickOnly(q.chkP1Planets, {9});
  TickOnly(q.chkP2Planets, {1});
  TickAspects(q, {7});
  const Result o = Click(q, cmdAspectarian_start_and_end_Click);
  ASSERT_TRUE(o.ok);
  bool found = false;
  for (const Event& e : LastPass(o).events) {
    if (e.p1 != 9 || e.slot != 7) continue;
    found = true;
    EXPECT_EQ(LocalTimeText(o, e.influenceEnd), "09/01/2005 10:58:14");
  }
  EXPECT_TRUE(found) << o.text;
}

// The edges settle on the library from a crossing on P1's table, trusting
// the table's rate as far as its gap says (counted ten times over), except
// for a planet near the Sun. Against the rate of the library's own
// positions, Sun..Pluto over 2005, with the grid counted from day 0 and
// from a range's start.
TEST(InfluenceEdges, TheTablesRateIsOffByLessThanTenTimesItsGap) {
  Quenfar q = StartedProgram();
  Ephemeris e(ReadEphemerisSettings(q));
  auto positionsRate = [](int body, double jd) {
    constexpr double kH = 1e-3;
    return Wrapped(LibraryLongitude(jd + kH, body) - LibraryLongitude(jd - kH, body)) / (2 * kH);
  };
  int checked = 0;
  for (double origin : {0.0, 2453371.5 + 5.0 / 24.0}) {
    e.SetGridOrigin(origin);
    for (int16_t body = 0; body <= 9; ++body) {
      const double step = LongitudeTableStep(body, false);
      ASSERT_GT(step, 0);
      for (double jd = 2453371.5; jd < 2453736.5; jd += 0.37) {
        if (body >= 2 && std::fabs(Wrapped(LibraryLongitude(jd, body) - LibraryLongitude(jd, 0))) < 3.0) continue;
        const double gap = TableRateGap(e, body, false, step, jd, nullptr);
        const Position table = TableLongitude(e, body, false, step, jd, nullptr);
        ASSERT_TRUE(table.ok && std::isfinite(gap));
        EXPECT_LE(std::fabs(table.speed - positionsRate(body, jd)), 10.0 * gap + 1e-6)
            << "body " << body << " at JD " << jd << " origin " << origin << ", gap " << gap;
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 15000);
}

// Edges of planets passing behind the Sun, whose light the library bends by
// an amount that changes within hours: Neptune on 02/04/2005 and Jupiter on
// 12/31/1782 (UT), each made to end at moments across its conjunction.
TEST(InfluenceEdges, EdgesBesideTheSunWithinAHundredthOfASecond) {
  Quenfar q = StartedProgram();
  Ephemeris e(ReadEphemerisSettings(q));
  const auto settings = ReadEphemerisSettings(q);
  struct Conjunction {
    int16_t body;
    double jd;
  };
  int edges = 0;
  for (const Conjunction c : {Conjunction{8, 2453405.31}, Conjunction{5, 2372287.45}}) {
    for (double offset = -0.6; offset <= 0.6; offset += 0.05) {
      const double edgeJd = c.jd + offset;
      InfluenceQuestion question;
      question.p1 = c.body;
      question.exactJd = edgeJd - 20.0;
      question.u = LibraryLongitude(question.exactJd, c.body);
      question.angle = 0;
      question.orb = Wrapped(LibraryLongitude(edgeJd, c.body) - question.u);
      question.direct = true;
      question.speedBound = LongitudeSpeedBound(settings, c.body, false);
      question.oneWay = OneWayMotion(settings, c.body, false);
      const double end = FindInfluenceEdge(e, question, false, nullptr);
      ASSERT_NE(end, 0);
      EXPECT_TRUE(CrossesWithin(c.body, end, question.u + question.orb, 0.0, 0.01))
          << "body " << c.body << ": the end found at JD " << end << " is not within 0.01 s of a crossing, near "
          << edgeJd;
      ++edges;
    }
  }
  EXPECT_EQ(edges, 50);
}

// A walk that only makes the driver fill its grid.
class IdleTrack : public ScanTrack {
 public:
  void Step(const ScanGrid&, size_t, Ephemeris&) override {}
};

// The influence tables are given the positions the scan asked for on whole
// days: over several chunks of the driver, each kept day is the library's
// position at that moment, and no day outside the scan is given.
TEST(InfluenceEdges, TheScansWholeDaysAreKeptForTheTables) {
  Quenfar q = StartedProgram();
  RunControl control;
  ScanDriver driver(std::make_shared<const EphemerisSettings>(ReadEphemerisSettings(q)), control);
  const double first = 2453371.5 + 5.0 / 24.0;
  const int days = 2 * static_cast<int>(ScanDriver::kChunkDays) + 37;
  IdleTrack track;
  track.grid = driver.Grid(first, 1.0);
  track.last = first + days;
  const GridKey jupiter{5, false, Coordinate::kLongitude};
  driver.Need(track.grid, jupiter);
  driver.KeepDays(jupiter);
  ASSERT_TRUE(driver.Run({&track}));
  for (int day = 0; day <= days; ++day) {
    const Position* kept = driver.KeptDay(jupiter, first, day);
    ASSERT_NE(kept, nullptr) << "day " << day;
    EXPECT_NEAR(Wrapped(kept->value - LibraryLongitude(first + day, 5)), 0.0, 1e-9) << "day " << day;
  }
  EXPECT_EQ(driver.KeptDay(jupiter, first, -1), nullptr);
  EXPECT_EQ(driver.KeptDay(jupiter, first, days + 2), nullptr);
  EXPECT_EQ(driver.KeptDay(jupiter, first + 1.0, 3), nullptr);
  EXPECT_EQ(driver.KeptDay({6, false, Coordinate::kLongitude}, first, 3), nullptr);
}

}  // namespace
