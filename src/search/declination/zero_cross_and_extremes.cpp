#include "search/declination/zero_cross_and_extremes.h"

#include <cmath>

#include "base/number_text.h"
#include "astro/body_catalogue.h"
#include "astro/positions.h"
#include "astro/time_conversions.h"
#include "output/data_output.h"
#include "search/declination/declination_solvers.h"
#include "output/single_body_listing.h"
#include "search/common/event_table.h"
#include "search/common/scan_failure_watch.h"
#include "search/common/scan_start.h"

namespace quenfar {
namespace {

constexpr int16_t kTrueNode = 11;
constexpr int16_t kMeanNode = 10;
constexpr double kOneHour = 1.0 / 24.0;

// The four points in which the zero-crossing scan and the extreme scan differ.
struct SingleBodyScan {
  void (*periodCheck)(Quenfar& q, double t1, double t2);  // sets exactJd
  const char* northLabel;  // value at the found second >= 0
  const char* southLabel;
  bool trueNodeAsMeanNode;  // data-output column 2 of body 11 holds 10
  int16_t recordCode;       // data-output column 8
  void (*listing)(Quenfar& q);
};

const SingleBodyScan kZeroCrossScan{Get_decl_today_and_tomorrow_zero_cross, "N to S", "S to N", false, 13,
                                    Display_Aspects_Decl_Zero_Cross};
const SingleBodyScan kExtremeScan{Get_decl_today_and_tomorrow_max_decl, "max N", "max S", true, 14,
                                  Display_Aspects_Max_Decl};

// Event at q.exactJd of p1Body: event-table columns 0, 2, 3 and data-output
// columns 0..10 (3, 7, 9 and 10 geocentric).
void RecordSingleBodyEvent(Quenfar& q, const SingleBodyScan& scan) {
  const int16_t body = q.p1Body;
  const double jd = q.exactJd;
  FormatEventTime(q, jd);
  const std::string when = q.eventDateText + " " + q.eventTimeText;
  const double value = DeclinationInFrame(q, jd, body, q.chkP1Planets_G_or_H);

  EventRow& row = CurrentEventRow(q);
  row[0] = IntegerText(body);
  row[2] = NorthOfEquator(value) ? scan.northLabel : scan.southLabel;
  row[3] = when;
  row.dataRow = q.dataOutputRowCount;
  AppendEventRow(q);

  const double lonAfter = Get_1_Planet_geo(q, jd + kOneHour, body);
  const double declAfter = Get_1_Planet_decl(q, jd + kOneHour, body);
  const double lon = Get_1_Planet_geo(q, jd, body);
  const double decl = Get_1_Planet_decl(q, jd, body);
  DataRow& data = CurrentDataRow(q);
  data[0] = jd;
  data[1] = when;
  data[2] = (scan.trueNodeAsMeanNode && body == kTrueNode) ? kMeanNode : body;
  data[3] = static_cast<double>(SignNumber(lonAfter));
  data[4] = std::string();
  data[5] = std::string();
  data[6] = std::string();
  data[7] = std::string(NorthOfEquator(declAfter) ? "N" : "S");
  data[8] = scan.recordCode;
  data[9] = lon;
  data[10] = decl;
  AppendDataOutputRow(q);
}

void RunSingleBodyScan(Quenfar& q, const SingleBodyScan& scan) {
  q.chkAspectsCaption[kCustomSlot] = q.txtUserDefinedAngle;
  if (!BeginScan(q, false)) return;
  const CheckValue helio = q.chkP1Planets_G_or_H;
  for (int16_t body = 0; body <= kLastBodyIndex; ++body) {
    if (q.progress) q.progress(static_cast<double>(body) / (kLastBodyIndex + 1));
    if (q.chkP1Planets[static_cast<size_t>(body)] != 1 || !PassesFrameClass(body, helio)) continue;
    if (!BodyComputable(q, q.startJd, body, helio != 0)) continue;
    q.p1Body = body;
    q.scanStep = body >= kLastBodyIndex - 1 ? 1.0 / 72.0 : 1.0;
    double lastRecorded = 0;
    // A body the library stops computing part-way (its ephemeris ends inside
    // the range) would read as 0 from there: all its rows are taken out again.
    ScanFailureWatch watch(q);
    for (double t = q.startJd; t <= q.endJd && !watch.Failed(); t += q.scanStep) {
      scan.periodCheck(q, t, t + q.scanStep);
      if (q.exactJd <= 0) continue;
      // A change met again from the next step (it lay on or past the step's
      // end) is the same event: one row.
      if (lastRecorded != 0 && std::fabs(q.exactJd - lastRecorded) < kOneSecond) continue;
      lastRecorded = q.exactJd;
      RecordSingleBodyEvent(q, scan);
    }
    if (watch.Failed()) watch.DropRows();
  }
  if (q.progress) q.progress(1.0);
  FinishEventTable(q);
  FinishDataOutput(q);
  scan.listing(q);
  if (q.busy) q.busy(false);
}

}  // namespace

void Start_Calcs_Decl_Zero_Cross(Quenfar& q) { RunSingleBodyScan(q, kZeroCrossScan); }

void Start_Calcs_Max_Decl(Quenfar& q) { RunSingleBodyScan(q, kExtremeScan); }

void Display_Aspects_Decl_Zero_Cross(Quenfar& q) { ListSingleBodyEvents(q); }

void Display_Aspects_Max_Decl(Quenfar& q) { Display_Aspects_Decl_Zero_Cross(q); }

}  // namespace quenfar
