// The pieces the longitude scan is built from: the event table's sort and
// marks, the signed separation with its crossing ratio, the position
// snapshots by P2 source, and the secant solver's own stopping rules.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/settings_files.h"
#include "search/common/event_table.h"
#include "search/common/position_snapshot.h"
#include "search/common/secant_solver.h"
#include "support/ephemeris_check.h"
#include "support/test_program.h"

using namespace quenfar;
using namespace quenfar::testing;

TEST(EventTable, MarksAndSignNumbers) {
  struct Case {
    double p1, p2;
    const char* mark;
  } cases[] = {{10, 200, "1"}, {200, 10, "-1"}, {10, 350, "1"}, {190, 10, "1"}, {0, 0, "1"}};
  for (const auto& c : cases) EXPECT_STREQ(RelativePositionMark(c.p1, c.p2), c.mark) << c.p1 << " " << c.p2;
  EXPECT_EQ(SignNumber(0.0), 1);
  EXPECT_EQ(SignNumber(29.9), 1);
  EXPECT_EQ(SignNumber(30.0), 2);
  EXPECT_EQ(SignNumber(359.9), 12);
}

TEST(EventTable, SortByTimeKeepsEveryRowWhole) {
  Quenfar q = StartedProgram();
  ResetEventTable(q);
  // Times out of order, two of them equal, each row tagged in another cell.
  const std::vector<std::string> times = {"12/05/2005 14:23:05", "12/01/2005 00:00:01", "11/30/2005 23:59:59",
                                          "12/05/2005 14:23:05", "01/02/2006 00:00:00", "12/01/2005 00:00:00"};
  for (size_t i = 0; i < times.size(); ++i) {
    EventRow& row = CurrentEventRow(q);
    row[3] = times[i];
    row[0] = times[i] + "#" + std::to_string(i);
    AppendEventRow(q);
  }
  FinishEventTable(q);
  ASSERT_EQ(q.eventRowCount, static_cast<int32_t>(times.size()));
  const std::vector<std::string> sorted = {"11/30/2005 23:59:59", "12/01/2005 00:00:00", "12/01/2005 00:00:01",
                                           "12/05/2005 14:23:05", "12/05/2005 14:23:05", "01/02/2006 00:00:00"};
  for (int32_t r = 1; r <= q.eventRowCount; ++r) {
    const EventRow& row = q.eventTable[static_cast<size_t>(r)];
    EXPECT_EQ(row[3], sorted[static_cast<size_t>(r - 1)]);
    EXPECT_EQ(row[0].substr(0, row[0].find('#')), row[3]);  // the row moved whole
  }
}

TEST(Separation, SignedSeparationCases) {
  struct Case {
    double a, b;
    float angle;
    double expected;
  } cases[] = {
      {10, 12, 0, -2},  {14, 12, 0, 2},   {0, 95, 90, -5},   {0, 85, 90, 5},
      {0, 265, 90, 5},  {355, 5, 0, -10}, {0, 180, 180, 0},  {10, 190, 0, 180},  // D = 180 is not negated
      {190, 10, 0, -180},                                                          // D = -180 is
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(SignedSeparation(c.a, c.b, c.angle), c.expected) << c.a << " " << c.b << " " << c.angle;
}

TEST(Separation, RatioAndP2Sources) {
  Quenfar q = StartedProgram();
  q.p1Body = 0;
  q.p2Body = 4;
  q.aspectAngle = 0;
  q.p1Lon = q.p1LonNext = 10;
  q.p2Lon = q.p2LonNext = 12;
  EXPECT_EQ(Get_separation_for_this_aspect(q, 0), 1000.0);  // equal separations
  q.p1Lon = q.p1LonNext = q.p2Lon = q.p2LonNext = 0;
  EXPECT_EQ(Get_separation_for_this_aspect(q, 0), 1000.0);  // both 0

  // Fixed degree: the box's number, for longitudes and declinations alike.
  q.pairMode = 0;
  q.txtZodiacDegree = "179.331227";
  const double t = 2453705.5;
  Get_Initial_Planet_Positions(q, t, t + 1);
  for (double v : {q.p2Lon, q.p2LonNext, q.p2Decl, q.p2DeclNext}) EXPECT_EQ(v, 179.331227);
  q.txtZodiacDegree = "";
  Get_Initial_Planet_Positions(q, t, t + 1);
  EXPECT_EQ(q.p2Lon, 0.0);

  // Natal positions: the same at both ends of the step.
  q.pairMode = 1;
  SelectTransitOption(q, 0);
  q.natalLongitudes[4] = 123.5;
  q.natalDeclinations[4] = -7.25;
  q.natalSpeeds[4] = 0.5;
  Get_Initial_Planet_Positions(q, t, t + 1);
  EXPECT_EQ(q.p2Lon, 123.5);
  EXPECT_EQ(q.p2LonNext, 123.5);
  EXPECT_EQ(q.p2Decl, -7.25);
  EXPECT_EQ(q.p2DeclNext, -7.25);
  Get_Planet_Positions_at_Exact(q, 0, 4, t);
  EXPECT_EQ(q.p2LonSpeed, 0.5);

  // Moving P2 body: the library's own positions at both ends.
  SelectTransitOption(q, 1);
  Get_Initial_Planet_Positions(q, t, t + 1);
  EXPECT_NEAR(q.p1Lon, LibraryPositionAt(t, 0).longitude, 1e-9);
  EXPECT_NEAR(q.p1LonNext, LibraryPositionAt(t + 1, 0).longitude, 1e-9);
  EXPECT_NEAR(q.p2Lon, LibraryPositionAt(t, 4).longitude, 1e-9);
  EXPECT_NEAR(q.p2LonNext, LibraryPositionAt(t + 1, 4).longitude, 1e-9);
}

TEST(SecantMethod, ConjunctionWithAFixedDegreeAndItsFailures) {
  Quenfar q = StartedProgram();
  q.p1Body = 0;  // the Sun, about a degree a day
  q.pairMode = 0;
  q.aspectAngle = 0;
  const double t = 2453705.5;
  const double sunThen = LibraryPositionAt(t + 0.4, 0).longitude;
  q.txtZodiacDegree = std::to_string(sunThen);
  SecantMethod(q, t, t + 1, 7e-05, 100, 0);
  ASSERT_NE(q.exactJd, 0.0);
  const LibraryPosition at = LibraryPositionAt(q.exactJd, 0);
  EXPECT_LE(std::fabs(at.longitude - std::stod(q.txtZodiacDegree)), at.speed / 86400.0);
  EXPECT_NEAR(q.p1ExactSpeed, at.speed, 1e-4);

  // A degree the Sun reaches only about three weeks later: the first
  // correction is far beyond 1.001 days and the solve fails.
  q.txtZodiacDegree = std::to_string(sunThen + 20);
  q.exactJd = 1;
  SecantMethod(q, t, t + 1, 7e-05, 100, 0);
  EXPECT_EQ(q.exactJd, 0.0);

  // A square whose step holds the moment P1 passes the degree: the
  // separation jumps from about +90 to about -90 there and is no root.
  q.aspectAngle = 90;
  q.txtZodiacDegree = std::to_string(sunThen);
  q.exactJd = 1;
  SecantMethod(q, t, t + 1, 7e-05, 100, 7);
  EXPECT_EQ(q.exactJd, 0.0);
}
