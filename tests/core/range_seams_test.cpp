// The range a command searches is the one the user typed, in the user's
// time: from 00:00 of the start date to 24:00 of the end date in the run's
// time zone. Every search command, run over two consecutive spans (1 March to
// 3 April 2005, 4 to 30 April) and over both at once, gives the same events,
// in three fixed time zones and in a named zone whose clocks changed on the
// seam's last day (New York's summer time began on 3 April 2005: that day had
// 23 hours), and lists nothing
// outside its range: an event at the seam is listed once, by the month that
// holds it in local time.
#include <gtest/gtest.h>
#include <swephexp.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "base/number_text.h"
#include "commands/commands.h"
#include "form/run_command.h"
#include "support/test_program.h"

using namespace quenfar;
using namespace quenfar::testing;

namespace {

constexpr double kSecond = 1.0 / 86400.0;

// An event as the comparison sees it: what it is, and when.
struct Found {
  std::tuple<size_t, int, int, int, int, int, int, int> what;  // run, kind, P1, P2, midpoint pair, slot, detail
  double jd;
};

bool Earlier(const Found& a, const Found& b) { return a.what != b.what ? a.what < b.what : a.jd < b.jd; }

// Runs a command over a range in a time zone; its events, every run of it.
std::vector<Found> RunOver(const CommandInfo& command, const char* start, const char* end, const char* zone) {
  Quenfar q = StartedProgram();
  q.txtStartdate = start;
  q.txtEndDate = end;
  q.txtTZ = zone;
  UseMinorPlanetsWithoutFiles(q);
  TickOnly(q.chkP1Planets, {1, 2, 4});  // Moon, Mercury, Mars
  TickOnly(q.chkP2Planets, {0, 3, 5});  // Sun, Venus, Jupiter
  TickAspects(q, {0, 7, 14, 16, 17});   // 000, 090, 180, par, c.p
  q.midpointPairs = "Jupiter/Saturn";
  const Result o = RunCommand(q, command);
  EXPECT_TRUE(o.ok) << command.cliName << ": " << o.error;
  std::vector<Found> found;
  for (size_t run = 0; run < o.runs.size(); ++run)
    for (const Event& e : o.runs[run].events)
      found.push_back({{run, static_cast<int>(e.kind), e.p1, e.p2, e.pair[0], e.pair[1], e.slot, e.detail}, e.jd});
  std::sort(found.begin(), found.end(), Earlier);
  return found;
}

// 00:00 local time of a date in a time zone (hours west), as a Julian day
// in UT, from the library's calendar.
double LocalMidnight(int year, int month, int day, double zone) {
  return swe_julday(year, month, day, 0.0, SE_GREG_CAL) + zone / 24.0;
}

}  // namespace

TEST(RangeSeams, TwoMonthsAndBothAtOnceGiveTheSameEvents) {
  std::vector<const CommandInfo*> searches;
  for (const CommandInfo& c : Commands())
    if (c.needs.search) searches.push_back(&c);
  for (const CommandInfo& c : MoreSearchCommands()) searches.push_back(&c);
  ASSERT_GE(searches.size(), 20u);
  // The zone, and its hours west at 00:00 of 1 March, 4 April and 1 May 2005.
  struct Zone {
    const char* text;
    double march, april, may;
  };
  const Zone zones[] = {{"0", 0, 0, 0}, {"-5.5", -5.5, -5.5, -5.5}, {"5.5", 5.5, 5.5, 5.5},
                        {"America/New_York", 5, 4, 4}};  // EST, EDT, EDT
  for (const auto& [zone, march0, april0, may0] : zones) {
    const double from = LocalMidnight(2005, 3, 1, march0), seam = LocalMidnight(2005, 4, 4, april0),
                 to = LocalMidnight(2005, 5, 1, may0);
    for (const CommandInfo* command : searches) {
      SCOPED_TRACE(std::string(command->cliName) + " in time zone " + zone);
      const std::vector<Found> march = RunOver(*command, "03/01/2005", "04/03/2005", zone);
      const std::vector<Found> april = RunOver(*command, "04/04/2005", "04/30/2005", zone);
      const std::vector<Found> both = RunOver(*command, "03/01/2005", "04/30/2005", zone);
      // Nothing outside each range, in local time.
      for (const Found& f : march) EXPECT_TRUE(f.jd >= from && f.jd < seam) << f.jd;
      for (const Found& f : april) EXPECT_TRUE(f.jd >= seam && f.jd < to) << f.jd;
      for (const Found& f : both) EXPECT_TRUE(f.jd >= from && f.jd < to) << f.jd;
      // The two months together are the whole, event for event, within the
      // second the listings show.
      std::vector<Found> months = march;
      months.insert(months.end(), april.begin(), april.end());
      std::sort(months.begin(), months.end(), Earlier);
      ASSERT_EQ(months.size(), both.size());
      for (size_t n = 0; n < both.size(); ++n) {
        EXPECT_TRUE(months[n].what == both[n].what) << "event " << n << " at " << both[n].jd;
        EXPECT_NEAR(months[n].jd, both[n].jd, 1.5 * kSecond) << "event " << n;
      }
      EXPECT_FALSE(both.empty());  // Mercury turns, the Sun and the Moon are eclipsed in them
    }
  }
}
