// The parallel, contra-parallel and 30-degree mirror scans on real ranges:
// every listed event is checked against the library's positions at its time.
#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>
#include <initializer_list>
#include <set>
#include <string>
#include <tuple>
#include <variant>

#include "base/number_text.h"
#include "astro/positions.h"
#include "astro/time_conversions.h"
#include "commands/scan_runs.h"
#include "output/data_output.h"
#include "output/event_views.h"
#include "search/declination/declination_scan.h"
#include "search/declination/mirror_scan.h"
#include "support/ephemeris_check.h"
#include "support/test_program.h"

using namespace quenfar;
using namespace quenfar::testing;

namespace {

struct Found {
  int p1 = 0, p2 = 0;
  std::string slot;  // "16", "17" or "c30"
  std::string when;
  double jd = 0;
};

class DeclinationScan : public ::testing::Test {
 protected:
  Quenfar q = quenfar::testing::StartedProgram();
  // What the last Run found.
  Result last;

  void SetUp() override {
    q.chk_1_tr_to_other_tr_planets = 0;
    q.chkIgnoreDups = 1;
    q.chkAspects[kParallelSlot] = 1;
    q.chkAspects[kContraParallelSlot] = 1;
    q.chkP1Planets.fill(0);  // the window ticks the Moon and Venus at startup
    q.chkP2Planets.fill(0);
    q.txtTZ = "0";  // the range's days are then the UT days the tests sample
  }

  void Tick(std::initializer_list<int16_t> p1, std::initializer_list<int16_t> p2) {
    for (int16_t b : p1) q.chkP1Planets[static_cast<size_t>(b)] = 1;
    for (int16_t b : p2) q.chkP2Planets[static_cast<size_t>(b)] = 1;
  }

  // Runs a scan as its command does, in its command's mode against the P2
  // set, and returns the events of its table, each checked against its
  // data-output row.
  std::vector<Found> Run(ScanFunction scan) {
    const CalcMode mode =
        scan == Start_Calcs_Declination_30 ? CalcMode::kDeclination30 : CalcMode::kDeclinationAspects;
    last = quenfar::testing::ScanResult(q, scan, {mode, 1, true}, false);
    EXPECT_FALSE(last.cancelled);
    std::vector<Found> events;
    EXPECT_EQ(EventTableRows(last).size(), DataOutputEvents(last).size());
    for (const Event* row : EventTableRows(last)) {
      const auto cells = EventTableCells(last, LastPass(last), *row);
      const DataRow data = DataOutputRow(last, *row);
      Found e;
      e.p1 = row->p1;
      e.slot = cells[1];
      e.p2 = row->p2;
      e.when = cells[3];
      e.jd = row->jd;
      EXPECT_EQ(std::get<double>(data[0]), e.jd);
      EXPECT_EQ(std::get<int16_t>(data[2]), e.p1);
      EXPECT_EQ(std::get<int16_t>(data[5]), e.p2);
      EXPECT_EQ(std::get<int16_t>(data[4]), e.slot == "16" ? 6 : 7);
      EXPECT_EQ(std::get<int16_t>(data[8]), 1);
      events.push_back(e);
    }
    return events;
  }

  // Declination (or latitude: never for the angles) of a body at jd in a
  // set's frame, and its speed, from the library.
  struct Side {
    double value = 0, speed = 0;
  };
  Side ValueOf(int body, double jd, CheckValue helio) {
    const LibraryPosition p = LibraryBodyAt(static_cast<int16_t>(body), jd, {.helio = helio != 0});
    const bool latitudes = q.chkUseLatitudes != 0 && body < kAscendant;
    return {p.Declination(latitudes), p.DeclinationSpeed(latitudes)};
  }

  // Every event is a real one at its time, and none is listed twice.
  void CheckEvents(const std::vector<Found>& events, bool natal = false) {
    std::set<std::tuple<int, std::string, int, std::string>> seen;
    for (const auto& e : events) {
      EXPECT_TRUE(seen.insert({e.p1, e.slot, e.p2, e.when}).second) << "listed twice: " << e.when;
      const Side a = ValueOf(e.p1, e.jd, q.chkP1Planets_G_or_H);
      const Side b = natal ? Side{last.natalDeclinations[static_cast<size_t>(e.p2)], 0.0}
                                   : ValueOf(e.p2, e.jd, q.chkP2Planets_G_or_H);
      const bool sameSide = (a.value >= 0) == (b.value >= 0);
      SCOPED_TRACE(e.when + " " + std::to_string(e.p1) + " " + e.slot + " " + std::to_string(e.p2));
      if (e.slot == "16") {
        EXPECT_LT(std::fabs(a.value - b.value), OneSecondOf(a.speed - b.speed));
        EXPECT_TRUE(sameSide);
      } else if (e.slot == "17") {
        EXPECT_LT(std::fabs(a.value + b.value), OneSecondOf(a.speed + b.speed));
        EXPECT_FALSE(sameSide);
      } else {
        EXPECT_EQ(e.slot, "c30");
        EXPECT_LT(std::fabs(std::fabs(a.value) + std::fabs(b.value) - 30.0), OneSecondOf(b.speed - a.speed));
        EXPECT_FALSE(sameSide);
      }
    }
    for (size_t i = 0; i < events.size(); ++i) {
      for (size_t j = i + 1; j < events.size(); ++j) {
        if (events[i].p1 == events[j].p1 && events[i].p2 == events[j].p2 && events[i].slot == events[j].slot) {
          EXPECT_GT(std::fabs(events[i].jd - events[j].jd), 2 * kSecond) << events[i].when;
        }
      }
    }
  }

  static size_t Count(const std::vector<Found>& events, const std::string& slot) {
    size_t n = 0;
    for (const auto& e : events) n += e.slot == slot;
    return n;
  }
};

}  // namespace

TEST_F(DeclinationScan, EveryParallelAndContraParallelOfAMonthIsExact) {
  Tick({0, 1, 2, 3, 4}, {0, 1, 2, 3, 4});
  const auto events = Run(Start_Calcs_Declination);
  CheckEvents(events);
  EXPECT_GE(Count(events, "16"), 4u);
  EXPECT_GE(Count(events, "17"), 4u);
  for (const auto& e : events) EXPECT_LT(e.p1, e.p2) << "each unordered pair is searched once";
  // The listing shows every event, sorted rows first to last.
  EXPECT_EQ(last.resultsBox, 1);
  const std::string& text = last.text;
  size_t lines = 0;
  for (size_t at = text.find(q.lineEnd); at != std::string::npos; at = text.find(q.lineEnd, at + 2)) ++lines;
  EXPECT_EQ(lines, events.size());
  for (size_t i = 1; i < events.size(); ++i) EXPECT_LE(events[i - 1].jd, events[i].jd + 1e-9);
}

TEST_F(DeclinationScan, OnlyTheTickedSlotsAreSearched) {
  Tick({0, 1}, {3});
  struct Case {
    CheckValue par, cp;
    bool wantPar, wantCp;
  } cases[] = {{1, 0, true, false}, {0, 1, false, true}, {0, 0, false, false}, {1, 1, true, true}};
  for (const auto& c : cases) {
    q.chkAspects[kParallelSlot] = c.par;
    q.chkAspects[kContraParallelSlot] = c.cp;
    const auto events = Run(Start_Calcs_Declination);
    EXPECT_EQ(Count(events, "16") > 0, c.wantPar);
    EXPECT_EQ(Count(events, "17") > 0, c.wantCp);
    EXPECT_EQ(events.size(), Count(events, "16") + Count(events, "17"));
  }
}

TEST_F(DeclinationScan, PairFilterDropsSelfPairsAndMirroredPairs) {
  Tick({0, 1}, {0, 1});
  auto events = Run(Start_Calcs_Declination);
  ASSERT_FALSE(events.empty());
  for (const auto& e : events) {
    EXPECT_NE(e.p1, e.p2);
    EXPECT_EQ(e.p1, 0);
  }
  q.chk_1_tr_to_other_tr_planets = 1;  // both orders are searched then
  events = Run(Start_Calcs_Declination);
  std::set<std::pair<int, int>> pairs;
  for (const auto& e : events) pairs.insert({e.p1, e.p2});
  EXPECT_EQ(pairs, (std::set<std::pair<int, int>>{{0, 1}, {1, 0}}));
}

TEST_F(DeclinationScan, OneBodyInTwoFramesIsPaired) {
  // Mars seen from the Earth and from the Sun, over 2005.
  q.txtStartdate = "01/01/2005";
  q.chkAspects[kContraParallelSlot] = 0;
  Tick({4}, {4});
  q.chkP2Planets_G_or_H = 1;
  const auto events = Run(Start_Calcs_Declination);
  ASSERT_FALSE(events.empty());
  for (const auto& e : events) EXPECT_EQ(e.p1, 4);
  CheckEvents(events);
}

TEST_F(DeclinationScan, BodiesOutsideTheirFrameAreSkipped) {
  q.chk_1_tr_to_other_tr_planets = 1;  // (Earth, Venus) has the higher index first
  Tick({0, 14}, {3});
  auto events = Run(Start_Calcs_Declination);  // geocentric P1: no Earth
  ASSERT_FALSE(events.empty());
  for (const auto& e : events) EXPECT_EQ(e.p1, 0);
  q.chkP1Planets_G_or_H = 1;  // heliocentric P1: no Sun
  q.txtStartdate = "01/01/2005";
  events = Run(Start_Calcs_Declination);
  ASSERT_FALSE(events.empty());
  for (const auto& e : events) EXPECT_EQ(e.p1, 14);
  CheckEvents(events);
}

TEST_F(DeclinationScan, PairsWithAnAngleAreSteppedByTwentyMinutes) {
  q.txtStartdate = "12/08/2005";  // the Moon near the equator, inside the Ascendant's range
  q.txtEndDate = "12/09/2005";
  Tick({1}, {kAscendant});
  const auto events = Run(Start_Calcs_Declination);
  EXPECT_DOUBLE_EQ(DeclinationStep(1, kAscendant), 1.0 / 72.0);
  EXPECT_GE(events.size(), 3u);  // the Ascendant sweeps the Moon's declination about twice a day
  CheckEvents(events);
}

TEST_F(DeclinationScan, TransitToNatalUsesTheNatalDeclinations) {
  q.optNatal_Transit_Progressed = {true, false};
  q.chkIgnoreDups = 0;
  Tick({0, 1}, {3, 4});
  const auto events = Run(Start_Calcs_Declination);
  ASSERT_FALSE(events.empty());
  // The natal declinations, from the library at the natal moment (UT).
  const double natalJd = GetJulianDay(9, 22, 1949) + DecodeNatalHours(q.txtNatalTime) / 24.0;
  for (int b : {3, 4})
    EXPECT_NEAR(last.natalDeclinations[static_cast<size_t>(b)], LibraryPositionAt(natalJd, b).declination, 1e-9);
  CheckEvents(events, true);
  // The data rows still hold the moving P2 body at the event.
  for (const Event* row : DataOutputEvents(last)) {
    const DataRow data = DataOutputRow(last, *row);
    const double jd = std::get<double>(data[0]);
    const int p2 = std::get<int16_t>(data[5]);
    EXPECT_NEAR(std::get<double>(data[12]), LibraryPositionAt(jd, p2).declination, 1e-9);
  }
}

TEST_F(DeclinationScan, UseLatitudesSearchesLatitudeParallels) {
  q.chkUseLatitudes = 1;
  Tick({1, 2}, {3, 4});
  const auto events = Run(Start_Calcs_Declination);
  ASSERT_FALSE(events.empty());
  CheckEvents(events);
  for (const Event* row : DataOutputEvents(last)) {  // data column 10 then holds the latitude too
    const DataRow data = DataOutputRow(last, *row);
    const double jd = std::get<double>(data[0]);
    EXPECT_NEAR(std::get<double>(data[10]), LibraryPositionAt(jd, std::get<int16_t>(data[2])).latitude,
                1e-9);
  }
}

TEST_F(DeclinationScan, HeliocentricSetsAreSearchedHeliocentrically) {
  q.txtStartdate = "01/01/2005";
  q.chkP1Planets_G_or_H = 1;
  q.chkP2Planets_G_or_H = 1;
  Tick({2, 3}, {3, 14});
  const auto events = Run(Start_Calcs_Declination);
  ASSERT_FALSE(events.empty());
  CheckEvents(events);
  // The data columns 9 to 12 stay geocentric.
  const DataRow data = DataOutputRow(last, *EventTableRows(last)[0]);
  const double jd = std::get<double>(data[0]);
  EXPECT_NEAR(std::get<double>(data[10]), LibraryPositionAt(jd, std::get<int16_t>(data[2])).declination, 1e-9);
}

TEST_F(DeclinationScan, MirrorEventsAddUpToThirtyOnOppositeSides) {
  q.chkAspects[kParallelSlot] = 0;
  q.chkAspects[kContraParallelSlot] = 0;  // the mirror scan does not read the boxes
  Tick({0, 1}, {3, 4});
  const auto events = Run(Start_Calcs_Declination_30);
  ASSERT_GE(events.size(), 2u);
  for (const auto& e : events) EXPECT_EQ(e.slot, "c30");
  CheckEvents(events);
  EXPECT_NE(last.text.find(" c30 "), std::string::npos);
}

// The mirror scan steps whole days even with an angle: the Midheaven's
// declination swings every day, so the library's moments at which it stands
// 30 degrees across the equator from the Moon are more than the scan's
// day-long steps can see; what it finds is real.
TEST_F(DeclinationScan, MirrorScanStepsWholeDaysEvenWithAnAngle) {
  q.txtEndDate = "12/03/2005";
  Tick({1}, {kMidheaven});
  const auto events = Run(Start_Calcs_Declination_30);
  CheckEvents(events);
  int crossings = 0;
  double before = 0;
  for (double t = last.startJd; t <= last.endJd + 1.0; t += 1.0 / 96.0) {
    const double moon = LibraryBodyAt(1, t).declination, mc = LibraryBodyAt(kMidheaven, t).declination;
    const double now = std::fabs(mc - moon) - 30.0;
    if (t > last.startJd && (before < 0) != (now < 0) && (moon >= 0) != (mc >= 0)) ++crossings;
    before = now;
  }
  EXPECT_GE(crossings, 4);
  EXPECT_LT(events.size(), static_cast<size_t>(crossings));
}

// Body 21 names minor planet 99999, whose ephemeris file no installation has.
TEST_F(DeclinationScan, BodiesTheLibraryCannotComputeAreLeftOut) {
  UseMinorPlanetsWithoutFiles(q);
  Tick({1, 21}, {3});
  const auto events = Run(Start_Calcs_Declination);
  ASSERT_FALSE(events.empty());
  for (const auto& e : events) EXPECT_EQ(e.p1, 1);
  ASSERT_EQ(last.unavailableBodies.size(), 1u);
  EXPECT_EQ(last.unavailableBodies.begin()->first, 21);
  EXPECT_NE(last.unavailableBodies.begin()->second.find("se99999s.se1"), std::string::npos);
  CheckEvents(events);
}

TEST_F(DeclinationScan, AnEndBeforeTheStartFindsNothing) {
  q.txtStartdate = "12/31/2005";
  q.txtEndDate = "12/01/2005";
  Tick({0, 1}, {3});
  const auto events = Run(Start_Calcs_Declination);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(DataOutputEvents(last).empty());
  EXPECT_EQ(last.text, "");
}

// No event is missed: every moment of the month at which the library's
// declinations (sampled every 15 minutes) cross into a parallel or into the
// 30-degree mirror is listed for its pair within a minute.
TEST_F(DeclinationScan, EveryParallelAndMirrorOfTheLibraryIsFound) {
  const int bodies[] = {0, 1, 2, 3, 4};
  Tick({0, 1, 2, 3, 4}, {0, 1, 2, 3, 4});
  q.chkAspects[kContraParallelSlot] = 0;
  for (ScanFunction scan : {Start_Calcs_Declination, Start_Calcs_Declination_30}) {
    const bool mirror = scan == Start_Calcs_Declination_30;
    const auto events = Run(scan);
    const auto g = [&](double a, double b) { return mirror ? std::fabs(b - a) - 30.0 : b - a; };
    size_t roots = 0;
    for (int a : bodies) {
      for (int b : bodies) {
        if (b <= a) continue;
        const double h = 1.0 / 96.0;
        double before =
            g(LibraryPositionAt(last.startJd, a).declination, LibraryPositionAt(last.startJd, b).declination);
        for (double t = last.startJd + h; t <= last.endJd + 1.0; t += h) {
          const double da = LibraryPositionAt(t, a).declination, db = LibraryPositionAt(t, b).declination;
          const double now = g(da, db);
          if ((before < 0) != (now < 0) && ((da >= 0) == (db >= 0)) != mirror) {
            const double root = t - h * now / (now - before);
            ++roots;
            bool listed = false;
            for (const auto& e : events)
              listed |= e.p1 == a && e.p2 == b && std::fabs(e.jd - root) < 60 * kSecond;
            EXPECT_TRUE(listed) << (mirror ? "mirror " : "parallel ") << a << " " << b << " at " << root;
          }
          before = now;
        }
      }
    }
    EXPECT_GE(roots, 4u);
  }
}
