#include "search/longitude/longitude_scan.h"

#include <array>
#include <cmath>
#include <vector>

#include "base/number_text.h"
#include "astro/aspect_catalogue.h"
#include "astro/body_catalogue.h"
#include "astro/positions.h"
#include "astro/time_conversions.h"
#include "output/aspect_listing.h"
#include "output/data_output.h"
#include "output/natal_positions.h"
#include "search/common/event_table.h"
#include "search/longitude/influence_window.h"
#include "search/common/position_snapshot.h"
#include "search/common/scan_failure_watch.h"
#include "search/common/scan_start.h"
#include "search/common/secant_solver.h"

namespace quenfar {
namespace {

constexpr double kTolerance = 7e-05;  // days, about six seconds
constexpr int16_t kMaxIterations = 100;

using Pair = std::pair<int16_t, int16_t>;

}  // namespace

std::vector<Pair> LongitudeScanPairs(Quenfar& q) {
  std::vector<Pair> pairs;
  const int16_t lastP2 = q.pairMode == 1 ? kLastBodyIndex : 0;
  const bool transit = q.optNatal_Transit_Progressed[1];
  for (int16_t p1 = 0; p1 <= kLastBodyIndex; ++p1) {
    if (q.chkP1Planets[static_cast<size_t>(p1)] != 1) continue;
    if (!PassesFrameClass(p1, q.chkP1Planets_G_or_H)) continue;
    if (!BodyComputable(q, q.startJd, p1, q.chkP1Planets_G_or_H != 0)) continue;
    for (int16_t p2 = 0; p2 <= lastP2; ++p2) {
      if (q.pairMode == 1) {
        if (q.chkP2Planets[static_cast<size_t>(p2)] != 1) continue;
        if (transit && p1 == p2 && q.chkP1Planets_G_or_H == q.chkP2Planets_G_or_H) continue;
        if (!PassesFrameClass(p2, q.chkP2Planets_G_or_H)) continue;
        if (q.chk_1_tr_to_other_tr_planets == 0 && q.chkIgnoreDups != 0 && p2 < p1) continue;
        // A natal position is computed at the natal moment, a moving body over the range.
        const double when = transit ? q.startJd : q.natalJd;
        if (!BodyComputable(q, when, p2, q.chkP2Planets_G_or_H != 0)) continue;
      }
      pairs.push_back({p1, p2});
    }
  }
  return pairs;
}

double PairScanStep(int16_t p1, int16_t p2) {
  double step = (p1 == 1 || p2 == 1) ? 0.3333333 / 4.0 : 1.0;
  if (p1 >= kAscendant || p2 >= kAscendant) step = 1.0 / 72.0;
  return step;
}

size_t StepStartRange::size() const {
  size_t n = 0;
  for (double t = first; t <= last; t += stride) ++n;
  return n;
}

StepStartRange StepStarts(double rangeStart, double& rangeEnd, int16_t p1, int16_t p2) {
  if ((p1 == 1 || p2 == 1) && rangeStart == rangeEnd) rangeEnd += 0.99;
  return StepStartRange{rangeStart, rangeEnd, PairScanStep(p1, p2)};
}

namespace {

void WriteDataRow(Quenfar& q, int16_t k, const LongitudeScanOptions& options) {
  const EventRow& row = q.eventTable[static_cast<size_t>(q.eventRowCount - 1)];
  DataRow& d = CurrentDataRow(q);
  d[0] = q.exactJd;
  d[1] = q.eventDateText + " " + q.eventTimeText;
  d[2] = q.p1Body;
  if (q.pairMode == 1) {
    d[3] = static_cast<double>(SignNumber(Val(row[5])));
    if (k < kCustomSlot) d[4] = static_cast<int16_t>(AspectCode(q, k));
    else d[4] = AspectCode(q, k);
    d[5] = q.p2Body;
    d[6] = static_cast<double>(SignNumber(Val(row[6])));
    d[7] = std::string();
    d[8] = static_cast<int16_t>(1);
    d[9] = Get_1_Planet_geo(q, q.exactJd, q.p1Body);
    if (options.writeSpeeds) d[13] = q.bodySpeed;
    d[10] = Get_1_Planet_decl(q, q.exactJd, q.p1Body);
    d[11] = Get_1_Planet_geo(q, q.exactJd, q.p2Body);
    if (options.writeSpeeds) d[14] = q.bodySpeed;
    d[12] = Get_1_Planet_decl(q, q.exactJd, q.p2Body);
  } else {
    // The sign entered: the body's sign one hour after the event.
    d[3] = static_cast<double>(SignNumber(Get_1_Planet_geo(q, q.exactJd + 1.0 / 24.0, q.p1Body)));
    for (int c = 4; c <= 7; ++c) d[static_cast<size_t>(c)] = std::string();
    d[8] = static_cast<int16_t>(3);
    d[9] = ToInt16HalfEven(Get_1_Planet_geo(q, q.exactJd, q.p1Body));
    d[10] = Get_1_Planet_decl(q, q.exactJd, q.p1Body);
  }
  AppendDataOutputRow(q);
}

// Records the event at q.exactJd for slot k; false when the eclipse filter drops it.
bool RecordEvent(Quenfar& q, int16_t k, const LongitudeScanOptions& options) {
  FormatEventTime(q, q.exactJd);
  const std::string eventDate = q.eventDateText;
  q.influenceFromJd = q.exactJd;
  EventRow& row = CurrentEventRow(q);
  row = EventRow{};
  row[0] = IntegerText(q.p1Body);
  row[2] = IntegerText(q.p2Body);
  row[1] = IntegerText(k);
  row[3] = q.eventDateText + " " + q.eventTimeText;
  row[4] = FormatPicture(q.p1ExactSpeed, "0.0000");
  Get_Planet_Positions_at_Exact(q, q.p1Body, q.p2Body, q.exactJd);
  row[5] = GeneralNumberText(q.p1Lon);
  row[6] = GeneralNumberText(q.p2Lon);
  row[12] = IntegerText(SignNumber(q.p1Lon));
  row[13] = GeneralNumberText(q.exactJd);
  row[7] = RelativePositionMark(q.p1Lon, q.p2Lon);
  row[8] = GeneralNumberText(q.p1LonSpeed);
  row[9] = GeneralNumberText(q.p2LonSpeed);
  if (q.calcMode == 8) FillInfluenceWindow(q, k, eventDate);
  if (options.eclipseFilter && q.chkEclipse != 0 && !MoonNearNode(q, q.exactJd)) return false;
  CurrentEventRow(q).dataRow = q.dataOutputRowCount;
  AppendEventRow(q);
  FormatEventTime(q, q.exactJd);
  WriteDataRow(q, k, options);
  return true;
}

}  // namespace

bool MoonNearNode(Quenfar& q, double jd) {
  const double node = Get_1_Planet_geo(q, jd, 11);
  const double moon = Get_1_Planet_geo(q, jd, 1);
  const double e = std::fabs(node - moon);
  return e < 12.25 || (e > 167.75 && e < 192.25) || e > 347.75;
}

bool RunLongitudeScan(Quenfar& q, const LongitudeScanOptions& options) {
  SyncCustomAspectCaption(q);
  if (!BeginScan(q, true)) return false;
  q.endJd += 1.0;  // the range runs to 0 h UT of the day after the end date
  if (q.optNatal_Transit_Progressed[0]) {
    Get_Natal_Planets_Longitude(q);
    Get_Natal_Planets_Decl_Lat(q);
  }
  const double rangeStart = q.startJd;
  double rangeEnd = q.endJd;

  const std::vector<Pair> pairs = LongitudeScanPairs(q);
  for (size_t n = 0; n < pairs.size(); ++n) {
    if (q.progress) q.progress(static_cast<double>(n) / static_cast<double>(pairs.size()));
    q.p1Body = pairs[n].first;
    q.p2Body = pairs[n].second;
    q.scanStep = PairScanStep(q.p1Body, q.p2Body);
    const double stride = q.scanStep;

    // Exact time last recorded per slot for this pair: a root on the
    // boundary of two steps is found from both and recorded once.
    std::array<double, kAspectCount> lastRecorded{};
    // A body whose ephemeris ends inside the range would read as 0 from there
    // on: the pair's rows are taken out and the body named instead.
    ScanFailureWatch watch(q);
    for (const double t : StepStarts(rangeStart, rangeEnd, q.p1Body, q.p2Body)) {
      if (watch.Failed()) break;
      Get_Initial_Planet_Positions(q, t, t + stride, false);
      for (int16_t k = 0; k <= kCustomSlot; ++k) {
        if (q.chkAspects[static_cast<size_t>(k)] != 1) continue;
        q.aspectAngle = AspectAngle(q, k);
        const double ratio = Get_separation_for_this_aspect(q, k);
        if (!(std::fabs(ratio) < 1.001)) continue;  // solved only below 1.001 (never for "not a number")
        SecantMethod(q, t, t + stride, kTolerance, kMaxIterations, k);
        if (!(t <= q.exactJd && q.exactJd <= t + stride)) continue;
        if (std::fabs(q.exactJd - lastRecorded[static_cast<size_t>(k)]) < kOneSecond) continue;
        if (RecordEvent(q, k, options)) lastRecorded[static_cast<size_t>(k)] = q.exactJd;
        Get_Initial_Planet_Positions(q, t, t + stride, false);
      }
    }
    if (watch.Failed()) watch.DropRows();
  }
  if (q.progress) q.progress(1.0);

  FinishEventTable(q);
  FinishDataOutput(q);
  Display_Aspects(q);
  if (options.writeTextFile && q.chkWriteToFile != 0) {
    const std::string error =
        Print_data_to_file_2(q, "Planet Ingresses 2", "planet_ingress_2_" + DateStamp(q) + ".txt");
    if (!error.empty()) q.fileErrors += error + "\n";
  }
  if (q.busy) q.busy(false);
  return true;
}

bool Start_Calcs(Quenfar& q) { return RunLongitudeScan(q, LongitudeScanOptions{}); }

bool Start_Calcs_ZV(Quenfar& q) {
  LongitudeScanOptions zv;
  zv.eclipseFilter = true;
  zv.writeSpeeds = false;
  zv.writeTextFile = false;
  return RunLongitudeScan(q, zv);
}

}  // namespace quenfar
