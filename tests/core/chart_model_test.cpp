// The graphs of a command's results as numbers: curves that pass through the
// library's own values, marks at their events' moments and on their curves,
// every turn of a curve a point of it, the events' positions taken without
// asking again, retrograde stretches and orbs from the events, the time
// axis' ticks, and the table's texts that parse back into the events.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <swephexp.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "base/number_text.h"
#include "form/form_readers.h"
#include "astro/ephemeris.h"
#include "astro/swe_gateway.h"
#include "astro/time_conversions.h"
#include "commands/commands.h"
#include "form/run_command.h"
#include "output/chart/chart_axes.h"
#include "output/chart/chart_model.h"
#include "output/chart/curve_sampler.h"
#include "output/chart/explored_events.h"
#include "output/event_export.h"
#include "output/event_views.h"
#include "search/longitude/midpoints.h"
#include "support/ephemeris_check.h"
#include "support/test_program.h"

namespace quenfar {
namespace {

using testing::CrLfLines;
using testing::LibraryPositionAt;
using testing::StartedProgram;
using testing::TickOnly;

// One second as a fraction of a Julian day. It is the tolerance for times read back from table
// text that shows whole seconds.
constexpr double kSecond = 1.0 / 86400.0;

// The form set for a search over the dates with the P1 (and P2) bodies ticked.
Quenfar Form(const char* start, const char* end, std::initializer_list<int> p1, std::initializer_list<int> p2 = {},
             const char* tz = "8") {
  // Starts from the shipped program and changes only the dates, the time zone text and the ticked
  // bodies.
  Quenfar q = StartedProgram();
  q.txtStartdate = start;
  q.txtEndDate = end;
  q.txtTZ = tz;
  // TickOnly ticks exactly the listed bodies in each set.
  TickOnly(q.chkP1Planets, p1);
  TickOnly(q.chkP2Planets, p2);
  // Adds the parallel and contra-parallel slots to whatever aspects startup ticked.
  q.chkAspects[kParallelSlot] = q.chkAspects[kContraParallelSlot] = 1;
  return q;
}

// The result of a command run on the form.
Result Ran(Quenfar& q, const char* command) {
  // A result that is not ok, or that ran no search, fails the calling test here, but the result is
  // still returned.
  Result o = RunCommand(q, *FindCommand(command));
  EXPECT_TRUE(o.ok) << o.error;
  EXPECT_TRUE(o.searched);
  return o;
}

// The result of a finished command over the dates with the P1 (and P2) bodies ticked.
Result Ran(const char* command, const char* start, const char* end, std::initializer_list<int> p1,
           std::initializer_list<int> p2 = {}, const char* tz = "8") {
  Quenfar q = Form(start, end, p1, p2, tz);
  return Ran(q, command);
}

// Plans the chart, then samples its curves across the chart's own time range on a grid of columns
// by height.
Chart Sampled(const Result& r, ChartKind kind, int modulo = 360, int columns = 800, int height = 400) {
  Chart c = PlanChart(r, kind, modulo);
  EXPECT_TRUE(r.ephemeris);
  // When the result has no ephemeris settings, this falls back to default settings. SampleChart
  // then still runs while the EXPECT_TRUE above flags the fault.
  SampleChart(c, r.ephemeris ? *r.ephemeris : EphemerisSettings(), {c.startJd, c.endJd, columns, height}, 2);
  return c;
}

// The library's own value of a geocentric tropical curve at a moment.
double LibraryValue(const CurveKey& what, double jd) {
  // The helio flag of the key picks the frame, and the declination or the longitude is returned by
  // coordinate.
  const testing::LibraryPosition p = LibraryPositionAt(jd, what.body, testing::Frame{what.helio, false});
  return what.coordinate == Coordinate::kDeclination ? p.declination : p.longitude;
}

// One row per parameterised case: the command to run, the chart drawn from it, the folding modulo
// and the two body sets.
struct CurveCase {
  const char* command;
  ChartKind kind;
  int modulo;
  std::initializer_list<int> p1, p2;
};

class CurvesThroughLibraryValues : public ::testing::TestWithParam<int> {};

// The last row draws a declination search as a graphic ephemeris folded at 90 degrees, and the
// aspectarian row folds at 30.
const CurveCase kCurveCases[] = {
    {"max-declination", ChartKind::kDeclinations, 360, {0, 1, 4}, {}},
    {"declination-aspects", ChartKind::kDeclinations, 360, {0, 3}, {1, 5}},
    {"ingresses", ChartKind::kLongitudes, 360, {0, 2}, {}},
    {"direction-change", ChartKind::kStations, 360, {2, 4}, {}},
    {"aspectarian", ChartKind::kGraphicEphemeris, 30, {1, 3}, {4}},
    {"max-declination", ChartKind::kGraphicEphemeris, 90, {0, 1}, {}},
};

TEST_P(CurvesThroughLibraryValues, EveryPointIsTheLibrarysValueAndEveryMarkSitsOnItsCurveAtItsEvent) {
  const CurveCase& k = kCurveCases[GetParam()];
  // Half a year of 2005 with the time zone text "8".
  const Result q = Ran(k.command, "01/01/2005", "06/30/2005", k.p1, k.p2);
  const Chart c = Sampled(q, k.kind, k.modulo);
  ASSERT_TRUE(c.empty.empty()) << c.empty;
  ASSERT_FALSE(c.curves.empty());
  for (const ChartCurve& curve : c.curves) {
    // Each curve must have more than 100 points over half a year on 800 columns.
    ASSERT_GT(curve.points.size(), 100u) << curve.label;
    // The bound is four points per column for 800 columns, plus 8, plus two per mark. With 10
    // marks that is 3228.
    EXPECT_LE(curve.points.size(), 4u * 800 + 8 + c.marks.size() * 2) << curve.label;  // a column shows four at most
    // Every seventh point is checked against a fresh library value folded by the curve's wrap.
    // Sampled times must also strictly increase.
    for (size_t i = 0; i < curve.points.size(); i += 7) {
      const ChartPoint& p = curve.points[i];
      EXPECT_NEAR(p.value, Folded(LibraryValue(curve.what, p.jd), curve.wrap), 1e-6) << curve.label << " at " << p.jd;
      if (i > 0) {
        EXPECT_GT(p.jd, curve.points[i - 1].jd);
      }
    }
  }
  // The events in the order the chart's mark indices refer to.
  const std::vector<EventRef> events = ExploredEvents(q);
  ASSERT_FALSE(c.marks.empty());
  for (const ChartMark& m : c.marks) {
    // Exact equality on doubles: a mark uses its event's own time, not a nearby sampled one.
    EXPECT_EQ(m.jd, EventAt(q, events[static_cast<size_t>(m.event)]).jd);
    for (const MarkPoint& p : m.points) {
      ASSERT_GE(p.curve, 0);
      const ChartCurve& curve = c.curves[static_cast<size_t>(p.curve)];
      const double library = Folded(LibraryValue(curve.what, m.jd), curve.wrap);
      // On a wrapped curve the difference is taken modulo the wrap. A mark at 359.9999 against a
      // library value folded to 0.0001 counts as 0.0002 off, not as almost 360 off.
      const double off = curve.wrap > 0 ? std::remainder(p.value - library, curve.wrap) : p.value - library;
      EXPECT_NEAR(off, 0.0, 1e-6) << curve.label << " at " << m.jd;
    }
  }
}

// The range covers the six rows of kCurveCases and must grow with them.
INSTANTIATE_TEST_SUITE_P(Commands, CurvesThroughLibraryValues, ::testing::Range(0, 6));

TEST(ChartModel, EveryEventOfTheRunsTheKindShowsHasItsMark) {
  const Result q = Ran("buttons-1-and-4", "01/01/2005", "03/31/2005", {0, 2, 3}, {4, 5});
  size_t longitude = 0, declination = 0;
  // Runs in aspects mode count as longitude events and all other runs as declination events.
  for (const EventPass& pass : q.runs) (pass.calcMode == CalcMode::kAspects ? longitude : declination) += pass.events.size();
  ASSERT_GT(longitude, 0u);
  ASSERT_GT(declination, 0u);
  // The timeline marks every longitude event, the declinations chart marks every declination
  // event, and the graphic ephemeris marks both.
  EXPECT_EQ(Sampled(q, ChartKind::kAspectTimeline).marks.size(), longitude);
  EXPECT_EQ(Sampled(q, ChartKind::kDeclinations).marks.size(), declination);
  EXPECT_EQ(Sampled(q, ChartKind::kGraphicEphemeris).marks.size(), longitude + declination);
  const std::vector<ChartKind> kinds = ChartKindsFor(q);
  ASSERT_EQ(kinds.size(), 3u);
  EXPECT_EQ(kinds[0], ChartKind::kDeclinations);  // the last run's
  // The graphic ephemeris is offered last.
  EXPECT_EQ(kinds[2], ChartKind::kGraphicEphemeris);
}

TEST(CurveSampler, EveryCrestAndTroughOfTheMoonIsAPointOfItsCurve) {
  // Ten years on 500 columns: a week a column, yet each extreme the search
  // found is drawn (without the events' own positions to help).
  const Result q = Ran("max-declination", "01/01/2000", "12/31/2009", {1});
  ASSERT_TRUE(q.ephemeris);
  ASSERT_FALSE(q.runs.empty());
  Ephemeris e(*q.ephemeris);
  const CurveKey moon{1, false, Coordinate::kDeclination, false, 0};
  // No known positions and a null final argument: the sampler has only its own library calls to
  // work from.
  const std::vector<ChartPoint> points = SampleCurve(e, moon, 0, {q.startJd, q.endJd, 500, 0.15}, {}, nullptr);
  // At most four points a column plus 8 over the 500 columns.
  EXPECT_LT(points.size(), 4u * 500 + 8);
  size_t checked = 0;
  // For each extreme the search found, this takes the highest point within a day on the side of
  // its sign. That point must reach the event's own declination within 0.02 degrees.
  for (const Event& ev : q.runs.back().events) {
    double best = 0;
    for (const ChartPoint& p : points)
      if (std::fabs(p.jd - ev.jd) < 1.0) best = std::max(best, ev.decl1 > 0 ? p.value : -p.value);
    EXPECT_NEAR(best, std::fabs(ev.decl1), 0.02) << ev.jd;
    ++checked;
  }
  // Ten years hold more than 250 of the Moon's extremes, so this is no spot check.
  EXPECT_GT(checked, 250u);
}

TEST(CurveSampler, PositionsTheEventsCarryCostNoLibraryCall) {
  Quenfar q = StartedProgram();
  const EphemerisSettings settings = ReadEphemerisSettings(q);
  const CurveKey venus{3, false, Coordinate::kLongitude, false, 0};
  const SamplingGrid grid{2453371.5, 2453736.5, 600, 0.5};
  std::vector<std::pair<double, double>> known;
  // Library values at times 0.3 days past the start and then every 9.7 days, so they do not fall
  // on the sampling times.
  for (double jd = grid.fromJd + 0.3; jd < grid.toJd; jd += 9.7) known.push_back({jd, LibraryValue(venus, jd)});

  Ephemeris plain(settings);
  // The library's position-call counter, read before and after each sampling to count the calls it
  // made.
  const uint64_t before = swe::PositionCallCount();
  const std::vector<ChartPoint> without = SampleCurve(plain, venus, 360, grid, {}, nullptr);
  const uint64_t callsWithout = swe::PositionCallCount() - before;
  Ephemeris again(settings);
  const uint64_t middle = swe::PositionCallCount();
  const std::vector<ChartPoint> with = SampleCurve(again, venus, 360, grid, known, nullptr);
  // Passing the known positions must cost exactly as many library calls as sampling without them.
  EXPECT_EQ(swe::PositionCallCount() - middle, callsWithout);
  // About two points a column, never one call per pixel row or more.
  EXPECT_GT(callsWithout, 600u);
  EXPECT_LT(callsWithout, 4u * 600);
  // Each known pair must appear in the output with exactly its time and value.
  for (const auto& [jd, value] : known)
    EXPECT_TRUE(std::any_of(with.begin(), with.end(), [&](const ChartPoint& p) { return p.jd == jd && p.value == value; }));
}

TEST(CurveSampler, AWrappingCurveCountsItsTurns) {
  Quenfar q = StartedProgram();
  Ephemeris e(ReadEphemerisSettings(q));
  const CurveKey moon{1, false, Coordinate::kLongitude, false, 0};
  // Folded at 30 degrees over 30 days, so the curve wraps many times.
  const std::vector<ChartPoint> points = SampleCurve(e, moon, 30, {2453371.5, 2453401.5, 300, 0.1}, {}, nullptr);
  ASSERT_GT(points.size(), 100u);
  // value + turn * 30 runs on with the Moon's motion, about 13 degrees a day.
  const ChartPoint& a = points.front();
  const ChartPoint& b = points.back();
  // value + 30 · turn unfolds the curve. Adding 30 to the value for each turn gives a continuous
  // longitude.
  const double travelled = (b.value + 30.0 * b.turn) - (a.value + 30.0 * a.turn);
  // The raw library difference lacks the whole lap the Moon makes in 30 days, so 360 is added. The
  // modulo-360 comparison tolerates a lap more or less.
  const double expected = LibraryValue(moon, b.jd) - LibraryValue(moon, a.jd) + 360.0;  // a lap in a month
  EXPECT_NEAR(std::remainder(travelled - expected, 360.0), 0.0, 1e-6);
  EXPECT_GT(travelled, 300.0);
  for (size_t i = 1; i < points.size(); ++i) {
    const double step = (points[i].value + 30.0 * points[i].turn) - (points[i - 1].value + 30.0 * points[i - 1].turn);
    // Each step must be forward, and under 16 degrees per day of the step's length.
    EXPECT_GT(step, 0.0);
    EXPECT_LT(step, 16.0 * (points[i].jd - points[i - 1].jd) + 1e-9);
  }
}

TEST(ChartModel, RetrogradeStretchesRunFromStationToStation) {
  const Result q = Ran("direction-change", "01/01/2005", "12/31/2006", {2, 4, 5});
  const Chart c = Sampled(q, ChartKind::kStations);
  ASSERT_FALSE(c.bands.empty());
  // Station marks keyed by their exact time, so a band's ends can be looked up in the map.
  std::map<double, const ChartMark*> stations;
  for (const ChartMark& m : c.marks) stations[m.jd] = &m;
  for (const ChartBand& band : c.bands) {
    const CurveKey& what = c.curves[static_cast<size_t>(band.curve)].what;
    // The middle of each band must have negative speed, so the band is retrograde.
    EXPECT_LT(LibraryPositionAt((band.fromJd + band.toJd) / 2, what.body).speed, 0) << c.curves[band.curve].label;
    // A band that starts after the chart's start begins at a station mark with station 1. A band
    // cut off by the range's start has no station there to check.
    if (band.fromJd > c.startJd) {
      EXPECT_EQ(stations.at(band.fromJd)->station, 1);
    }
    // Likewise, a band that ends before the chart's end stops at a station with station -1.
    if (band.toJd < c.endJd) {
      EXPECT_EQ(stations.at(band.toJd)->station, -1);
    }
  }
}

TEST(ChartModel, OrbBarsRunFromEnteringToLeavingWithTheExactMomentMarked) {
  const Result q = Ran("influence", "01/01/2005", "03/31/2005", {0, 4}, {5, 6});
  const Chart c = Sampled(q, ChartKind::kInfluence);
  ASSERT_FALSE(c.bars.empty());
  // Bars and marks come one to one, in the same order.
  EXPECT_EQ(c.bars.size(), c.marks.size());
  const std::vector<EventRef> events = ExploredEvents(q);
  for (size_t i = 0; i < c.bars.size(); ++i) {
    const Event& e = EventAt(q, events[static_cast<size_t>(c.bars[i].event)]);
    // An influence start of 0 means none was found, and the bar's start is then not checked.
    if (e.influenceStart != 0) {
      EXPECT_EQ(c.bars[i].fromJd, e.influenceStart);
    }
    if (e.influenceEnd != 0) {
      EXPECT_EQ(c.bars[i].toJd, e.influenceEnd);
    }
    EXPECT_EQ(c.marks[i].event, c.bars[i].event);
    // Each mark sits in its bar's row: its value is the row's value.
    EXPECT_EQ(c.marks[i].points[0].value, c.rows[static_cast<size_t>(c.bars[i].row)].value);
    // Each bar spans the exact moment of its event.
    EXPECT_LE(c.bars[i].fromJd, e.jd);
    EXPECT_GE(c.bars[i].toJd, e.jd);
  }
}

TEST(ChartModel, GreatestDeclinationOfTheSunIsTheTrueObliquity) {
  const Result q = Ran("declination-zero-cross", "01/01/2005", "12/31/2005", {0});
  const Chart c = Sampled(q, ChartKind::kDeclinations);
  int sides = 0;
  for (const ReferenceLine& line : c.lines) {
    // Lines with obliquity 0 are other reference lines.
    if (line.obliquity == 0) continue;
    ++sides;
    // Each point of a side line is its factor times the true obliquity at that moment, so the line
    // follows the obliquity's slow change.
    for (const ChartPoint& p : line.points) EXPECT_DOUBLE_EQ(p.value, line.obliquity * swe::TrueObliquity(p.jd));
  }
  // Two sides are expected, one above and one below zero.
  EXPECT_EQ(sides, 2);
  // The Sun's solstices touch it.
  double most = 0;
  for (const ChartPoint& p : c.curves[0].points) most = std::max(most, p.value);
  // 2453542.5 is 171 days after 2005-01-01 00:00 UT (2453371.5), the June solstice, when the Sun's
  // declination peaks.
  EXPECT_NEAR(most, swe::TrueObliquity(2453542.5), 0.001);
}

TEST(ChartModel, NoResultsNoGraph) {
  const Result none;  // no command ran
  // A result from no command gives a non-empty empty-message for any kind.
  EXPECT_FALSE(PlanChart(none, ChartKind::kDeclinations).empty.empty());
  EXPECT_FALSE(PlanChart(none, ChartKind::kGraphicEphemeris).empty.empty());
  // With no results, only the graphic ephemeris is offered.
  EXPECT_EQ(ChartKindsFor(none), std::vector<ChartKind>{ChartKind::kGraphicEphemeris});
  const Result declinations = Ran("max-declination", "01/01/2005", "01/31/2005", {0});
  // Runs without the request they were found on are no results to draw.
  Result runsAlone = declinations;
  // Without its request, the same runs are treated as no results.
  runsAlone.request.reset();
  EXPECT_FALSE(PlanChart(runsAlone, ChartKind::kDeclinations).empty.empty());
  // A declination run draws a declinations chart and a graphic ephemeris folded at 45, but no
  // aspect timeline.
  EXPECT_TRUE(PlanChart(declinations, ChartKind::kDeclinations).empty.empty());
  EXPECT_FALSE(PlanChart(declinations, ChartKind::kAspectTimeline).empty.empty());
  EXPECT_TRUE(PlanChart(declinations, ChartKind::kGraphicEphemeris, 45).empty.empty());
  // Modulo 7 is not kept, and the plan falls back to 360.
  EXPECT_EQ(PlanChart(declinations, ChartKind::kGraphicEphemeris, 7).modulo, 360);
}

TEST(ChartAxes, MonthTicksStandAtLocalMidnightOfTheFirst) {
  // Fixed hours, and zones whose clocks change in the year: each tick at
  // 00:00 of the clock in force on its day.
  for (const TimeZone& tz : {TimeZone(0.0), TimeZone(8.0), TimeZone(-5.5), *TimeZone::Named("Europe/Berlin"),
                             *TimeZone::Named("Australia/Sydney")}) {
    // The year 2005 in each zone, with 14 passed to TimeTicks.
    const std::vector<ChartTick> ticks = TimeTicks(2453371.5, 2453736.5, tz, 14);
    ASSERT_GE(ticks.size(), 11u);
    for (const ChartTick& t : ticks) {
      // Each tick must fall at 00:00:00 on the first of a month by the local clock in force that
      // day, across the summer-time changes of the named zones.
      const LocalTime local = EventLocalTime(t.at, tz);
      EXPECT_EQ(local.when.date.day, 1) << t.label;
      EXPECT_EQ(local.when.hour * 3600 + local.when.minute * 60 + local.when.second, 0) << t.label;
      char expected[16];
      // Each label is year and month, zero-padded, as the local date reads.
      std::snprintf(expected, sizeof expected, "%04d-%02d", local.when.date.year, local.when.date.month);
      EXPECT_EQ(t.label, expected);
    }
  }
  // A century's range yields twelve ticks or fewer.
  EXPECT_LE(TimeTicks(2415020.5, 2451545.0, 0, 12).size(), 12u);  // a century: years apart
  // A range whose start lies after its end yields no ticks.
  EXPECT_TRUE(TimeTicks(2, 1, 0, 10).empty());
}

// A graph of transits to the zodiac degree draws the degree that was
// searched, whatever degree the request names besides.
TEST(ChartModel, TheDegreeLineIsTheDegreeSearched) {
  Quenfar form = Form("01/01/2005", "03/31/2005", {0});
  // The shipped form's degree text.
  ASSERT_EQ(form.txtZodiacDegree, "179.331227");
  Result q = Ran(form, "zodiac-degree");
  ASSERT_TRUE(q.request);
  ASSERT_EQ(q.request->zodiacDegreeText, "179.331227");
  // The request and the style are rewritten to name 10. The label "degree 179.331227" can then
  // only come from what the run actually searched.
  Request other = *q.request;
  other.zodiacDegreeText = "10";
  other.zodiacDegree = 10;
  q.request = std::make_shared<const Request>(other);
  q.style.zodiacDegree = 10;
  const Chart c = PlanChart(q, ChartKind::kLongitudes);
  std::set<std::string> labels;
  for (const ReferenceLine& line : c.lines) labels.insert(line.label);
  EXPECT_EQ(labels.count("degree 179.331227"), 1u);
  EXPECT_EQ(labels.count("degree 10"), 0u);
}

// Before 15 October 1582 the axis is in the Julian calendar, as the listings
// are: the months of the year 1000 begin where the library's Julian calendar
// puts them, and October 1582 goes from the 4th to the 15th.
TEST(ChartAxes, TicksInTheProgramsCalendar) {
  // The year 1000 is built with the library's Julian calendar flag.
  const double from = swe_julday(1000, 1, 1, 0.0, SE_JUL_CAL), to = swe_julday(1000, 12, 31, 0.0, SE_JUL_CAL);
  const std::vector<ChartTick> months = TimeTicks(from, to, 0.0, 14);
  ASSERT_EQ(months.size(), 12u);
  for (int m = 1; m <= 12; ++m) {
    char label[32];
    std::snprintf(label, sizeof label, "1000-%02d", m);
    EXPECT_EQ(months[static_cast<size_t>(m - 1)].label, label);
    // Each month tick falls exactly where swe_julday puts the first of that Julian month.
    EXPECT_DOUBLE_EQ(months[static_cast<size_t>(m - 1)].at, swe_julday(1000, m, 1, 0.0, SE_JUL_CAL)) << label;
  }
  const std::vector<ChartTick> days =
      TimeTicks(swe_julday(1582, 10, 3, 0.0, SE_JUL_CAL), swe_julday(1582, 10, 16, 0.0, SE_GREG_CAL), 0.0, 5);
  std::vector<std::string> labels;
  for (const ChartTick& t : days) labels.push_back(t.label);
  // The ticks pass from 4 October straight to 15 October 1582. The Julian dates give way to
  // Gregorian ones there, as the calendar flags above build them.
  EXPECT_EQ(labels, (std::vector<std::string>{"1582-10-03", "1582-10-04", "1582-10-15", "1582-10-16"}));
}

TEST(ChartAxes, AMarkIsFoundUnderItsPixel) {
  const Result q = Ran("max-declination", "01/01/2005", "03/31/2005", {0, 1});
  const Chart c = Sampled(q, ChartKind::kDeclinations);
  // Time maps onto pixels 50..850. Value maps from 450 down to 50, so larger values stand higher.
  const AxisMap time{c.startJd, c.endJd, 50, 850};
  const AxisMap value{c.minValue, c.maxValue, 450, 50};
  ASSERT_FALSE(c.marks.empty());
  for (size_t i = 0; i < c.marks.size(); ++i) {
    const ChartMark& m = c.marks[i];
    const double x = time.ToPixel(m.jd), y = value.ToPixel(m.points[0].value);
    // A point one pixel right and one up, searched with radius 4, must find mark i.
    EXPECT_EQ(MarkAt(c, time, value, x + 1, y - 1, 4), static_cast<int>(i));
    // The time axis converts back from pixel to time without loss.
    EXPECT_NEAR(time.FromPixel(x), m.jd, 1e-6);
  }
  // The corner pixel finds no mark, and -1 is returned.
  EXPECT_EQ(MarkAt(c, time, value, 0, 0, 4), -1);
}

// ---------------------------------------------------------------- the table

// 2005-01-09T11:16:40Z or ...T03:16:40-08:00 (or without an offset: local
// in the time zone given) as a Julian day (UT).
double ParseIso(const std::string& text, double timeZone) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  // The first 19 characters must parse as date and time.
  EXPECT_EQ(std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%d", &y, &mo, &d, &h, &mi, &s), 6) << text;
  double jd = GetJulianDay(static_cast<int16_t>(mo), static_cast<int16_t>(d), static_cast<int16_t>(y)) +
              (h + mi / 60.0 + s / 3600.0) / 24.0;
  // Whatever follows "yyyy-mm-ddThh:mm:ss": "Z", an offset, or nothing.
  const std::string rest = text.substr(19);
  if (rest == "Z") return jd;
  // With no offset, the text is local time, and adding the zone's hours gives UT. The zone text
  // "8" stands eight hours behind UT.
  if (rest.empty()) return jd + timeZone / 24.0;
  int oh = 0, om = 0;
  EXPECT_EQ(std::sscanf(rest.c_str() + 1, "%d:%d", &oh, &om), 2) << text;
  // "-08:00" gives an offset of -8. "2004-12-31T22:00:00-08:00" then yields 22:00 + 8 h, which is
  // 06:00 UT on 1 January.
  const double offset = (oh + om / 60.0) * (rest[0] == '-' ? -1 : 1);
  return jd - offset / 24.0;
}

// "yyyy-mm-dd hh:mm:ss" in a time zone, as a Julian day (UT).
double ParseShown(const std::string& text, double timeZone) {
  std::string iso = text;
  // Turns the shown text's space into 'T', so ParseIso reads it as local time with zone 0. The
  // real zone is then added here.
  if (iso.size() == 19) iso[10] = 'T';
  return ParseIso(iso, 0) + timeZone / 24.0;
}

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> cells;
  std::stringstream ss(line);
  std::string cell;
  while (std::getline(ss, cell, '\t')) cells.push_back(cell);
  // getline drops an empty last cell, so it is put back: "a\tb\t" gives {"a", "b", ""}.
  if (!line.empty() && line.back() == '\t') cells.push_back("");
  return cells;
}

// RFC 4180 records of a CSV text.
std::vector<std::vector<std::string>> ParseCsv(const std::string& text) {
  // Starts with one record holding one empty field, which the first character fills.
  std::vector<std::vector<std::string>> rows(1, std::vector<std::string>(1));
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      // Inside quotes, a doubled quote stands for one quote character.
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') rows.back().back() += text[++i];
      else if (c == '"') quoted = false;
      else rows.back().back() += c;
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      rows.back().emplace_back();
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      ++i;
      rows.emplace_back(1);
    } else {
      rows.back().back() += c;
    }
  }
  // The final CRLF leaves an empty record, which is dropped.
  if (rows.back().size() == 1 && rows.back()[0].empty()) rows.pop_back();
  return rows;
}

TEST(ExploredEvents, EveryRunsEventsByTime) {
  Quenfar form = Form("01/01/2005", "06/30/2005", {0, 2}, {3, 4});
  // Also searching transits to natal gives the second run.
  form.chkDoTransitTONatalToo = 1;
  const Result q = Ran(form, "declination-aspects");
  ASSERT_EQ(q.runs.size(), 2u);
  const std::vector<EventRef> rows = ExploredEvents(q);
  EXPECT_EQ(rows.size(), q.runs[0].events.size() + q.runs[1].events.size());
  // Events of both runs are merged in time order.
  for (size_t i = 1; i < rows.size(); ++i) EXPECT_LE(EventAt(q, rows[i - 1]).jd, EventAt(q, rows[i]).jd);
  bool natal = false;
  for (const EventRef& r : rows)
    if (ExploreCellText(q, r, kColRun) == "transit to natal") natal = ExploreCellText(q, r, kColBody2).find(", natal") != std::string::npos;
  EXPECT_TRUE(natal);
}

TEST(ExploredEvents, TabSeparatedTextParsesBackIntoTheEvents) {
  const Result q = Ran("aspectarian", "01/01/2005", "03/31/2005", {0, 3}, {4, 5}, "-5.5");
  const std::vector<EventRef> rows = ExploredEvents(q);
  ASSERT_GT(rows.size(), 5u);
  const std::vector<std::string> lines = CrLfLines(ExploreTsv(q, rows));
  // One heading line plus one line per event, split at CRLF.
  ASSERT_EQ(lines.size(), rows.size() + 1);
  const std::vector<std::string> headings = SplitTabs(lines[0]);
  ASSERT_EQ(headings.size(), static_cast<size_t>(kExploreColumnCount));
  for (int c = 0; c < kExploreColumnCount; ++c) EXPECT_EQ(headings[static_cast<size_t>(c)], ExploreHeading(c));
  for (size_t i = 0; i < rows.size(); ++i) {
    const std::vector<std::string> cells = SplitTabs(lines[i + 1]);
    ASSERT_EQ(cells.size(), static_cast<size_t>(kExploreColumnCount)) << lines[i + 1];
    const Event& e = EventAt(q, rows[i]);
    EXPECT_NEAR(ParseShown(cells[kColUtc], 0), e.jd, kSecond);
    // Zone -5.5 is local time 5 h 30 min ahead of UT, so adding -5.5/24 returns to UT.
    EXPECT_NEAR(ParseShown(cells[kColLocalTime], -5.5), e.jd, kSecond);
    EXPECT_EQ(cells[kColBody1], BodyName(q, e.p1, 1));
    EXPECT_EQ(cells[kColBody2], BodyName(q, e.p2, 2));
    // The position is written to four decimals, hence the 1e-4 tolerance.
    EXPECT_NEAR(std::stod(cells[kColPosition1]), e.lon1, 1e-4);
  }
}

TEST(ExploredEvents, CsvParsesBackIntoTheEvents) {
  Quenfar form = Form("01/01/2005", "03/31/2005", {0, 2}, {5, 6});
  // The comma and the quotes force the field to be quoted, with its quotes doubled.
  form.chkP1PlanetsCaption[0] = "Sun, \"the\" star";  // a caption a CSV field must quote
  const Result q = Ran(form, "influence");
  const std::vector<EventRef> rows = ExploredEvents(q);
  ASSERT_GT(rows.size(), 3u);
  const std::string csv = ExploreCsv(q, rows);
  const std::vector<std::vector<std::string>> records = ParseCsv(csv);
  ASSERT_EQ(records.size(), rows.size() + 1);
  EXPECT_EQ(records[0][0], "Local time");
  bool quoted = false;
  for (size_t i = 0; i < rows.size(); ++i) {
    const std::vector<std::string>& r = records[i + 1];
    ASSERT_EQ(r.size(), static_cast<size_t>(kExploreColumnCount));
    const Event& e = EventAt(q, rows[i]);
    // The UTC column ends in 'Z', so ParseIso returns it unchanged.
    EXPECT_EQ(r[kColUtc].back(), 'Z');
    EXPECT_NEAR(ParseIso(r[kColUtc], 8), e.jd, kSecond);
    // The zone text "8" is written as the offset -08:00.
    EXPECT_NE(r[kColLocalTime].find("-08:00"), std::string::npos);
    EXPECT_NEAR(ParseIso(r[kColLocalTime], 8), e.jd, kSecond);
    EXPECT_NEAR(std::stod(r[kColJulianDay]), e.jd, 1e-8);  // 15 digits
    EXPECT_EQ(r[kColBody1], BodyName(q, e.p1, 1));
    EXPECT_EQ(r[kColBody2], BodyName(q, e.p2, 2));
    if (e.influenceStart != 0) {
      EXPECT_NEAR(ParseIso(r[kColInfluenceStart], 8), e.influenceStart, kSecond);
    }
    // The Sun is body 0, so any Sun event means a row whose first body needed quoting.
    quoted = quoted || e.p1 == 0;
  }
  EXPECT_TRUE(quoted);
  // The escaped form: the field wrapped in quotes, with each inner quote doubled.
  EXPECT_NE(csv.find("\"Sun, \"\"the\"\" star\""), std::string::npos);
}

TEST(ExploredEvents, IsoOffsetsWhereTheTimeZoneHasOne) {
  const double jd = 2453371.5 + 0.25;  // 2005-01-01 06:00 UT
  struct Case {
    double tz;
    const char* text;
  };
  for (const Case& c : {Case{0, "2005-01-01T06:00:00+00:00"}, Case{8, "2004-12-31T22:00:00-08:00"},
                        Case{-5.5, "2005-01-01T11:30:00+05:30"}, Case{-0.75, "2005-01-01T06:45:00+00:45"},
                        Case{5.5, "2005-01-01T00:30:00-05:30"}, Case{5.555, "2005-01-01T00:26:42"}}) {
    EXPECT_EQ(IsoLocalText(jd, c.tz), c.text) << c.tz;
  }
  // For a zone of 30 hours, only the absence of '+' is checked.
  EXPECT_EQ(IsoLocalText(jd, 30).find('+'), std::string::npos);
  EXPECT_EQ(IsoUtcText(jd), "2005-01-01T06:00:00Z");
  // A day number before year 1 gives empty text.
  EXPECT_EQ(IsoUtcText(-1e7), "");  // before year 1
}


// The searches of the "More searches" menu in the Explore table, its CSV,
// the legend and their graphs: every event named from the fields the JSON
// export writes (never an aspect slot's bare caption for an event without
// one), the spans of the periods in the start and end columns, and a graph
// of each search's own kind whose marks sit at the library's values.
struct MoreCase {
  const char* command;
  const char* start;
  const char* end;
  std::initializer_list<int> p1, p2;
  ChartKind kind;
  // The text expected in the Run column.
  const char* run;
  // True for searches whose events are periods with a start and an end.
  bool lasts;
};

const MoreCase kMoreCases[] = {
    {"lunations", "01/01/2005", "06/30/2005", {}, {}, ChartKind::kLunations, "lunations", false},
    {"eclipses", "01/01/2005", "12/31/2006", {}, {}, ChartKind::kEclipses, "eclipses", false},
    {"void-of-course", "01/01/2005", "02/28/2005", {}, {0, 3, 4, 5, 6}, ChartKind::kVoidOfCourse, "void of course", true},
    {"out-of-bounds", "01/01/2005", "06/30/2006", {1, 4}, {}, ChartKind::kOutOfBounds, "out of bounds", true},
    {"midpoints", "01/01/2005", "06/30/2005", {0, 4}, {}, ChartKind::kMidpoints, "midpoints", false},
};

// Sign names in 30-degree steps from 0 Aries. Index = longitude / 30, cut to a whole number.
constexpr const char* kSignName[12] = {"Aries", "Taurus",  "Gemini",      "Cancer",    "Leo",      "Virgo",
                                       "Libra", "Scorpio", "Sagittarius", "Capricorn", "Aquarius", "Pisces"};

class MoreSearchesExplored : public ::testing::TestWithParam<int> {};

TEST_P(MoreSearchesExplored, NamedAsTheExportsNameThemAndDrawnInTheirOwnGraph) {
  const MoreCase& k = kMoreCases[GetParam()];
  Quenfar q = StartedProgram();
  q.txtStartdate = k.start;
  q.txtEndDate = k.end;
  q.txtTZ = "8";
  TickOnly(q.chkP1Planets, k.p1);
  TickOnly(q.chkP2Planets, k.p2);
  q.chkAspects.fill(0);
  for (int slot : {0, 7, 14}) q.chkAspects[static_cast<size_t>(slot)] = 1;  // 000, 090, 180
  // The pairs the midpoints search reads. The other searches ignore them.
  q.midpointPairs = "Jupiter/Saturn, Sun/Moon";
  const Result o = RunCommand(q, *FindCommand(k.command));
  ASSERT_TRUE(o.ok) << o.error;
  const std::vector<EventRef> rows = ExploredEvents(o);
  ASSERT_GE(rows.size(), 2u) << k.command;

  // The JSON export's objects, in the same order (one run, by time).
  std::vector<nlohmann::json> exported;
  // One JSON object per line, in the same order as the Explore rows.
  std::istringstream lines(EventsAsJsonLines(o.runs, o.style.captions(), o.style.zone));
  for (std::string line; std::getline(lines, line);) exported.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(exported.size(), rows.size());
  const std::vector<std::vector<std::string>> csv = ParseCsv(ExploreCsv(o, rows));
  ASSERT_EQ(csv.size(), rows.size() + 1);
  std::set<std::string> names;
  for (size_t i = 0; i < rows.size(); ++i) {
    const Event& e = EventAt(o, rows[i]);
    const nlohmann::json& j = exported[i];
    const std::string body1 = ExploreCellText(o, rows[i], kColBody1);
    const std::string event = ExploreCellText(o, rows[i], kColEvent);
    const std::string body2 = ExploreCellText(o, rows[i], kColBody2);
    // Names gathered for the legend check below.
    names.insert(EventName(o, PassOf(o, rows[i]), e));
    EXPECT_EQ(body1, j["bodies"][0].get<std::string>());
    // The export's label, when present, names the event. Otherwise its aspect does.
    if (j.contains("label")) {
      EXPECT_EQ(event, j["label"].get<std::string>());
    } else {
      EXPECT_EQ(event, j["aspect"].get<std::string>());
    }
    // Body 2 is the pair's text when the export has a pair. A void of course period names its last
    // aspect or says none. Other events take the second body, or leave the cell empty.
    if (j.contains("pair")) {
      EXPECT_EQ(body2, j["pair"].get<std::string>());  // "Jupiter/Saturn", not the pair's first body
    } else if (e.kind == EventKind::kVoidOfCourse) {
      if (j.contains("aspect")) {
        EXPECT_EQ(body2, "last " + j["aspect"].get<std::string>() + " " + j["bodies"][1].get<std::string>());
      } else {
        EXPECT_EQ(body2.rfind("no aspect in ", 0), 0u) << body2;
      }
    } else if (j["bodies"].size() > 1) {
      EXPECT_EQ(body2, j["bodies"][1].get<std::string>());
    } else {
      EXPECT_TRUE(body2.empty()) << body2;
    }
    if (e.kind != EventKind::kMidpoint) {
      // Only a midpoint event may show a bare three-digit caption such as "090".
      EXPECT_FALSE(event.size() == 3 && std::isdigit(static_cast<unsigned char>(event[0]))) << event;
    }
    EXPECT_EQ(ExploreCellText(o, rows[i], kColRun), k.run);
    const std::vector<std::string>& record = csv[i + 1];
    EXPECT_EQ(record[kColBody1], body1);
    EXPECT_EQ(record[kColEvent], event);
    EXPECT_EQ(record[kColBody2], body2);
    // For periods, the CSV start and end columns must match the export's start_jd and end_jd. The
    // shown end must match the event's.
    if (k.lasts) {  // the period's span, as the export's start and end
      ASSERT_TRUE(j["end_jd"].is_number()) << j.dump();
      EXPECT_NEAR(ParseIso(record[kColInfluenceStart], 8), j["start_jd"].get<double>(), kSecond);
      EXPECT_NEAR(ParseIso(record[kColInfluenceEnd], 8), j["end_jd"].get<double>(), kSecond);
      EXPECT_NEAR(ParseShown(ExploreCellText(o, rows[i], kColInfluenceEnd), 8), e.influenceEnd, kSecond);
    } else {
      // Events that are no periods leave the end column empty.
      EXPECT_TRUE(record[kColInfluenceEnd].empty());
    }
  }

  // The search's own graph, first of the kinds offered.
  ASSERT_EQ(ChartKindsFor(o).front(), k.kind);
  const Chart c = Sampled(o, k.kind);
  ASSERT_TRUE(c.empty.empty()) << c.empty;
  // One mark per table row.
  EXPECT_EQ(c.marks.size(), rows.size());
  // Every legend entry that is not a line must begin with one of the events' names.
  for (const LegendEntry& entry : c.legend) {
    if (entry.line) continue;
    const bool named = std::any_of(names.begin(), names.end(),
                                   [&](const std::string& n) { return entry.label.rfind(n, 0) == 0; });
    EXPECT_TRUE(named) << entry.label;
  }
  for (const ChartMark& m : c.marks) {
    const Event& e = EventAt(o, rows[static_cast<size_t>(m.event)]);
    ASSERT_FALSE(m.points.empty());
    for (const MarkPoint& p : m.points) {
      ASSERT_TRUE(std::isfinite(p.value));
      // A point tied to no curve. For eclipses, its value is the magnitude.
      if (p.curve < 0) {
        if (k.kind == ChartKind::kEclipses) {
          EXPECT_EQ(p.value, e.magnitude);
        }
        continue;
      }
      const ChartCurve& curve = c.curves[static_cast<size_t>(p.curve)];
      const auto lon = [&](int body) { return LibraryPositionAt(m.jd, body, testing::Frame{curve.what.helio, false}).longitude; };
      double library = 0;
      switch (curve.what.of) {
        case CurveOf::kBody: library = LibraryValue(curve.what, m.jd); break;
        // A raw difference of longitudes, compared below modulo the curve's wrap.
        case CurveOf::kElongation: library = lon(curve.what.body) - lon(curve.what.other); break;
        case CurveOf::kMidpoint: library = NearerMidpoint(lon(curve.what.body), lon(curve.what.other)); break;
      }
      const double off = curve.wrap > 0 ? std::remainder(p.value - library, curve.wrap) : p.value - library;
      EXPECT_NEAR(off, 0.0, 1e-4) << curve.label << " at " << m.jd;
    }
  }
  for (const ChartCurve& curve : c.curves) {
    ASSERT_GT(curve.points.size(), 50u) << curve.label;
    for (size_t i = 0; i < curve.points.size(); i += 11) {
      const ChartPoint& p = curve.points[i];
      const auto lon = [&](int body) { return LibraryPositionAt(p.jd, body, testing::Frame{curve.what.helio, false}).longitude; };
      double library = 0;
      switch (curve.what.of) {
        case CurveOf::kBody: library = LibraryValue(curve.what, p.jd); break;
        case CurveOf::kElongation: library = lon(curve.what.body) - lon(curve.what.other); break;
        case CurveOf::kMidpoint: library = NearerMidpoint(lon(curve.what.body), lon(curve.what.other)); break;
      }
      // A midpoint's curve follows one of the pair's two midpoints on.
      if (curve.what.of == CurveOf::kMidpoint) library = p.value - std::remainder(p.value - library, 180.0);
      EXPECT_NEAR(p.value, Folded(library, curve.wrap), 1e-6) << curve.label << " at " << p.jd;
    }
  }
  if (k.kind == ChartKind::kVoidOfCourse) {  // a bar over each period, in the row of the Moon's sign
    ASSERT_EQ(c.bars.size(), rows.size());
    for (const ChartBar& bar : c.bars) {
      const Event& e = EventAt(o, rows[static_cast<size_t>(bar.event)]);
      EXPECT_EQ(bar.fromJd, e.influenceStart);
      EXPECT_EQ(bar.toJd, e.influenceEnd);
      // The Moon's longitude at the period's middle, divided by 30, picks the sign and so the row
      // label.
      const int moonSign = static_cast<int>(LibraryPositionAt((e.influenceStart + e.influenceEnd) / 2, 1).longitude / 30.0);
      EXPECT_EQ(c.rows[static_cast<size_t>(bar.row)].label, std::string("Moon in ") + kSignName[moonSign]);
    }
  }
  if (k.kind == ChartKind::kOutOfBounds) {  // shaded beyond the Sun's greatest declination, either side
    // Two shading lines, one for each side.
    EXPECT_EQ(std::count_if(c.lines.begin(), c.lines.end(), [](const ReferenceLine& l) { return l.obliquity != 0; }), 2);
  }
}

// The range covers the five rows of kMoreCases.
INSTANTIATE_TEST_SUITE_P(Searches, MoreSearchesExplored, ::testing::Range(0, 5));

// Sun to Pluto in both sets: every pair of bodies with aspects has one row
// of the timeline, whichever set each body stands in, and each aspect's mark
// lies in the row of its pair.
TEST(ChartModel, ATimelineHasOneRowForEachPairOfBodies) {
  const std::initializer_list<int> planets = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  const Result q = Ran("aspectarian", "01/01/2005", "03/31/2005", planets, planets);
  const Chart c = PlanChart(q, ChartKind::kAspectTimeline);
  ASSERT_TRUE(c.empty.empty()) << c.empty;
  std::set<std::pair<int, int>> pairs;
  for (const EventPass& pass : q.runs)
    for (const Event& e : pass.events) pairs.insert({std::min<int>(e.p1, e.p2), std::max<int>(e.p1, e.p2)});
  ASSERT_GT(pairs.size(), 25u);
  // One row per pair, with no duplicate labels.
  ASSERT_EQ(c.rows.size(), pairs.size());
  std::set<std::string> labels;
  for (const ChartRow& row : c.rows) EXPECT_TRUE(labels.insert(row.label).second) << row.label;
  const auto caption = [&](int body) { return BodyName(q, static_cast<int16_t>(body), 1); };
  size_t marks = 0;
  for (const ChartMark& m : c.marks) {
    const Event& e = EventAt(q, c.events[static_cast<size_t>(m.event)]);
    const int low = std::min<int>(e.p1, e.p2), high = std::max<int>(e.p1, e.p2);
    ASSERT_EQ(m.points.size(), 1u);
    // A mark's row is found by the row whose value equals the mark's single point value.
    const auto row = std::find_if(c.rows.begin(), c.rows.end(), [&](const ChartRow& r) { return r.value == m.points[0].value; });
    ASSERT_NE(row, c.rows.end());
    // The label joins both set-1 captions, lower index first.
    EXPECT_EQ(row->label, caption(low) + " - " + caption(high));
    ++marks;
  }
  // Every explored event has its mark.
  EXPECT_EQ(marks, ExploredEvents(q).size());
}

// The legend shows each kind of mark as the marks are drawn: the return
// into bounds and the full Moon hollow, the others filled.
TEST(ChartModel, TheLegendDrawsEachKindOfMarkAsItsMarksAre) {
  struct Kind {
    const char* command;
    std::initializer_list<int> p1;
    ChartKind kind;
    const char* hollow;  // the legend entry drawn hollow
  } const kinds[] = {{"out-of-bounds", {1}, ChartKind::kOutOfBounds, "back in bounds"},
                     {"lunations", {}, ChartKind::kLunations, "Full Moon"}};
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.command);
    const Result q = Ran(k.command, "01/01/2005", "03/31/2005", k.p1);
    const Chart c = PlanChart(q, k.kind);
    bool hollow = false;
    for (const LegendEntry& entry : c.legend) {
      if (entry.line) continue;
      const bool named = entry.label.find(k.hollow) != std::string::npos;
      // Only the entry named by the hollow text is drawn unfilled.
      EXPECT_EQ(entry.filled, !named) << entry.label;
      hollow = hollow || named;
      // Each of its marks looks so.
      for (const ChartMark& m : c.marks) {
        const EventRef r = c.events[static_cast<size_t>(m.event)];
        // Marks are tied to legend entries by their event's name.
        if (EventName(q, PassOf(q, r), EventAt(q, r)) == entry.label) {
          EXPECT_EQ(m.filled, entry.filled) << entry.label;
          EXPECT_EQ(m.shape, entry.shape) << entry.label;
        }
      }
    }
    // The hollow entry must appear at all.
    EXPECT_TRUE(hollow);
  }
}

// A view of part of the range is titled with that part; the whole range
// with the run's dates; a note follows either.
TEST(ChartModel, AViewIsTitledWithTheRangeItShows) {
  const Result q = Ran("max-declination", "01/01/2005", "12/31/2005", {0, 1});
  Chart c = PlanChart(q, ChartKind::kDeclinations);
  EXPECT_EQ(ViewTitle(c, c.startJd, c.endJd), "Declinations, 01/01/2005 - 12/31/2005");
  // The expected title works out only when c.startJd is 00:00 UT on 1 January. Adding 31 days
  // gives 1 February 00:00 UT, and 8 more hours give 00:00 local.
  const double from = c.startJd + 31.0 + 8.0 / 24, to = c.startJd + 59.0 + 8.0 / 24;  // February, 00:00 local (UT - 8 h)
  // A part view shows full times, while the whole range shows dates only.
  EXPECT_EQ(ViewTitle(c, from, to), "Declinations, 02/01/2005 00:00:00 - 03/01/2005 00:00:00");
  c.note = "in full only Moon";
  // A note follows the range after a semicolon.
  EXPECT_EQ(ViewTitle(c, c.startJd, c.endJd), "Declinations, 01/01/2005 - 12/31/2005; in full only Moon");
}

// The midpoint of a pair is drawn on through the moments its pair stands
// opposite (where the nearer midpoint jumps by half a circle): every point
// is one of the pair's two midpoints, and neighbouring points lie close.
TEST(ChartModel, AMidpointIsDrawnWithoutJumps) {
  Quenfar form = Form("01/01/2005", "03/31/2005", {4});
  form.chkAspects.fill(0);
  // Only the first aspect slot is ticked.
  form.chkAspects[0] = 1;
  form.midpointPairs = "Sun/Moon";  // opposite at each full Moon
  const Result q = Ran(form, "midpoints");
  const Chart c = Sampled(q, ChartKind::kMidpoints);
  const auto midpoint = std::find_if(c.curves.begin(), c.curves.end(),
                                     [](const ChartCurve& curve) { return curve.what.of == CurveOf::kMidpoint; });
  ASSERT_NE(midpoint, c.curves.end());
  ASSERT_GT(midpoint->points.size(), 200u);
  int oppositions = 0;
  for (size_t i = 0; i < midpoint->points.size(); ++i) {
    const ChartPoint& p = midpoint->points[i];
    const double nearer = NearerMidpoint(LibraryPositionAt(p.jd, 0).longitude, LibraryPositionAt(p.jd, 1).longitude);
    // Each point is one of the two midpoints, 180 degrees apart, that the longitudes have.
    EXPECT_NEAR(std::remainder(p.value - nearer, 180.0), 0.0, 1e-6) << p.jd;
    if (i == 0) continue;
    const ChartPoint& a = midpoint->points[i - 1];
    // Unfolded by whole turns of 360, so a crossing of 0 does not look like a jump.
    const double step = (p.value + p.turn * 360.0) - (a.value + a.turn * 360.0);
    EXPECT_LT(std::fabs(step), 60.0) << a.jd << " to " << p.jd;
    const double before = NearerMidpoint(LibraryPositionAt(a.jd, 0).longitude, LibraryPositionAt(a.jd, 1).longitude);
    // Counts the moments where the nearer midpoint itself jumps by more than 90 degrees.
    if (std::fabs(std::remainder(nearer - before, 360.0)) > 90.0) ++oppositions;
  }
  EXPECT_GE(oppositions, 3);  // the nearer midpoint jumped at the three full Moons, the curve did not
}

// A longitude is written with one value for 0 Aries: the table shows an
// ingress into Aries as 0.0000 from either side of it.
TEST(ExploredEvents, AnIngressIntoAriesIsAtZeroDegrees) {
  struct Case {
    double degrees;
    const char* pattern;
    const char* text;
  } const cases[] = {{359.99999, "0.0000", "0.0000"}, {0.00001, "0.0000", "0.0000"}, {359.99994, "0.0000", "359.9999"},
                     {359.996, "0.00", "0.00"},       {359.994, "0.00", "359.99"},   {180.0, "000", "180"},
                     {359.6, "000", "000"},           {-0.00001, "0.0000", "0.0000"}};
  // Traced: 359.99999 rounds to 360.0000 and is written 0.0000. 359.99994 rounds to 359.9999 and
  // stays. 359.6 at "000" rounds to 360 and becomes 000. -0.00001 rounds to 0.0000.
  for (const Case& k : cases) EXPECT_EQ(FormatLongitude(k.degrees, k.pattern), k.text) << k.degrees << " " << k.pattern;
  const Result q = Ran("ingresses", "01/01/2005", "12/31/2005", {0, 1, 2, 3, 4});
  int aries = 0;
  for (const EventRef& r : ExploredEvents(q)) {
    const Event& e = EventAt(q, r);
    // Only events within 0.001 degrees of 0 Aries are checked.
    if (std::fabs(std::remainder(e.lon1, 360.0)) > 0.001) continue;
    EXPECT_EQ(ExploreCellText(q, r, kColPosition1), "0.0000") << e.lon1;
    ++aries;
  }
  EXPECT_GT(aries, 12);  // the Moon's every month, and the Sun's
}

// An eclipse's magnitude has a column of the table; other events leave it empty.
TEST(ExploredEvents, EclipsesHaveAMagnitudeColumn) {
  const Result eclipses = Ran("eclipses", "01/01/2005", "12/31/2006", {});
  // HasMagnitudes tells the table to offer the magnitude column for these results.
  ASSERT_TRUE(HasMagnitudes(eclipses));
  EXPECT_STREQ(ExploreHeading(kColMagnitude), "Magnitude");
  for (const EventRef& r : ExploredEvents(eclipses))
    EXPECT_EQ(ExploreCellText(eclipses, r, kColMagnitude), FormatPicture(EventAt(eclipses, r).magnitude, "0.0000"));
  const Result stations = Ran("direction-change", "01/01/2005", "12/31/2005", {2});
  EXPECT_FALSE(HasMagnitudes(stations));
  // Stations have no magnitude, and each of their cells stays empty.
  for (const EventRef& r : ExploredEvents(stations)) EXPECT_EQ(ExploreCellText(stations, r, kColMagnitude), "");
}

}  // namespace
}  // namespace quenfar
