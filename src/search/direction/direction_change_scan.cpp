#include "search/direction/direction_change_scan.h"

#include <cmath>
#include <string>

#include "base/number_text.h"
#include "astro/positions.h"
#include "astro/time_conversions.h"
#include "output/data_output.h"
#include "search/common/sign_change_search.h"
#include "output/single_body_listing.h"
#include "search/common/event_table.h"
#include "search/common/scan_failure_watch.h"
#include "search/common/scan_start.h"

namespace quenfar {
namespace {

constexpr int16_t kFirstScannedBody = 2;  // Mercury: the Sun and the Moon never turn
constexpr int16_t kEarth = 14;
constexpr int16_t kStationRecordKind = 2;

// Longitude speed of q.p1Body at jd (UT), degrees per day, geocentric.
double LongitudeSpeed(Quenfar& q, double jd) {
  Get_1_Planet_geo(q, jd, q.p1Body);
  return q.bodySpeed;
}

bool Ticked(CheckValue v) { return v == 1; }

// Whether body is one the scan looks at: ticked in the P1 set, not the Sun or
// the Moon, Earth only with the P1 "Helio" box ticked.
bool ScannedBody(const Quenfar& q, int16_t body) {
  if (body < kFirstScannedBody || !Ticked(q.chkP1Planets[static_cast<size_t>(body)])) return false;
  return body != kEarth || Ticked(q.chkP1Planets_G_or_H);
}

// Appends the event-table row and the data-output row of the station of
// q.p1Body at q.exactJd.
void AppendStation(Quenfar& q) {
  const double jd = q.exactJd;
  const double longitude = Get_1_Planet_geo(q, jd, q.p1Body);
  // The found second is the last one before the turn, so the speed there
  // still has its old sign: direct (or standing) motion is about to turn
  // retrograde.
  const bool goingRetrograde = q.bodySpeed >= 0;
  const double declination = Get_1_Planet_decl(q, jd, q.p1Body);
  q.directionMark = goingRetrograde ? "R" : "D";
  FormatEventTime(q, jd);
  const std::string when = q.eventDateText + " " + q.eventTimeText;

  EventRow& row = CurrentEventRow(q);
  row[0] = IntegerText(q.p1Body);
  row[2] = goingRetrograde ? "going Rx" : "going Dir";
  row[3] = when;
  row.dataRow = q.dataOutputRowCount;
  AppendEventRow(q);

  DataRow& data = CurrentDataRow(q);
  data[0] = jd;
  data[1] = when;
  data[2] = q.p1Body;
  data[3] = std::floor(longitude / 30.0) + 1.0;  // sign number 1..12
  data[4] = std::string();
  data[5] = std::string();
  data[6] = std::string();
  data[7] = q.directionMark;
  data[8] = kStationRecordKind;
  data[9] = longitude;
  data[10] = declination;
  AppendDataOutputRow(q);
}

// Scans the days of the range for body q.p1Body. When the library fails for
// the body somewhere in the range (beyond its ephemeris files), the body's
// rows are taken out again and its scan ends: failed positions read as
// speed 0 and would give false stations, and the body is reported as left out.
void ScanBody(Quenfar& q) {
  ScanFailureWatch watch(q);
  for (double jd = q.startJd; jd <= q.endJd && !watch.Failed(); jd += 1.0) {
    Get_long_today_and_tomorrow(q, jd, jd + 1.0);
    if (q.exactJd > 0 && !watch.Failed()) AppendStation(q);
  }
  if (watch.Failed()) watch.DropRows();
}

}  // namespace

void Get_long_today_and_tomorrow(Quenfar& q, double today, double tomorrow) {
  const double s2 = LongitudeSpeed(q, tomorrow);
  const double s1 = LongitudeSpeed(q, today);
  q.exactJd = SignOf(s1) == SignOf(s2) ? 0.0 : Get_exact_time_of_direction_change(q, today);
}

double Get_exact_time_of_direction_change(Quenfar& q, double given_jd) {
  return FindSignChangeSecond(given_jd, [&q](double t) { return LongitudeSpeed(q, t); });
}

void Start_Calcs_Direction_Change(Quenfar& q) {
  q.chkAspectsCaption[kCustomSlot] = q.txtUserDefinedAngle;
  if (!BeginScan(q, false)) return;
  if (q.dataOutputRowCount < 1) ResetDataOutput(q);  // the commands reset it; a bare call starts afresh

  int bodiesToScan = 0;
  for (int16_t body = kFirstScannedBody; body <= kLastBodyIndex; ++body)
    if (ScannedBody(q, body)) ++bodiesToScan;
  int bodiesDone = 0;
  for (int16_t body = kFirstScannedBody; body <= kLastBodyIndex; ++body) {
    if (!ScannedBody(q, body)) continue;
    q.p1Body = body;
    if (BodyComputable(q, q.startJd, body, false)) ScanBody(q);
    ++bodiesDone;
    if (q.progress) q.progress(static_cast<double>(bodiesDone) / bodiesToScan);
  }

  FinishEventTable(q);  // also sorts the rows by time
  FinishDataOutput(q);
  Display_Aspects_Direction_Change(q);
  if (q.busy) q.busy(false);
}

void Display_Aspects_Direction_Change(Quenfar& q) { ListSingleBodyEvents(q); }

}  // namespace quenfar
