#include "search/declination/declination_scan.h"

#include <cmath>
#include <utility>
#include <vector>

#include "base/number_text.h"
#include "astro/body_catalogue.h"
#include "astro/positions.h"
#include "astro/time_conversions.h"
#include "output/aspect_listing.h"
#include "output/data_output.h"
#include "output/natal_positions.h"
#include "search/declination/declination_solvers.h"
#include "search/common/event_table.h"
#include "search/common/position_snapshot.h"
#include "search/common/scan_failure_watch.h"
#include "search/common/scan_start.h"

namespace quenfar {
namespace {

constexpr double kSolverTolerance = 0.00007;  // days, about 6 seconds
constexpr int16_t kSolverIterations = 100;

bool Ticked(CheckValue v) { return v == 1; }

// Body filter of a set: ticked, allowed in the set's frame, and computable.
bool BodyTakesPart(Quenfar& q, int16_t body, CheckValue ticked, CheckValue helio) {
  return Ticked(ticked) && PassesFrameClass(body, helio) && BodyComputable(q, q.startJd, body, helio != 0);
}

// Pair filter: no body against itself in one frame (transit to transit),
// and each unordered pair once when "Ignore duplicates" is ticked and the
// one-planet box is clear.
bool PairTakesPart(const Quenfar& q, int16_t p1, int16_t p2) {
  const bool moving = q.optNatal_Transit_Progressed[1];
  if (moving && p1 == p2 && q.chkP1Planets_G_or_H == q.chkP2Planets_G_or_H) return false;
  if (q.chk_1_tr_to_other_tr_planets == 0 && Ticked(q.chkIgnoreDups) && p2 < p1) return false;
  return true;
}

// Exact times already recorded for the current pair, by slot: a root on a
// split point (or on a step boundary) is found from both sides, and one
// event must give one row.
class RecordedTimes {
 public:
  bool Seen(int16_t slot, double jd) const {
    for (const auto& [s, t] : times_)
      if (s == slot && std::fabs(t - jd) < kOneSecond) return true;
    return false;
  }
  void Add(int16_t slot, double jd) { times_.emplace_back(slot, jd); }

 private:
  std::vector<std::pair<int16_t, double>> times_;
};

// Split points of the step [t, t2] into q.stepBreaks: the two ends, then the
// zero crossings (when the scan asks for them) and extremes of the moving
// bodies' declinations inside the step, sorted. A found moment outside the
// step (two changes close together) does not cut it.
void SplitStep(Quenfar& q, const DeclinationPairScan& scan, double t, double t2) {
  q.stepBreaks[1] = t;
  q.stepBreaks[2] = t2;
  q.stepBreakCount = 2;
  const auto add = [&](double jd) {
    if (jd > 0 && jd >= t && jd <= t2 && q.stepBreakCount + 1 < static_cast<int16_t>(q.stepBreaks.size()))
      q.stepBreaks[static_cast<size_t>(++q.stepBreakCount)] = jd;
  };
  const bool moving = q.optNatal_Transit_Progressed[1];
  const int16_t f1 = q.chkP1Planets_G_or_H;
  const int16_t f2 = q.chkP2Planets_G_or_H;
  if (scan.zeroCrossingsSplit) {
    add(Find_if_zero_cross_during_time_period(q, t, t2, q.p1Body, f1));
    if (moving) add(Find_if_zero_cross_during_time_period(q, t, t2, q.p2Body, f2));
  }
  add(Find_if_max_declination_during_time_period(q, t, t2, q.p1Body, f1));
  if (moving) add(Find_if_max_declination_during_time_period(q, t, t2, q.p2Body, f2));
  Sort_the_JDs(q);
}

// One event at q.exactJd of the current pair in a slot: the event-table row
// (columns 0..9) and, in pairMode 1, the data-output row (columns 0..12,
// 9..12 always geocentric).
void RecordPairEvent(Quenfar& q, const DeclinationPairScan& scan, int16_t slot) {
  const int16_t p1 = q.p1Body;
  const int16_t p2 = q.p2Body;
  const double jd = q.exactJd;
  FormatEventTime(q, jd);
  const std::string when = q.eventDateText + " " + q.eventTimeText;
  const double p1ExactSpeed = q.p1ExactSpeed;
  Get_Planet_Positions_at_Exact(q, p1, p2, jd);

  EventRow& row = CurrentEventRow(q);
  row[0] = IntegerText(p1);
  row[1] = scan.slotText(slot);
  row[2] = IntegerText(p2);
  row[3] = when;
  row[4] = FormatPicture(p1ExactSpeed, "0.0000");
  row[5] = GeneralNumberText(q.p1Decl);
  row[6] = GeneralNumberText(q.p2Decl);
  row[7] = "0";
  row[8] = GeneralNumberText(q.p1LonSpeed);
  row[9] = GeneralNumberText(q.p2LonSpeed);
  if (q.pairMode == 1) row.dataRow = q.dataOutputRowCount;
  AppendEventRow(q);

  if (q.pairMode != 1) return;
  const double p1Lon = q.p1Lon;
  const double p2Lon = q.p2Lon;
  const double geo1 = Get_1_Planet_geo(q, jd, p1);
  const double decl1 = Get_1_Planet_decl(q, jd, p1);
  const double geo2 = Get_1_Planet_geo(q, jd, p2);
  const double decl2 = Get_1_Planet_decl(q, jd, p2);
  DataRow& data = CurrentDataRow(q);
  data[0] = jd;
  data[1] = when;
  data[2] = p1;
  data[3] = static_cast<double>(SignNumber(p1Lon));
  data[4] = static_cast<int16_t>(slot - 10);
  data[5] = p2;
  data[6] = static_cast<double>(SignNumber(p2Lon));
  data[7] = std::string();
  data[8] = static_cast<int16_t>(1);
  data[9] = geo1;
  data[10] = decl1;
  data[11] = geo2;
  data[12] = decl2;
  AppendDataOutputRow(q);
}

// Steps of the current pair from startJd while the step start is <= endJd.
// When the library stops computing either body part-way (its ephemeris ends
// inside the range), the pair's rows are taken out again and its scan ends.
void ScanPair(Quenfar& q, const DeclinationPairScan& scan) {
  q.scanStep = scan.stepOf(q.p1Body, q.p2Body);
  RecordedTimes recorded;
  ScanFailureWatch watch(q);
  for (double t = q.startJd; t <= q.endJd && !watch.Failed(); t += q.scanStep) {
    const double t2 = t + q.scanStep;
    Get_Initial_Planet_Positions(q, t, t2);
    SplitStep(q, scan, t, t2);
    for (int16_t i = 1; i < q.stepBreakCount; ++i) {
      const double s = q.stepBreaks[static_cast<size_t>(i)];
      const double e = q.stepBreaks[static_cast<size_t>(i + 1)];
      // Two equal split points leave an empty piece; the solver would take
      // its one point for a root without the function being zero there.
      if (e <= s) continue;
      for (int16_t slot = scan.firstSlot; slot <= scan.lastSlot; ++slot) {
        if (scan.slotMustBeTicked && !Ticked(q.chkAspects[static_cast<size_t>(slot)])) continue;
        q.aspectAngle = static_cast<float>(Val(q.chkAspectsCaption[static_cast<size_t>(slot)]));
        const double ratio = scan.bracket(q, slot);
        if (!(std::fabs(ratio) < 1.001)) continue;
        scan.solve(q, s, e, kSolverTolerance, kSolverIterations, slot);
        if (q.exactJd == 0 || q.exactJd < s || q.exactJd > e) continue;
        if (recorded.Seen(slot, q.exactJd)) continue;
        recorded.Add(slot, q.exactJd);
        RecordPairEvent(q, scan, slot);
        Get_Initial_Planet_Positions(q, t, t2);  // the exact positions overwrote the snapshot
      }
    }
  }
  if (watch.Failed()) watch.DropRows();
}

std::string SlotNumberText(int16_t slot) { return IntegerText(slot); }

double ParallelBracket(Quenfar& q, int16_t slot) { return Get_separation_for_this_aspect(q, slot); }

const DeclinationPairScan kParallelScan{DeclinationStep, true,           kParallelSlot,           kContraParallelSlot,
                                        true,            ParallelBracket, SecantMethod_Declination, SlotNumberText};

}  // namespace

double DeclinationStep(int16_t p1Body, int16_t p2Body) {
  return (p1Body >= kLastBodyIndex - 1 || p2Body >= kLastBodyIndex - 1) ? 1.0 / 72.0 : 1.0;
}

void RunDeclinationPairScan(Quenfar& q, const DeclinationPairScan& scan) {
  if (!BeginScan(q, true)) return;
  if (!q.optNatal_Transit_Progressed[1]) {
    Get_Natal_Planets_Longitude(q);
    Get_Natal_Planets_Decl_Lat(q);
  }
  const bool natal = !q.optNatal_Transit_Progressed[1];
  for (int16_t p1 = 0; p1 <= kLastBodyIndex; ++p1) {
    if (q.progress) q.progress(static_cast<double>(p1) / (kLastBodyIndex + 1));
    if (!BodyTakesPart(q, p1, q.chkP1Planets[static_cast<size_t>(p1)], q.chkP1Planets_G_or_H)) continue;
    for (int16_t p2 = 0; p2 <= kLastBodyIndex; ++p2) {
      if (!Ticked(q.chkP2Planets[static_cast<size_t>(p2)]) || !PassesFrameClass(p2, q.chkP2Planets_G_or_H)) continue;
      if (!PairTakesPart(q, p1, p2)) continue;
      if (!BodyComputable(q, q.startJd, p2, q.chkP2Planets_G_or_H != 0)) continue;
      if (natal && !BodyComputable(q, q.natalJd, p2, q.chkP2Planets_G_or_H != 0)) continue;
      q.p1Body = p1;
      q.p2Body = p2;
      ScanPair(q, scan);
    }
  }
  if (q.progress) q.progress(1.0);
  FinishEventTable(q);
  FinishDataOutput(q);
  Display_Aspects(q);
  if (q.busy) q.busy(false);
}

void Start_Calcs_Declination(Quenfar& q) { RunDeclinationPairScan(q, kParallelScan); }

void Start_Calcs_Declination_ZV(Quenfar& q) { RunDeclinationPairScan(q, kParallelScan); }

}  // namespace quenfar
