// What a graph of the last command's results shows, as numbers: the kind of
// graph its runs call for, the curves of the bodies involved (sampled from
// the library), the reference lines, the marks of the events, the rows and
// bars of a timeline and the retrograde stretches. The painter draws this
// and nothing else; every position and moment in it is the program's own.
//
// A graph is made in two steps: PlanChart (on the caller's thread, from the
// command's result: cheap) says what to draw; SampleChart (on any thread, with the
// ephemeris settings read before it started) computes the curves for a view
// of the time axis and puts the marks on them.
#pragma once

#include <atomic>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "astro/ephemeris.h"
#include "astro/time_zone.h"
#include "commands/command_result.h"
#include "output/chart/explored_events.h"

namespace quenfar {

enum class ChartKind : uint8_t {
  kDeclinations,      // declination (or latitude) curves, the equator, the greatest declination of the Sun
  kAspectTimeline,    // a row per pair of bodies, a mark per exact aspect
  kInfluence,         // a row per pair, a bar from entering to leaving each orb, the exact moment marked
  kLongitudes,        // longitude curves with the sign boundaries or the degree's lines
  kStations,          // geocentric longitude curves with the retrograde stretches shaded
  kGraphicEphemeris,  // longitudes of the ticked bodies on the full circle or folded modulo 90, 45 or 30 degrees
  kOutOfBounds,       // declination curves with the zones beyond the greatest declination of the Sun shaded
  kLunations,         // the Moon's elongation from the Sun with the four phases marked
  kEclipses,          // a timeline of the eclipses, each at the height of its magnitude, shaped by its type
  kVoidOfCourse,      // a row per sign of the Moon, a bar for each void-of-course period
  kMidpoints,         // longitudes of the P1 bodies and of the midpoints of the pairs
};

// "Declinations", "Aspect timeline", ... "Graphic ephemeris".
const char* ChartKindName(ChartKind kind);

// The graph of a command's runs by the command that made them.
ChartKind ChartKindOfCommand(CalcMode calcMode);

// The graphs a result's runs can be shown in: the kind of each run (the
// last run's first), then the graphic ephemeris.
std::vector<ChartKind> ChartKindsFor(const Result& result);

// Whether a fold of the graphic ephemeris is one of 360, 90, 45 and 30 degrees.
bool ValidModulo(int modulo);

// What a curve follows: a body's own coordinate, the Moon's elongation from
// the Sun (the body's longitude less the other's, 0..360), or the nearer
// midpoint of the body's and the other's longitudes.
enum class CurveOf : uint8_t { kBody, kElongation, kMidpoint };

// A sampled quantity: a body's coordinate in a frame, or a natal position
// (constant over the range), or a quantity of two bodies' longitudes.
struct CurveKey {
  int16_t body = 0;
  bool helio = false;
  Coordinate coordinate = Coordinate::kLongitude;
  bool natal = false;
  double natalValue = 0;  // degrees, the natal position (natal curves)
  CurveOf of = CurveOf::kBody;
  int16_t other = -1;     // the second body of an elongation or a midpoint
  bool operator==(const CurveKey& o) const {
    return body == o.body && helio == o.helio && coordinate == o.coordinate && natal == o.natal && of == o.of &&
           other == o.other;
  }
};

// A point of a curve: a moment (UT) and the value shown there (degrees;
// folded into 0..wrap for wrapping curves). turn counts the whole wraps
// between the first point and this one, so that value + turn * wrap runs on
// without jumps.
struct ChartPoint {
  double jd = 0;
  double value = 0;
  int32_t turn = 0;
};

// Colour keys: a body index 0..38, an aspect slot (kSlotColour + slot), or
// the obliquity and natal lines.
constexpr int kSlotColour = 100;
constexpr int kReferenceColour = 200;
constexpr int kCrossingColour = 201;  // the crossings of a graphic ephemeris' curves

struct ChartCurve {
  CurveKey what;
  std::string label;   // "Moon", "Venus, natal", "Mars, helio"
  int colour = 0;      // the body index
  double wrap = 0;     // values repeat modulo this many degrees; 0: they do not
  std::vector<ChartPoint> points;  // by time, each the library's value at its moment
  std::string problem;             // not empty: the library could not compute the body (the reason)
};

// A horizontal or slowly varying line of reference: the equator, the
// greatest declination of the Sun (the true obliquity of date, either side),
// a sign boundary, the zodiac degree and its aspect points.
struct ReferenceLine {
  std::string label;
  std::vector<ChartPoint> points;  // two for a constant line, by time
  bool strong = false;             // drawn darker (the equator, the degree itself)
  int obliquity = 0;               // +1 or -1: the true obliquity of date either side, sampled with the curves
};

enum class MarkShape : uint8_t {
  kCircle, kSquare, kDiamond, kTriangleUp, kTriangleDown, kCross, kPlus, kStar,
  kPentagon, kHexagon, kTriangleLeft, kTriangleRight,
};
inline constexpr int kMarkShapeCount = 12;

// Where a mark shows: on a curve at a value, or in a timeline row (curve -1,
// value the row's value).
struct MarkPoint {
  int curve = -1;
  double value = std::numeric_limits<double>::quiet_NaN();    // where it shows; NaN until sampled
  double carried = std::numeric_limits<double>::quiet_NaN();  // the position the event carries, degrees, if any
};

// An event's mark: at the event's moment, on the curves of its bodies (or in
// its row); shape and colour by aspect or by kind of event.
struct ChartMark {
  int event = 0;      // index into the explored events (ExploredEvents)
  double jd = 0;      // the event's moment, UT
  std::vector<MarkPoint> points;
  MarkShape shape = MarkShape::kCircle;
  int colour = 0;     // colour key
  bool filled = true;
  int8_t station = 0;  // a station: +1 the body turns retrograde here, -1 it turns direct
  std::string text;    // the tooltip: time, bodies, event and positions
};

// The orb of an aspect in a timeline row: entering to leaving (an end that
// was not found reaches the graph's edge).
struct ChartBar {
  int event = 0;
  int row = 0;
  double fromJd = 0, toJd = 0;
  int colour = 0;
  bool openStart = false, openEnd = false;  // the end was not found
};

struct ChartRow {
  std::string label;  // "Sun - Moon", "Mars - Venus, natal"
  double value = 0;   // where the row lies on the value axis
};

// A stretch of retrograde motion of a curve's body.
struct ChartBand {
  int curve = 0;
  double fromJd = 0, toJd = 0;
};

struct LegendEntry {
  std::string label;
  int colour = 0;
  bool line = false;  // a curve's line, else a mark's shape
  MarkShape shape = MarkShape::kCircle;
  bool filled = true;  // the shape as its marks are drawn: filled or hollow
};

// A series the user studies, drawn in a strip under the plot on the same
// time axis, the events marked on it.
struct SeriesStrip {
  std::string label;                             // "Sunspots (sunspots_monthly.csv)"
  std::vector<std::pair<double, double>> points;  // (Julian day UT, value), by time; empty: no strip
};

struct Chart {
  ChartKind kind = ChartKind::kDeclinations;
  int modulo = 360;         // the graphic ephemeris' fold, degrees
  std::string name;         // "Declinations", "Graphic ephemeris modulo 45"
  std::string title;        // "Declinations, 01/01/2005 - 12/31/2005": the name and the run's range
  std::string note;         // said after the title, as "; " + note ("in full only ..."), or empty
  DateStyle dates;          // the date order of the run, for the range of a view
  std::string valueLabel;   // "Declination (degrees)" and the like
  std::string timeLabel;    // "Local time (UT - 8 h)"
  double startJd = 0, endJd = 0;  // the run's range: the whole time axis
  TimeZone timeZone;              // the time axis' labels
  double minValue = 0, maxValue = 0;  // the value axis
  bool rowsAxis = false;              // the value axis holds rows (timelines)
  std::vector<ChartCurve> curves;
  std::vector<ReferenceLine> lines;
  std::vector<ChartMark> marks;
  std::vector<ChartRow> rows;
  std::vector<ChartBar> bars;
  std::vector<ChartBand> bands;
  std::vector<LegendEntry> legend;
  // The graphic ephemeris: where two curves cross (on the folded circle a
  // crossing is an aspect of a multiple of the fold), as sampled.
  std::vector<ChartPoint> crossings;
  std::vector<EventRef> events;   // the explored events the marks refer to
  double sampledFromJd = 0, sampledToJd = 0;  // the view the curves were sampled for
  std::string empty;  // not empty: nothing to draw, and why ("No results yet: run a search.")
  SeriesStrip series;  // the series studied, if any
};

// The plan of a graph of a command's result: curves without samples, the
// marks of the runs the kind shows, rows, bars and the value axis, with the
// bodies, frames and slots of the request it was given. A modulo other than
// 360, 90, 45 or 30 counts as 360. A result of no command (no request) has
// nothing to draw, as one without runs.
Chart PlanChart(const Result& result, ChartKind kind, int modulo = 360);

// The title of a view of a graph: for the whole range its title, for a
// part of it the graph's name and the local times the part runs between;
// then the note, if any.
std::string ViewTitle(const Chart& chart, double fromJd, double toJd);

// The part of the time axis a graph is drawn for, and its size in pixels.
struct ChartCanvas {
  double fromJd = 0, toJd = 0;
  int columns = 1000;  // pixel columns of the plot area
  int height = 500;    // pixel rows of the plot area
};

// Samples the curves for a view (again for each new view of the same
// chart): about two points per pixel column, more
// where a curve bends, none beyond what a column shows; puts the marks on
// their curves once (taking the positions the events carry where they are
// the curve's own), computes the reference lines, the retrograde stretches
// and widens the value axis of declinations to what it shows. The settings must have been read (ReadEphemerisSettings)
// before: every thread here only computes with them. threads: 0 for one per
// core. A set cancel flag stops it early (the graph is then incomplete).
void SampleChart(Chart& chart, const EphemerisSettings& settings, const ChartCanvas& canvas, int threads = 1,
                 const std::atomic<bool>* cancel = nullptr);

}  // namespace quenfar
