// Influence windows of the longitude aspects and the ZV aspect search,
// checked against the library's own positions.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>

#include "base/number_text.h"
#include "form/settings_files.h"
#include "astro/aspect_catalogue.h"
#include "astro/time_conversions.h"
#include "output/data_output.h"
#include "output/event_views.h"
#include "commands/longitude_commands.h"
#include "commands/scan_runs.h"
#include "search/longitude/longitude_scan.h"
#include "support/ephemeris_check.h"
#include "support/test_program.h"

using namespace quenfar;
using namespace quenfar::testing;

namespace {

// At a start or end of influence (jd), P1 stands exactly at the orb from the
// aspect to the P2 side's longitude at the exact time (within what one
// second of P1's motion allows).
void ExpectAtOrb(const Quenfar& q, const Event& e, double jd) {
  ASSERT_NE(jd, 0.0);
  const double angle = AspectAngle(q.chkAspectsCaption, e.slot);
  const double orb = AspectOrb(q.txtAspOrb, e.slot);
  const LibraryPosition a = LibraryPositionAt(jd, e.p1);
  const double offAspect = std::fabs(AspectError(a.longitude, e.lon2, static_cast<float>(angle)));
  EXPECT_NEAR(offAspect, orb, std::fabs(a.speed) * 1.5 / 86400.0 + 1e-6) << e.jd << " at " << jd;
}

}  // namespace

TEST(InfluenceWindow, StartsAndEndsLieAtTheOrbAroundTheExactTime) {
  Quenfar q = StartedProgram();
  q.txtStartdate = "01/01/2005";
  q.txtEndDate = "12/31/2005";
  TickOnly(q.chkP1Planets, {2, 4});  // Mercury and Mars, both with retrograde spells in 2005
  TickOnly(q.chkP2Planets, {5, 6});
  const Result o = Click(q, cmdAspectarian_start_and_end_Click);
  ASSERT_TRUE(o.ok);
  const auto rows = EventTableRows(o);
  ASSERT_GT(rows.size(), 10u);
  bool sawRetrograde = false;
  for (const Event* e : rows) {
    if (e->solverSpeed < 0) sawRetrograde = true;
    if (e->influenceStart != 0) {
      ExpectAtOrb(q, *e, e->influenceStart);
      EXPECT_LT(e->influenceStart, e->jd);
    }
    if (e->influenceEnd != 0) {
      ExpectAtOrb(q, *e, e->influenceEnd);
      EXPECT_GT(e->influenceEnd, e->jd);
    }
  }
  EXPECT_TRUE(sawRetrograde);
  // The listing shows start, exact and end separated by three blanks.
  const auto first = EventTableCells(o, LastPass(o), *rows[0]);
  EXPECT_EQ(o.resultsBox, 1);
  EXPECT_NE(o.text.find(first[10] + "   " + first[3] + "   " + first[11]), std::string::npos);
  EXPECT_EQ(q.txtZodiacDegree, "179.331227");
}

TEST(InfluenceWindow, AnOuterPlanetInOrbForMoreThanAYearHasABlankStart) {
  Quenfar q = StartedProgram();
  // Pluto against its own natal place of 1 December 2005: a year earlier it
  // stood little more than a degree behind it, so the orb of 3 degrees was
  // already entered more than a year before.
  q.txtNatalDate = "12/01/2005";
  q.txtNatalTime = "0.00";
  q.txtStartdate = "11/01/2005";
  q.txtEndDate = "12/31/2005";
  TickOnly(q.chkP1Planets, {9});
  TickOnly(q.chkP2Planets, {9});
  q.chkAspects.fill(0);
  q.chkAspects[0] = 1;
  SelectTransitOption(q, 0);
  const Result o = LongitudeScanResult(q, CalcMode::kInfluence, 1);
  ASSERT_FALSE(o.cancelled);
  const auto rows = EventTableRows(o);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]->influenceStart, 0.0);
  EXPECT_EQ(EventTableCells(o, LastPass(o), *rows[0])[10], std::string(10, ' ') + " " + std::string(8, ' '));
  // Forward, Pluto reaches the orb at its station of March 2006.
  ExpectAtOrb(q, *rows[0], rows[0]->influenceEnd);
}

TEST(InfluenceWindow, OrbZeroGivesTheExactMomentAsStartAndEnd) {
  Quenfar q = StartedProgram();
  TickOnly(q.chkP1Planets, {0});
  TickOnly(q.chkP2Planets, {5});
  q.chkAspects.fill(0);
  q.chkAspects[5] = 1;  // 060
  q.txtAspOrb[5] = "0";
  q.txtStartdate = "01/01/2005";
  q.txtEndDate = "12/31/2005";
  const Result o = Click(q, cmdAspectarian_start_and_end_Click);
  ASSERT_TRUE(o.ok);
  ASSERT_GE(EventTableRows(o).size(), 1u);
  for (const Event* e : EventTableRows(o)) {
    EXPECT_NEAR(e->influenceStart, e->jd, 1.5 / 86400.0);
    EXPECT_NEAR(e->influenceEnd, e->jd, 1.5 / 86400.0);
  }
}

TEST(ZvAspects, WithoutTheEclipseBoxTheEventsAreThoseOfTheOrdinarySearch) {
  Quenfar q = StartedProgram();
  q.txtStartdate = "01/01/2005";
  q.txtEndDate = "06/30/2005";
  TickOnly(q.chkP1Planets, {0, 1, 2});
  TickOnly(q.chkP2Planets, {0, 3, 4});
  Quenfar ordinary = q;
  const Result plain = Click(ordinary, cmdAspectarian_Click);
  ASSERT_TRUE(plain.ok);
  q.chkWriteToFile = 1;
  const Result zv = Click(q, cmdCalcAspects_ZV_Click);
  ASSERT_TRUE(zv.ok);
  const auto rows = EventTableRows(zv), ordinaryRows = EventTableRows(plain);
  ASSERT_EQ(rows.size(), ordinaryRows.size());
  for (size_t r = 0; r < rows.size(); ++r)
    EXPECT_EQ(EventTableCells(zv, LastPass(zv), *rows[r]), EventTableCells(plain, LastPass(plain), *ordinaryRows[r]));
  EXPECT_EQ(zv.caption, "v5.54 - Longitude Aspectarian for ZV");
  // One ZV line per event; no event-table text file.
  EXPECT_EQ(FileText(q.outputFolder + "/write_to_file/planet_ingress_2_20050101_20050630.txt"), "");
  EXPECT_EQ(Lines(FileText(q.outputFolder + "/data_output/aspects_ZV_20050101_20050630.txt")).size(), rows.size());
}

TEST(ZvAspects, TheEclipseBoxKeepsExactlyTheEventsWithTheMoonNearANode) {
  Quenfar q = StartedProgram();
  q.txtStartdate = "01/01/2005";
  q.txtEndDate = "12/31/2005";
  TickOnly(q.chkP1Planets, {0, 1, 2, 3});
  TickOnly(q.chkP2Planets, {0, 2, 3, 4});
  q.txtUserDefinedAngle = "1";  // a slot close to the conjunction: two events in one step
  q.chkAspects[kCustomSlot] = 1;
  Quenfar ordinary = q;
  const Result plain = Click(ordinary, cmdAspectarian_Click);
  ASSERT_TRUE(plain.ok);
  q.chkEclipse = 1;
  const Result zv = Click(q, cmdCalcAspects_ZV_Click);
  ASSERT_TRUE(zv.ok);

  std::multiset<std::tuple<int, int, int, double>> expected, found;
  int kept = 0, dropped = 0;
  for (const Event* row : EventTableRows(plain)) {
    const double e = std::fabs(LibraryPositionAt(row->jd, 11).longitude - LibraryPositionAt(row->jd, 1).longitude);
    const bool nearNode = e < 12.25 || (e > 167.75 && e < 192.25) || e > 347.75;
    if (nearNode) {
      expected.insert({row->p1, row->slot, row->p2, row->jd});
      ++kept;
    } else {
      ++dropped;
    }
  }
  for (const Event* row : EventTableRows(zv)) found.insert({row->p1, row->slot, row->p2, row->jd});
  EXPECT_GT(kept, 0);
  EXPECT_GT(dropped, 0);
  EXPECT_EQ(found, expected);
  EXPECT_EQ(DataOutputEvents(zv).size(), EventTableRows(zv).size());
}

TEST(InfluenceWindow, AStartOrEndOnTheDayOfTheInitialTextIsKept) {
  // In month/day/year order a real start on 22 February 1902 or end on 22
  // December 2062 reads like the text the searches start from; it is still
  // a found time. The Sun against its natal place, orb 3: the orb is entered
  // and left about three days either side of the exact time.
  struct Case {
    const char *natalDate, *start, *end, *dayOfTheCell;
    int column;
  } cases[] = {{"02/25/1990", "02/01/1902", "02/28/1902", "02/22/1902", 10},
               {"12/20/1990", "12/01/2062", "12/31/2062", "12/22/2062", 11}};
  for (const auto& c : cases) {
    Quenfar q = StartedProgram();
    q.txtTZ = "0";
    q.txtNatalDate = c.natalDate;
    q.txtNatalTime = "0.00";
    q.txtStartdate = c.start;
    q.txtEndDate = c.end;
    TickOnly(q.chkP1Planets, {0});
    TickOnly(q.chkP2Planets, {0});
    TickAspects(q, {0});
    q.chkDoTransitTONatalToo = 1;
    const Result o = Click(q, cmdAspectarian_start_and_end_Click);
    ASSERT_TRUE(o.ok);
    const auto rows = EventTableRows(o);
    ASSERT_EQ(rows.size(), 1u) << c.natalDate;
    const Event& e = *rows[0];
    const std::string cell = EventTableCells(o, LastPass(o), e)[static_cast<size_t>(c.column)];
    ASSERT_EQ(cell.rfind(c.dayOfTheCell, 0), 0u) << cell;  // the case meets the day it is meant to
    const double jd = c.column == 10 ? e.influenceStart : e.influenceEnd;
    ExpectAtOrb(q, e, jd);
    EXPECT_NEAR(jd, e.jd, 5.0) << cell;
  }
}
