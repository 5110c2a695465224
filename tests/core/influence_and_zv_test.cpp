// Influence windows of the longitude aspects and the ZV aspect search,
// checked against the library's own positions.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>

#include "base/number_text.h"
#include "app/settings_files.h"
#include "astro/aspect_catalogue.h"
#include "astro/time_conversions.h"
#include "output/data_output.h"
#include "commands/longitude_commands.h"
#include "search/longitude/longitude_scan.h"
#include "support/ephemeris_check.h"
#include "support/test_program.h"

using namespace quenfar;
using namespace quenfar::testing;

namespace {

// Julian day (UT) of a local "date hh:nn:ss" cell; NAN for a blank one.
double CellJd(const Quenfar& q, const std::string& cell) {
  auto dt = ParseDateTimeText(q, cell);
  if (!dt) return NAN;
  return GetJulianDay(static_cast<int16_t>(dt->date.month), static_cast<int16_t>(dt->date.day),
                      static_cast<int16_t>(dt->date.year)) +
         (dt->hour * 3600.0 + dt->minute * 60.0 + dt->second) / 86400.0 + Val(q.txtTZ) / 24.0;
}

// At a start or end of influence, P1 stands exactly at the orb from the
// aspect to the P2 side's longitude at the exact time (within what the half
// second of the printed time and one second of P1's motion allow).
void ExpectAtOrb(const Quenfar& q, const EventRow& row, const std::string& cell) {
  const double jd = CellJd(q, cell);
  ASSERT_FALSE(std::isnan(jd)) << cell;
  const int p1 = static_cast<int>(Val(row[0]));
  const double angle = AspectAngle(q, static_cast<int16_t>(Val(row[1])));
  const double orb = AspectOrb(q, static_cast<int16_t>(Val(row[1])));
  const LibraryPosition a = LibraryPositionAt(jd, p1);
  const double u = Val(row[6]);
  const double offAspect = std::fabs(AspectError(a.longitude, u, static_cast<float>(angle)));
  EXPECT_NEAR(offAspect, orb, std::fabs(a.speed) * 1.5 / 86400.0 + 1e-6) << row[3] << " at " << cell;
}

}  // namespace

TEST(InfluenceWindow, StartsAndEndsLieAtTheOrbAroundTheExactTime) {
  Quenfar q = StartedProgram();
  q.txtStartdate = "01/01/2005";
  q.txtEndDate = "12/31/2005";
  TickOnly(q.chkP1Planets, {2, 4});  // Mercury and Mars, both with retrograde spells in 2005
  TickOnly(q.chkP2Planets, {5, 6});
  ASSERT_TRUE(cmdAspectarian_start_and_end_Click(q).ok);
  ASSERT_GT(q.eventRowCount, 10);
  bool sawRetrograde = false;
  for (int32_t r = 1; r <= q.eventRowCount; ++r) {
    const EventRow& row = q.eventTable[static_cast<size_t>(r)];
    const double exact = Val(row[13]);
    if (Val(row[4]) < 0) sawRetrograde = true;
    if (row[10].find_first_not_of(' ') != std::string::npos) {
      ExpectAtOrb(q, row, row[10]);
      EXPECT_LT(CellJd(q, row[10]), exact);
    }
    if (row[11].find_first_not_of(' ') != std::string::npos) {
      ExpectAtOrb(q, row, row[11]);
      EXPECT_GT(CellJd(q, row[11]), exact);
    }
  }
  EXPECT_TRUE(sawRetrograde);
  // The listing shows start, exact and end separated by three blanks.
  const EventRow& first = q.eventTable[1];
  EXPECT_NE(q.txtResults[1].find(first[10] + "   " + first[3] + "   " + first[11]), std::string::npos);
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
  q.calcMode = 8;
  ResetDataOutput(q);
  q.pairMode = 1;
  SelectTransitOption(q, 0);
  ASSERT_TRUE(Start_Calcs(q));
  ASSERT_EQ(q.eventRowCount, 1);
  EXPECT_EQ(q.eventTable[1][10], std::string(10, ' ') + " " + std::string(8, ' '));
  // Forward, Pluto reaches the orb at its station of March 2006.
  ExpectAtOrb(q, q.eventTable[1], q.eventTable[1][11]);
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
  ASSERT_TRUE(cmdAspectarian_start_and_end_Click(q).ok);
  ASSERT_GE(q.eventRowCount, 1);
  for (int32_t r = 1; r <= q.eventRowCount; ++r) {
    const EventRow& row = q.eventTable[static_cast<size_t>(r)];
    EXPECT_NEAR(CellJd(q, row[10]), Val(row[13]), 1.5 / 86400.0);
    EXPECT_NEAR(CellJd(q, row[11]), Val(row[13]), 1.5 / 86400.0);
  }
}

TEST(ZvAspects, WithoutTheEclipseBoxTheEventsAreThoseOfTheOrdinarySearch) {
  Quenfar q = StartedProgram();
  q.txtStartdate = "01/01/2005";
  q.txtEndDate = "06/30/2005";
  TickOnly(q.chkP1Planets, {0, 1, 2});
  TickOnly(q.chkP2Planets, {0, 3, 4});
  Quenfar ordinary = q;
  ASSERT_TRUE(cmdAspectarian_Click(ordinary).ok);
  q.chkWriteToFile = 1;
  ASSERT_TRUE(cmdCalcAspects_ZV_Click(q).ok);
  ASSERT_EQ(q.eventRowCount, ordinary.eventRowCount);
  for (int32_t r = 1; r <= q.eventRowCount; ++r)
    EXPECT_EQ(q.eventTable[static_cast<size_t>(r)].col, ordinary.eventTable[static_cast<size_t>(r)].col);
  EXPECT_EQ(q.caption, "v5.54 - Longitude Aspectarian for ZV");
  // Kind-1 rows without the two speeds; no event-table text file.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(q.dataOutput[1][13]));
  EXPECT_EQ(FileText(q.outputFolder + "/write_to_file/planet_ingress_2_20050101_20050630.txt"), "");
  EXPECT_FALSE(FileText(q.outputFolder + "/data_output/aspects_ZV_20050101_20050630.txt").empty());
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
  ASSERT_TRUE(cmdAspectarian_Click(ordinary).ok);
  q.chkEclipse = 1;
  ASSERT_TRUE(cmdCalcAspects_ZV_Click(q).ok);

  std::multiset<std::tuple<std::string, std::string, std::string, std::string>> expected, found;
  int kept = 0, dropped = 0;
  for (int32_t r = 1; r <= ordinary.eventRowCount; ++r) {
    const EventRow& row = ordinary.eventTable[static_cast<size_t>(r)];
    const double jd = Val(row[13]);
    const double e = std::fabs(LibraryPositionAt(jd, 11).longitude - LibraryPositionAt(jd, 1).longitude);
    const bool nearNode = e < 12.25 || (e > 167.75 && e < 192.25) || e > 347.75;
    if (nearNode) {
      expected.insert({row[0], row[1], row[2], row[3]});
      ++kept;
    } else {
      ++dropped;
    }
  }
  for (int32_t r = 1; r <= q.eventRowCount; ++r) {
    const EventRow& row = q.eventTable[static_cast<size_t>(r)];
    found.insert({row[0], row[1], row[2], row[3]});
  }
  EXPECT_GT(kept, 0);
  EXPECT_GT(dropped, 0);
  EXPECT_EQ(found, expected);
  EXPECT_EQ(q.dataOutputRowCount, q.eventRowCount);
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
    ASSERT_TRUE(cmdAspectarian_start_and_end_Click(q).ok);
    ASSERT_EQ(q.eventRowCount, 1) << c.natalDate;
    const EventRow& row = q.eventTable[1];
    const std::string& cell = row[static_cast<size_t>(c.column)];
    ASSERT_EQ(cell.rfind(c.dayOfTheCell, 0), 0u) << cell;  // the case meets the day it is meant to
    ExpectAtOrb(q, row, cell);
    EXPECT_NEAR(CellJd(q, cell), Val(row[13]), 5.0) << cell;
  }
}
