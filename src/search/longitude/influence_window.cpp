#include "search/longitude/influence_window.h"

#include <cmath>
#include <cstdlib>

#include "base/number_text.h"
#include "astro/aspect_catalogue.h"
#include "astro/time_conversions.h"
#include "search/common/event_table.h"
#include "search/common/position_snapshot.h"
#include "search/common/secant_solver.h"

namespace quenfar {
namespace {


struct Candidate {
  std::string date, time;
  bool found = false;  // by its search, not by its text: a real date can read like the sentinel
};

// Calendar days between two date texts of the current order.
long DaysBetween(const Quenfar& q, const std::string& a, const std::string& b) {
  const auto da = ParseDateText(q, a);
  const auto db = ParseDateText(q, b);
  if (!da || !db) return 0;
  const double ja = GetJulianDay(*da);
  const double jb = GetJulianDay(*db);
  return std::labs(std::lround(ja - jb));
}

// The nearer of two candidates in calendar days; one whose search found
// nothing loses.
Candidate Choose(const Quenfar& q, const Candidate& first, const Candidate& second, const std::string& eventDate) {
  if (first.found && !second.found) return first;
  if (!first.found && second.found) return second;
  if (!first.found) return first;
  return DaysBetween(q, first.date, eventDate) <= DaysBetween(q, second.date, eventDate) ? first : second;
}

}  // namespace

bool find_start_or_end_of_influence(Quenfar& q, double fromJd, int16_t /*p1*/, int16_t /*p2*/, int16_t k,
                                    int startOrEnd) {
  const bool start = startOrEnd == 1;
  const double s = start ? -1.0 : 1.0;
  const double limit = start ? fromJd - 367.0 : fromJd + 368.0;
  const double target = Val(q.txtZodiacDegree);
  q.aspectAngle = AspectAngle(q, k);
  // Only P1 moves here: the far end of one day is the near end of the next.
  double lonAtT = SetLongitude(q, fromJd, q.p1Body, q.chkP1Planets_G_or_H);
  for (double t = fromJd; start ? t >= limit : t <= limit; t += s) {
    q.p1Lon = lonAtT;
    q.p1LonNext = SetLongitude(q, t + s, q.p1Body, q.chkP1Planets_G_or_H);
    lonAtT = q.p1LonNext;
    q.p2Lon = q.p2LonNext = target;
    const double ratio = Get_separation_for_this_aspect(q, 0);
    if (!(std::fabs(ratio) < 1.001)) continue;
    const int16_t savedPairMode = q.pairMode;
    q.pairMode = 0;
    SecantMethod(q, t, t + s, 7e-05, 100, k);
    q.pairMode = savedPairMode;
    // A second of slack at the day's near end lets the exact moment itself
    // be found when the orb is 0.
    const bool accepted = start ? (t - 1.0 <= q.exactJd && q.exactJd <= t + kOneSecond)
                                : (t - kOneSecond <= q.exactJd && q.exactJd <= t + 1.0);
    if (!accepted) continue;
    FormatEventTime(q, q.exactJd);
    if (start) {
      q.influenceStartDateText = q.eventDateText;
      q.influenceStartTimeText = q.eventTimeText;
    } else {
      q.influenceEndDateText = q.eventDateText;
      q.influenceEndTimeText = q.eventTimeText;
    }
    return true;
  }
  return false;
}

void FillInfluenceWindow(Quenfar& q, int16_t k, const std::string& eventDate) {
  const std::string savedDegree = q.txtZodiacDegree;
  const double savedExact = q.exactJd;
  const double u = q.p2Lon;
  const double orb = AspectOrb(q, k);
  const bool direct = q.p1LonSpeed >= 0;
  const std::string eventDateText = q.eventDateText;
  const std::string eventTimeText = q.eventTimeText;

  auto search = [&](int startOrEnd, double firstTarget, double secondTarget, const char* sentinel,
                    std::string& dateText, std::string& timeText) {
    dateText = sentinel;
    timeText = std::string(8, ' ');
    Candidate found[2];
    const double targets[2] = {firstTarget, secondTarget};
    for (int i = 0; i < 2; ++i) {
      q.txtZodiacDegree = GeneralNumberText(targets[i]);
      const bool hit = find_start_or_end_of_influence(q, q.influenceFromJd, q.p1Body, q.p2Body, k, startOrEnd);
      found[i] = {dateText, timeText, hit};
    }
    const Candidate winner = Choose(q, found[0], found[1], eventDate);
    dateText = winner.date;
    timeText = winner.time;
    if (!winner.found) dateText = std::string(10, ' ');
  };

  search(1, direct ? u - orb : u + orb, direct ? u + orb : u - orb, kInfluenceStartSentinel,
         q.influenceStartDateText, q.influenceStartTimeText);
  CurrentEventRow(q)[10] = q.influenceStartDateText + " " + q.influenceStartTimeText;
  search(2, direct ? u + orb : u - orb, direct ? u - orb : u + orb, kInfluenceEndSentinel,
         q.influenceEndDateText, q.influenceEndTimeText);
  CurrentEventRow(q)[11] = q.influenceEndDateText + " " + q.influenceEndTimeText;

  q.exactJd = savedExact;
  q.txtZodiacDegree = savedDegree;
  q.eventDateText = eventDateText;
  q.eventTimeText = eventTimeText;
}

}  // namespace quenfar
