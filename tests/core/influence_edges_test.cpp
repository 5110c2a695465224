// The edges of the influence window to the second: with the P2 side held at
// its longitude at the exact time (u), each start and end found is a moment
// at which the P1 body, as the library gives it, makes the aspect exactly to
// u - orb or u + orb, within half a second. Sun..Pluto as P1 against Sun..Pluto
// over a year: their edges lie weeks or months from the exact
// time, often beside a station, where a loose solve goes furthest wrong;
// and the Moon's, found on its table of whole-day nodes.
#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>
#include <string>
#include <vector>

#include "astro/aspect_catalogue.h"
#include "commands/longitude_commands.h"
#include "output/event_views.h"
#include "support/test_program.h"

using namespace quenfar;
using namespace quenfar::testing;

namespace {

constexpr double kHalfSecond = 0.5 / 86400.0;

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

// Whether P1 makes the aspect exactly to the target within half a second of
// jd: its longitude passes the target plus or minus the angle.
bool CrossesWithinHalfASecond(int body, double jd, double target, double angle) {
  const double before = LibraryLongitude(jd - kHalfSecond, body), after = LibraryLongitude(jd + kHalfSecond, body);
  for (double point : {target + angle, target - angle}) {
    const double b = Wrapped(before - point), a = Wrapped(after - point);
    if (std::fabs(a) < 90.0 && std::fabs(b) < 90.0 && ((b <= 0 && a >= 0) || (b >= 0 && a <= 0))) return true;
  }
  return false;
}

TEST(InfluenceEdges, EachEdgeWithinHalfASecondOfItsTrueMoment) {
  Quenfar q = StartedProgram();
  q.txtStartdate = "01/01/2005";
  q.txtEndDate = "12/31/2005";
  q.txtTZ = "0";
  TickOnly(q.chkP1Planets, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  TickOnly(q.chkP2Planets, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  ASSERT_TRUE(cmdAspectarian_start_and_end_Click(q).ok);
  int edges = 0;
  for (const Event& e : LastPass(q).events) {
    const double angle = static_cast<double>(AspectAngle(q.chkAspectsCaption, e.slot));
    const double orb = AspectOrb(q.txtAspOrb, e.slot);
    for (double edge : {e.influenceStart, e.influenceEnd}) {
      if (edge == 0) continue;
      ++edges;
      const bool onOneSide = CrossesWithinHalfASecond(e.p1, edge, e.lon2 - orb, angle) ||
                             CrossesWithinHalfASecond(e.p1, edge, e.lon2 + orb, angle);
      EXPECT_TRUE(onOneSide) << "body " << e.p1 << " slot " << e.slot << " exact " << LocalTimeText(q, e.jd)
                             << ", edge " << LocalTimeText(q, edge);
    }
  }
  // Sun..Pluto in both sets: the Moon's hundreds of aspects and the others', each with two edges.
  EXPECT_GT(edges, 5000);
}

// The end of Pluto's square to the Moon of 06/27/2005, beside Pluto's
// station: 10:58:29.7 UT on 09/01/2005.
TEST(InfluenceEdges, PlutoSquareMoonEndsBesideTheStation) {
  Quenfar q = StartedProgram();
  q.txtStartdate = "06/27/2005";
  q.txtEndDate = "06/27/2005";
  q.txtTZ = "0";
  TickOnly(q.chkP1Planets, {9});
  TickOnly(q.chkP2Planets, {1});
  TickAspects(q, {7});
  ASSERT_TRUE(cmdAspectarian_start_and_end_Click(q).ok);
  bool found = false;
  for (const Event& e : LastPass(q).events) {
    if (e.p1 != 9 || e.slot != 7) continue;
    found = true;
    EXPECT_EQ(LocalTimeText(q, e.influenceEnd), "09/01/2005 10:58:30");
  }
  EXPECT_TRUE(found) << q.txtResults[1];
}

}  // namespace
