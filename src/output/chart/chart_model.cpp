/*
 * Plans and fills the graphs of a search result. PlanChart sets a Chart's range, titles and value
 * axis by kind, then a Planner adds curves, marks, reference lines and legend in that order,
 * because marks find their curves by key and the legend reads both. SampleChart later fills the
 * curves' points in a worker pool, one item per curve plus one that values the marks and draws the
 * obliquity lines and retrograde bands. It then finds curve crossings for the graphic ephemeris
 * and widens a declination axis to fit. ChartKindsFor lists the graphs a result offers, and
 * ViewTitle retitles a zoomed view.
 */
#include "output/chart/chart_model.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>

#include "astro/aspect_catalogue.h"
#include "astro/body_catalogue.h"
#include "astro/swe_gateway.h"
#include "base/number_text.h"
#include "output/chart/curve_sampler.h"
#include "output/event_views.h"
#include "output/more_listings.h"
#include "search/common/worker_pool.h"

namespace quenfar {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int16_t kFirstStationBody = 2;  // Mercury: the Sun and the Moon never turn
constexpr int16_t kEarth = 14;
constexpr int16_t kSun = 0, kMoon = 1;
constexpr int kMidpointColour = 40;
constexpr int kMaxCrossings = 50000;  // a graph draws no more  // colour keys of the midpoint curves: one per pair from here
// Mirror marks take the first colour key after the aspect slots' keys.
constexpr int kMirrorColour = kSlotColour + kAspectCount;
// The number of points of each obliquity line across the sampled range.
constexpr int kObliquityPoints = 65;

constexpr const char* kSignNames[12] = {"Aries", "Taurus", "Gemini",  "Cancer",      "Leo",      "Virgo",
                                        "Libra", "Scorpio", "Sagittarius", "Capricorn", "Aquarius", "Pisces"};

// Event kinds that involve a second body, and so may get a second point on a P2 curve.
bool PairKind(EventKind k) {
  return k == EventKind::kAspect || k == EventKind::kDeclinationAspect || k == EventKind::kMirror;
}

// Every kind but the two row graphs draws body curves.
bool CurveKind(ChartKind k) { return k != ChartKind::kAspectTimeline && k != ChartKind::kInfluence; }

// The graphs of the searches of the "More searches" menu, each drawn its own way.
bool MoreKind(ChartKind k) {
  return k == ChartKind::kOutOfBounds || k == ChartKind::kLunations || k == ChartKind::kEclipses ||
         k == ChartKind::kVoidOfCourse || k == ChartKind::kMidpoints;
}

// Whether a run's events pair a P1 body with a moving or natal P2 body
// (longitude and declination aspects, influence windows).
bool PairRun(const EventPass& pass) {
  return pass.pairMode == 1 &&
         (pass.calcMode == CalcMode::kAspects || pass.calcMode == CalcMode::kDeclinationAspects ||
          pass.calcMode == CalcMode::kDeclination30 || pass.calcMode == CalcMode::kInfluence);
}

// The Moon's sign during a void-of-course period: the one before the sign
// it enters at the period's end (0 Aries .. 11 Pisces).
int VoidSign(const Event& e) { return ((e.signAfter - 2) % 12 + 12) % 12; }

// The colour of a void-of-course period by its last aspect (none: grey).
int VoidColour(const Event& e) {
  if (e.detail == event_detail::kVoidFromIngress) return kReferenceColour;
  // The aspect angle in 30-degree steps picks one of 12 slot colours: 90 gives kSlotColour + 3.
  return kSlotColour + static_cast<int>(std::lround(e.angle / 30.0)) % 12;
}

bool Shown(ChartKind kind, const EventPass& pass) {
  // The graphic ephemeris shows every run; other graphs show only the runs whose command maps to
  // them.
  return kind == ChartKind::kGraphicEphemeris || ChartKindOfCommand(pass.calcMode) == kind;
}

MarkShape ShapeOfAngle(double angle) {
  // Sign and whole turns are dropped before matching: -120 and 120 share a triangle, 360 is a
  // circle, and any unlisted angle is a star.
  switch (std::lround(std::fabs(angle)) % 360) {
    case 0: return MarkShape::kCircle;
    case 180: return MarkShape::kSquare;
    case 90: return MarkShape::kDiamond;
    case 120: return MarkShape::kTriangleUp;
    case 60: return MarkShape::kTriangleDown;
    case 30: return MarkShape::kCross;
    case 150: return MarkShape::kTriangleLeft;
    case 45:
    case 135: return MarkShape::kPlus;
    case 72:
    case 144: return MarkShape::kPentagon;
    case 36:
    case 108:
    case 18: return MarkShape::kHexagon;
    case 40:
    case 80:
    case 160:
    case 20: return MarkShape::kTriangleRight;
    default: return MarkShape::kStar;
  }
}

std::string TimeZoneText(const TimeZone& zone) {
  if (zone.IsUt()) return "Time (UT)";
  if (zone.IsNamed()) return "Local time (" + zone.Name() + ")";
  // A zone that is neither UT nor named is taken as one fixed offset, read at Julian day 0; a
  // positive (west) offset prints as UT minus.
  const double tz = zone.HoursWestAt(0);
  return std::string("Local time (UT ") + (tz > 0 ? "- " : "+ ") + GeneralNumberText(std::fabs(tz)) + " h)";
}

// The last run of a result (an empty run when there is none).
const EventPass& LastRun(const Result& result) {
  // A static empty run, so the returned reference stays valid after the call.
  static const EventPass kNone;
  return result.runs.empty() ? kNone : result.runs.back();
}

// The ephemeris settings of the request the result's runs were found on
// (null when no command ran).
const EphemerisSettings* SettingsOf(const Result& result) {
  // The request's settings take precedence over the result's own.
  if (result.request && result.request->ephemeris) return result.request->ephemeris.get();
  return result.ephemeris.get();
}

// Whether the runs were found on latitudes rather than declinations, or on
// the sidereal zodiac.
bool UsedLatitudes(const Result& result) { return SettingsOf(result) && SettingsOf(result)->latitudes; }
bool UsedSiderealZodiac(const Result& result) { return SettingsOf(result) && SettingsOf(result)->sidereal; }

// Builds the plan of one graph from a command's result and the request it
// was given (the ticks, frames and slots).
class Planner {
 public:
  Planner(const Result& result, Chart& c)
      : result_(result), request_(*result.request), captions_(result.style.captions()), c_(c) {
    p1Helio_ = request_.p1.Helio();
    p2Helio_ = request_.p2.Helio();
    latitudes_ = UsedLatitudes(result);
  }

  // Adds the curves the shown runs need: P1 curves when any run is shown, moving P2 curves for
  // pair runs against moving bodies, natal P2 curves for pair runs against the natal chart. Row
  // graphs get none, and the More-searches graphs build their own.
  void Curves() {
    const Coordinate coordinate =
        c_.kind == ChartKind::kDeclinations ? Coordinate::kDeclination : Coordinate::kLongitude;
    bool p1 = false, p2Moving = false, p2Natal = false;
    for (const EventPass& pass : result_.runs) {
      if (!Shown(c_.kind, pass)) continue;
      p1 = true;
      const bool pairs = PairRun(pass);
      if (pairs && pass.natal) p2Natal = true;
      if (pairs && !pass.natal) p2Moving = true;
    }
    if (!p1 || !CurveKind(c_.kind)) return;
    if (MoreKind(c_.kind)) {
      MoreCurves();
      return;
    }
    const bool stations = c_.kind == ChartKind::kStations ||
                          (c_.kind == ChartKind::kGraphicEphemeris && LastRun(result_).calcMode == CalcMode::kStations);
    for (int16_t body = 0; body <= kLastBodyIndex; ++body) {
      if (request_.p1.ticked[static_cast<size_t>(body)] != 1 || !PassesFrameClass(body, request_.p1.helio)) continue;
      // Stations skip bodies below Mercury, and skip Earth unless P1 is heliocentric; their curves
      // are geocentric whatever P1's frame.
      if (stations && (body < kFirstStationBody || (body == kEarth && request_.p1.helio != 1))) continue;
      AddCurve({body, stations ? false : p1Helio_, coordinate, false, 0}, 1);
    }
    for (int16_t body = 0; body <= kLastBodyIndex; ++body) {
      if (request_.p2.ticked[static_cast<size_t>(body)] != 1 || !PassesFrameClass(body, request_.p2.helio)) continue;
      // AddCurve returns the existing index for a key already added, so a body ticked in both sets
      // with the same frame gives one curve.
      if (p2Moving) AddCurve({body, p2Helio_, coordinate, false, 0}, 2);
      if (p2Natal) AddCurve({body, p2Helio_, coordinate, true, NatalValue(body, coordinate)}, 2);
    }
  }

  // Must run after Curves, since marks find their curves by key. Each mark's event field is its
  // index in c_.events, which Legend reads back.
  void Marks() {
    if (MoreKind(c_.kind)) {
      MoreMarks();
      return;
    }
    const std::vector<EventRef>& events = c_.events;
    std::map<std::tuple<bool, int16_t, int16_t>, int> rowOf;
    const bool timeline = !CurveKind(c_.kind);
    // Timeline rows: one per distinct RowKey among the shown aspects, numbered in the map's sorted
    // key order.
    if (timeline) {
      for (const EventRef& r : events) {
        const EventPass& pass = PassOf(result_, r);
        const Event& e = EventAt(result_, r);
        if (Shown(c_.kind, pass) && e.kind == EventKind::kAspect) rowOf[RowKey(pass, e)] = 0;
      }
      int n = 0;
      for (auto& [key, row] : rowOf) {
        row = n++;
        const auto& [natal, first, second] = key;
        c_.rows.push_back(
            {BodyName(captions_, first, 1) + " - " + BodyName(captions_, second, natal ? 2 : 1) + (natal ? ", natal" : ""), 0});
      }
      // Rows count down from the top: with 3 rows, row 0 has value 2 and row 2 has value 0.
      for (size_t i = 0; i < c_.rows.size(); ++i) c_.rows[i].value = static_cast<double>(c_.rows.size() - 1 - i);
    }
    for (size_t i = 0; i < events.size(); ++i) {
      const EventPass& pass = PassOf(result_, events[i]);
      const Event& e = EventAt(result_, events[i]);
      if (!Shown(c_.kind, pass)) continue;
      ChartMark m;
      m.event = static_cast<int>(i);
      m.jd = e.jd;
      Style(pass, e, m);
      m.text = Tooltip(events[i]);
      if (timeline) {
        // Only aspects sit on timeline rows; other events are dropped even when shown.
        if (e.kind != EventKind::kAspect) continue;
        const int row = rowOf[RowKey(pass, e)];
        const double value = c_.rows[static_cast<size_t>(row)].value;
        m.points.push_back({-1, value, kNaN});
        if (c_.kind == ChartKind::kInfluence) {
          AddSpanBar(m, e, row);
        }
      } else {
        PlaceOnCurves(pass, e, m);
        // A mark with no curve to stand on is not drawn.
        if (m.points.empty()) continue;
      }
      c_.marks.push_back(std::move(m));
    }
  }

  // Horizontal reference lines by graph kind, each spanning startJd to endJd; obliquity lines get
  // their points later in PlaceMarksAndLines.
  void Lines() {
    const auto constant = [&](double value, std::string label, bool strong) {
      ReferenceLine line;
      line.label = std::move(label);
      line.strong = strong;
      line.points = {{c_.startJd, value, 0}, {c_.endJd, value, 0}};
      c_.lines.push_back(std::move(line));
    };
    const auto signBoundaries = [&] {
      for (int s = 0; s < 12; ++s) constant(30.0 * s, kSignNames[s], false);
    };
    switch (c_.kind) {
      case ChartKind::kDeclinations:
        constant(0, latitudes_ ? "ecliptic" : "equator", true);
        if (!latitudes_) ObliquityLines();
        break;
      case ChartKind::kLongitudes:
        // A zodiac-degree search shows the searched degree and its aspects instead of the sign
        // boundaries.
        if (LastRun(result_).calcMode == CalcMode::kZodiacDegree) DegreeLines(360);
        else signBoundaries();
        break;
      case ChartKind::kStations:
      case ChartKind::kMidpoints:
        signBoundaries();
        break;
      case ChartKind::kOutOfBounds:
        constant(0, latitudes_ ? "ecliptic" : "equator", true);
        ObliquityLines();
        break;
      case ChartKind::kLunations:
        for (int phase = 0; phase < 4; ++phase)
          constant(90.0 * phase, LunationName(static_cast<uint8_t>(phase)), phase == 0 || phase == 2);
        // A closing line at 360 without a label, matching the new Moon's second point at that
        // edge.
        constant(360.0, "", true);
        break;
      case ChartKind::kEclipses:
        constant(1.0, "magnitude 1", false);
        break;
      case ChartKind::kGraphicEphemeris:
        if (c_.modulo == 360) signBoundaries();
        else FoldLines();
        // Only the first zodiac-degree run's degree is drawn, folded into the modulo.
        for (const EventPass& pass : result_.runs)
          if (pass.calcMode == CalcMode::kZodiacDegree) {
            constant(Folded(pass.zodiacDegree, c_.modulo), "degree " + CircleDegreeText(pass.zodiacDegree), true);
            break;
          }
        break;
      default:
        break;
    }
  }

  // Lists curves first, then a crossing entry when a graphic ephemeris has two or more curves,
  // then one entry per distinct name, colour, shape and fill among the marks, in mark order.
  void Legend() {
    for (const ChartCurve& curve : c_.curves) c_.legend.push_back({curve.label, curve.colour, true, MarkShape::kCircle});
    if (c_.kind == ChartKind::kGraphicEphemeris && c_.curves.size() >= 2) {
      const std::string aspects = c_.modulo == 360  ? "a conjunction"
                                  : c_.modulo == 90 ? "0, 90 or 180"
                                                    : "a multiple of " + IntegerText(c_.modulo);
      c_.legend.push_back({"curves cross: " + aspects, kCrossingColour, false, MarkShape::kCircle});
    }
    std::map<std::tuple<std::string, int, int, bool>, bool> seen;
    for (const ChartMark& m : c_.marks) {
      const EventRef r = c_.events[static_cast<size_t>(m.event)];
      const Event& e = EventAt(result_, r);
      std::string name = EventName(captions_, PassOf(result_, r), e);
      if (e.kind == EventKind::kVoidOfCourse)
        name += e.detail == event_detail::kVoidFromIngress ? ", no aspect in the sign" : ", last " + AspectText(captions_, e);
      // Body colours: the curves say which; a graph without curves shows its own.
      const int colour = m.colour >= kSlotColour || c_.curves.empty() ? m.colour : kReferenceColour;
      // emplace's second is false for a combination already listed, so duplicates add nothing.
      if (seen.emplace(std::make_tuple(name, colour, static_cast<int>(m.shape), m.filled), true).second)
        c_.legend.push_back({name, colour, false, m.shape, m.filled});
    }
  }

 private:
  // The row of an aspect in a timeline: one for each pair of moving bodies
  // whichever set each stands in (the lower body index first), one for each
  // moving body and natal body.
  static std::tuple<bool, int16_t, int16_t> RowKey(const EventPass& pass, const Event& e) {
    // Natal pairs keep their order; moving pairs are sorted so 3-5 and 5-3 share a row.
    if (pass.natal) return {true, e.p1, e.p2};
    return {false, std::min(e.p1, e.p2), std::max(e.p1, e.p2)};
  }

  double NatalValue(int16_t body, Coordinate coordinate) const {
    const size_t i = static_cast<size_t>(body);
    return coordinate == Coordinate::kDeclination ? result_.natalDeclinations[i] : result_.natalLongitudes[i];
  }

  // Returns the index of the curve with this key, adding it first when missing. The colour key is
  // the body index, and only longitude curves get a wrap: the fold for a graphic ephemeris,
  // otherwise 360.
  int AddCurve(const CurveKey& what, int set) {
    for (size_t i = 0; i < c_.curves.size(); ++i)
      if (c_.curves[i].what == what) return static_cast<int>(i);
    ChartCurve curve;
    curve.what = what;
    curve.label = BodyName(captions_, what.body, set) + (what.helio ? ", helio" : "") + (what.natal ? ", natal" : "");
    curve.colour = what.body;
    if (what.coordinate == Coordinate::kLongitude) curve.wrap = c_.kind == ChartKind::kGraphicEphemeris ? c_.modulo : 360;
    c_.curves.push_back(std::move(curve));
    return static_cast<int>(c_.curves.size() - 1);
  }

  int FindCurve(const CurveKey& what) const {
    for (size_t i = 0; i < c_.curves.size(); ++i)
      if (c_.curves[i].what == what) return static_cast<int>(i);
    return -1;
  }

  // Aspects get a shape by angle and a colour by slot; single-body events get the body's colour;
  // any other kind goes to MoreStyle.
  void Style(const EventPass& pass, const Event& e, ChartMark& m) const {
    switch (e.kind) {
      case EventKind::kAspect:
        m.shape = ShapeOfAngle(AspectAngle(request_.slotCaptions, e.slot));
        m.colour = kSlotColour + e.slot;
        break;
      case EventKind::kDegreeTransit:
        // Ingresses are drawn as body-coloured diamonds, other degree transits like aspects.
        if (pass.calcMode == CalcMode::kIngresses) {
          m.shape = MarkShape::kDiamond;
          m.colour = e.p1;
        } else {
          m.shape = ShapeOfAngle(AspectAngle(request_.slotCaptions, e.slot));
          m.colour = kSlotColour + e.slot;
        }
        break;
      case EventKind::kDeclinationAspect:
        m.shape = e.slot == kParallelSlot ? MarkShape::kCircle : MarkShape::kSquare;
        m.colour = kSlotColour + e.slot;
        break;
      case EventKind::kMirror:
        m.shape = MarkShape::kDiamond;
        m.colour = kMirrorColour;
        break;
      case EventKind::kZeroCrossing:
        m.shape = MarkShape::kCircle;
        m.filled = CrossesSouthward(e);  // north to south filled, south to north hollow
        m.colour = e.p1;
        break;
      case EventKind::kExtreme:
        m.shape = e.decl1 >= 0.0 ? MarkShape::kTriangleUp : MarkShape::kTriangleDown;
        m.colour = e.p1;
        break;
      case EventKind::kStation:
        // 1 is turning retrograde (triangle down), -1 turning direct; PlaceMarksAndLines reads
        // this to build retrograde bands.
        m.station = TurnsRetrograde(e) ? 1 : -1;
        m.shape = m.station > 0 ? MarkShape::kTriangleDown : MarkShape::kTriangleUp;
        m.colour = e.p1;
        break;
      default:
        MoreStyle(e, m);
        break;
    }
  }

  // The shape and colour of the events of the "More searches" menu.
  static void MoreStyle(const Event& e, ChartMark& m) {
    switch (e.kind) {
      case EventKind::kOutOfBounds: {
        const bool out = e.detail == event_detail::kGoesOut;
        const bool north = e.decl1 >= 0.0;
        // out == north: going out northward and coming in from the south both move up.
        m.shape = out == north ? MarkShape::kTriangleUp : MarkShape::kTriangleDown;  // the way it moves
        m.filled = out;
        m.colour = e.p1;
        break;
      }
      case EventKind::kLunation: {
        static constexpr MarkShape kShapes[4] = {MarkShape::kCircle, MarkShape::kTriangleUp, MarkShape::kCircle,
                                                 MarkShape::kTriangleDown};
        // detail & 3 picks the shape; the colour keys are kSlotColour + 0, 3, 6 or 9.
        m.shape = kShapes[e.detail & 3];
        m.filled = e.detail != event_detail::kFullMoon;  // the full Moon's disc is light
        m.colour = kSlotColour + (e.detail & 3) * 3;
        break;
      }
      case EventKind::kEclipse: {
        const uint8_t type = e.detail & event_detail::kEclipseTypeMask;
        m.shape = type == event_detail::kTotal       ? MarkShape::kCircle
                  : type == event_detail::kAnnular   ? MarkShape::kSquare
                  : type == event_detail::kHybrid    ? MarkShape::kDiamond
                  : type == event_detail::kPartial   ? MarkShape::kTriangleUp
                                                     : MarkShape::kTriangleDown;
        m.filled = type != event_detail::kPenumbral;
        m.colour = (e.detail & event_detail::kLunar) ? kSlotColour : kSlotColour + 1;
        break;
      }
      case EventKind::kVoidOfCourse:
        m.shape = e.detail == event_detail::kVoidFromIngress ? MarkShape::kCross : ShapeOfAngle(e.angle);
        m.colour = VoidColour(e);
        break;
      case EventKind::kMidpoint:
        m.shape = ShapeOfAngle(e.angle);
        m.colour = kSlotColour + e.slot;
        break;
      default:
        m.colour = e.p1;
        break;
    }
  }

  // The curves of the graphs of the "More searches" menu.
  void MoreCurves() {
    switch (c_.kind) {
      case ChartKind::kOutOfBounds:
      case ChartKind::kMidpoints: {
        const Coordinate coordinate =
            c_.kind == ChartKind::kOutOfBounds ? Coordinate::kDeclination : Coordinate::kLongitude;
        for (int16_t body = 0; body <= kLastBodyIndex; ++body)
          if (request_.p1.ticked[static_cast<size_t>(body)] == 1 && PassesFrameClass(body, request_.p1.helio))
            AddCurve({body, p1Helio_, coordinate, false, 0}, 1);
        if (c_.kind != ChartKind::kMidpoints) break;
        for (const EventRef& r : c_.events) {
          const Event& e = EventAt(result_, r);
          if (e.kind != EventKind::kMidpoint || !Shown(c_.kind, PassOf(result_, r))) continue;
          CurveKey what{e.pair[0], p2Helio_, Coordinate::kLongitude, false, 0};
          what.of = CurveOf::kMidpoint;
          what.other = e.pair[1];
          // Each pair gets one curve however many events it has.
          if (FindCurve(what) >= 0) continue;
          // Counted before adding, so the first midpoint curve gets kMidpointColour, the second
          // kMidpointColour + 5, and so on.
          const int pairs = static_cast<int>(std::count_if(c_.curves.begin(), c_.curves.end(), [](const ChartCurve& c) {
            return c.what.of == CurveOf::kMidpoint;
          }));
          // The label AddCurve gives for set 2 is replaced by the pair caption.
          ChartCurve& curve = c_.curves[static_cast<size_t>(AddCurve(what, 2))];
          curve.label = PairCaption(captions_, e.pair[0], e.pair[1]) + (p2Helio_ ? " midpoint, helio" : " midpoint");
          curve.colour = kMidpointColour + 5 * pairs;  // hues far apart
        }
        break;
      }
      case ChartKind::kLunations: {
        // The graph's only curve, at index 0, which MoreMarks places lunation points on.
        CurveKey what{kMoon, false, Coordinate::kLongitude, false, 0};
        what.of = CurveOf::kElongation;
        what.other = kSun;
        ChartCurve& curve = c_.curves[static_cast<size_t>(AddCurve(what, 1))];
        curve.label = "Moon's elongation from the Sun";
        break;
      }
      default:
        break;
    }
  }

  // The marks of the graphs of the "More searches" menu: on the curves,
  // at the eclipse's magnitude, or in the void-of-course period's row.
  void MoreMarks() {
    // Aries gets value 11 and Pisces 0, so the signs read downward; VoidSign indexes these rows.
    if (c_.kind == ChartKind::kVoidOfCourse)
      for (int s = 0; s < 12; ++s) c_.rows.push_back({std::string("Moon in ") + kSignNames[s], 11.0 - s});
    for (size_t i = 0; i < c_.events.size(); ++i) {
      const EventPass& pass = PassOf(result_, c_.events[i]);
      const Event& e = EventAt(result_, c_.events[i]);
      if (!Shown(c_.kind, pass)) continue;
      ChartMark m;
      m.event = static_cast<int>(i);
      m.jd = e.jd;
      MoreStyle(e, m);
      m.text = Tooltip(c_.events[i]);
      switch (e.kind) {
        case EventKind::kOutOfBounds: {
          const int curve = FindCurve({e.p1, p1Helio_, Coordinate::kDeclination, false, 0});
          if (curve >= 0) m.points.push_back({curve, kNaN, e.decl1});
          break;
        }
        case EventKind::kLunation:
          if (c_.curves.empty()) break;
          // The exact phase angle; a new Moon at both edges of the circle.
          m.points.push_back({0, e.angle, e.angle});
          // Already given a value, so PlaceMarksAndLines leaves it as it is.
          if (e.detail == event_detail::kNewMoon) m.points.push_back({0, 360.0, kNaN});
          break;
        case EventKind::kEclipse:
          // Curve -1: the value is the magnitude itself, on no curve.
          m.points.push_back({-1, e.magnitude, kNaN});
          break;
        case EventKind::kVoidOfCourse: {
          const int row = VoidSign(e);
          const double value = c_.rows[static_cast<size_t>(row)].value;
          m.points.push_back({-1, value, kNaN});
          AddSpanBar(m, e, row);
          break;
        }
        case EventKind::kMidpoint: {
          const int own = FindCurve({e.p1, p1Helio_, Coordinate::kLongitude, false, 0});
          // One point on the body's own longitude curve and one on the pair's midpoint curve, each
          // only when that curve exists.
          if (own >= 0) m.points.push_back({own, kNaN, e.lon1});
          CurveKey what{e.pair[0], p2Helio_, Coordinate::kLongitude, false, 0};
          what.of = CurveOf::kMidpoint;
          what.other = e.pair[1];
          const int mid = FindCurve(what);
          if (mid >= 0) m.points.push_back({mid, kNaN, e.lon2});
          break;
        }
        default:
          break;
      }
      if (m.points.empty()) continue;
      c_.marks.push_back(std::move(m));
    }
  }

  // The mark's points on the curves of its bodies, with the positions the
  // event carries where they are the curve's own quantity in its frame.
  void PlaceOnCurves(const EventPass& pass, const Event& e, ChartMark& m) const {
    const bool declinations = c_.kind == ChartKind::kDeclinations;
    const Coordinate coordinate = declinations ? Coordinate::kDeclination : Coordinate::kLongitude;
    const bool stations = c_.kind == ChartKind::kStations ||
                          (c_.kind == ChartKind::kGraphicEphemeris && LastRun(result_).calcMode == CalcMode::kStations);
    const bool helio1 = stations ? false : p1Helio_;
    double carried1 = kNaN;
    switch (e.kind) {
      case EventKind::kAspect:
      case EventKind::kDegreeTransit:
        // A carried position is used only when the curve is in the event's own frame; otherwise
        // NaN makes PlaceMarksAndLines compute the value at the moment.
        if (!declinations && helio1 == p1Helio_) carried1 = e.lon1;
        break;
      case EventKind::kDeclinationAspect:
      case EventKind::kMirror:
        if (helio1 == p1Helio_) carried1 = declinations ? e.decl1 : e.lon1;
        break;
      case EventKind::kZeroCrossing:
      case EventKind::kExtreme:
        if (declinations && helio1 == p1Helio_) carried1 = e.decl1;
        // In a longitude graph these events carry the geocentric longitude, which only a
        // geocentric curve can use.
        if (!declinations && !helio1) carried1 = e.geoLon1;
        break;
      case EventKind::kStation:
        if (!declinations && !helio1) carried1 = e.geoLon1;
        break;
      default:  // the library's value at the moment
        break;
    }
    const int curve1 = FindCurve({e.p1, helio1, coordinate, false, 0});
    if (curve1 >= 0) m.points.push_back({curve1, kNaN, carried1});
    // A second point only for two-body events of runs pairing P1 with P2.
    if (!PairKind(e.kind) || pass.pairMode != 1) return;
    int curve2 = -1;
    double carried2 = kNaN;
    if (pass.natal) {
      // Natal curves get no carried value; PlaceMarksAndLines computes it at the mark's moment.
      curve2 = FindCurve({e.p2, p2Helio_, coordinate, true, 0});
    } else {
      curve2 = FindCurve({e.p2, p2Helio_, coordinate, false, 0});
      carried2 = declinations ? e.decl2 : e.lon2;
    }
    if (curve2 >= 0) m.points.push_back({curve2, kNaN, carried2});
  }

  // The folded circle's degrees as researchers read them: where the
  // cardinal, fixed and mutable signs begin (modulo 90), their beginnings
  // and middles (modulo 45), the beginning and middle of every sign (30).
  void FoldLines() {
    const auto line = [&](double value, const char* label) {
      ReferenceLine l;
      l.label = label;
      l.points = {{c_.startJd, value, 0}, {c_.endJd, value, 0}};
      c_.lines.push_back(std::move(l));
    };
    switch (c_.modulo) {
      case 90:
        line(0, "cardinal 0 (Aries, Cancer, Libra, Capricorn)");
        line(30, "fixed 0 (Taurus, Leo, Scorpio, Aquarius)");
        line(60, "mutable 0 (Gemini, Virgo, Sagittarius, Pisces)");
        break;
      case 45:
        line(0, "cardinal 0, fixed 15");
        line(15, "mutable 0, cardinal 15");
        line(30, "fixed 0, mutable 15");
        break;
      case 30:
        line(0, "0 of every sign");
        line(15, "15 of every sign");
        break;
      default:
        break;
    }
  }

  // The greatest declination of the Sun, north and south (the obliquity of date).
  void ObliquityLines() {
    // Only the side is stored here; the points depend on the sampled range and are filled by
    // PlaceMarksAndLines.
    for (int side : {1, -1}) {
      ReferenceLine line;
      line.label = side > 0 ? "greatest declination of the Sun" : "";
      line.obliquity = side;
      c_.lines.push_back(line);
    }
  }

  // The bar of an event's span (the orb of an influence run, a void-of-course
  // period) on its row; an end not found runs to the graph's edge.
  void AddSpanBar(const ChartMark& m, const Event& e, int row) {
    ChartBar bar;
    bar.event = m.event;
    bar.row = row;
    bar.colour = m.colour;
    // An influence start or end of 0 means not found; the open side then reaches the graph's edge,
    // or the event itself if that lies beyond.
    bar.openStart = e.influenceStart == 0;
    bar.openEnd = e.influenceEnd == 0;
    bar.fromJd = bar.openStart ? std::min(c_.startJd, e.jd) : e.influenceStart;
    bar.toJd = bar.openEnd ? std::max(c_.endJd, e.jd) : e.influenceEnd;
    c_.bars.push_back(bar);
  }

  // The degree the last run searched against, and the aspects to it.
  void DegreeLines(double wrap) {
    // The searched degree first, drawn strong, then each ticked slot's angle on both sides, folded
    // into the wrap, skipping a value already listed within 1e-9. Degree 10 with an opposition:
    // +180 and -180 fold to one value, so only the + line is kept.
    const double degree = LastRun(result_).zodiacDegree;
    std::vector<std::pair<double, std::string>> at = {{Folded(degree, wrap), "degree " + CircleDegreeText(degree)}};
    for (int16_t k = 0; k <= kCustomSlot; ++k) {
      if (request_.aspectSlots[static_cast<size_t>(k)] != 1) continue;
      const double angle = AspectAngle(request_.slotCaptions, k);
      const std::string caption = TrimCaption(k);
      for (int side : {1, -1}) {
        const double v = Folded(degree + side * angle, wrap);
        const bool known = std::any_of(at.begin(), at.end(), [&](const auto& a) { return std::fabs(a.first - v) < 1e-9; });
        if (!known) at.push_back({v, (side > 0 ? "+" : "-") + caption});
      }
    }
    for (size_t i = 0; i < at.size(); ++i) {
      ReferenceLine line;
      line.label = at[i].second;
      line.strong = i == 0;
      line.points = {{c_.startJd, at[i].first, 0}, {c_.endJd, at[i].first, 0}};
      c_.lines.push_back(std::move(line));
    }
  }

  std::string TrimCaption(int16_t slot) const {
    std::string s = request_.slotCaptions[static_cast<size_t>(slot)];
    // An all-space caption gives an empty string.
    const size_t a = s.find_first_not_of(' ');
    const size_t b = s.find_last_not_of(' ');
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
  }

  // The lines are: local time (and UTC), bodies and event, position or positions named by
  // coordinate, the span for events that last, and an eclipse's magnitude.
  std::string Tooltip(EventRef r) const {
    const EventPass& pass = PassOf(result_, r);
    const Event& e = EventAt(result_, r);
    const TimeZone& tz = result_.style.zone;
    std::string text = ExploreCellText(result_, r, kColLocalTime);
    text += tz.IsUt() ? " UTC" : " local, " + ExploreCellText(result_, r, kColUtc) + " UTC";
    text += "\n" + ExploreCellText(result_, r, kColBody1) + " " + ExploreCellText(result_, r, kColEvent);
    const std::string body2 = ExploreCellText(result_, r, kColBody2);
    if (!body2.empty()) text += " " + body2;
    const bool declination = e.kind == EventKind::kDeclinationAspect || e.kind == EventKind::kMirror ||
                             e.kind == EventKind::kZeroCrossing || e.kind == EventKind::kExtreme ||
                             e.kind == EventKind::kOutOfBounds;
    // Declination-type events say latitude instead when the run used latitudes.
    text += "\n" + std::string(declination ? (latitudes_ ? "latitude " : "declination ") : "longitude ") +
            ExploreCellText(result_, r, kColPosition1);
    const std::string position2 = ExploreCellText(result_, r, kColPosition2);
    if (!position2.empty()) text += " / " + position2;
    if (EventLasts(pass, e))
      text += std::string(e.kind == EventKind::kAspect ? "\norb from " : "\nfrom ") +
              ExploreCellText(result_, r, kColInfluenceStart) + " to " + ExploreCellText(result_, r, kColInfluenceEnd);
    if (e.kind == EventKind::kEclipse) text += "\nmagnitude " + FormatPicture(e.magnitude, "0.0000");
    return text;
  }

  const Result& result_;
  const Request& request_;
  const EventCaptions captions_;
  Chart& c_;
  bool p1Helio_ = false, p2Helio_ = false, latitudes_ = false;
};

// The marks' values on their curves, the obliquity lines and the
// retrograde stretches: what a graph needs beyond its curves.
void PlaceMarksAndLines(Chart& c, Ephemeris& e, double from, double to, const std::atomic<bool>* cancel) {
  // Stops between marks once cancelled, leaving the rest unvalued.
  for (ChartMark& m : c.marks) {
    if (cancel && cancel->load(std::memory_order_relaxed)) return;
    for (MarkPoint& p : m.points) {
      // Points already valued (lunations, eclipses, rows) or on no curve are skipped.
      if (p.curve < 0 || std::isfinite(p.value)) continue;
      const ChartCurve& curve = c.curves[static_cast<size_t>(p.curve)];
      if (std::isfinite(p.carried)) {
        // A carried position is folded into the curve's wrap; otherwise CurveValueAt computes the
        // curve's value at the mark's moment.
        p.value = Folded(p.carried, curve.wrap);
      } else {
        const CurveValue v = CurveValueAt(e, curve.what, curve.wrap, m.jd, nullptr);
        // When that fails the value stays NaN, and MarkAt skips the point.
        if (v.ok) p.value = v.value;
      }
    }
  }
  for (ReferenceLine& line : c.lines) {
    if (line.obliquity == 0) continue;
    line.points.clear();
    for (int i = 0; i < kObliquityPoints; ++i) {
      // 65 evenly spaced moments over from..to inclusive, each at plus or minus the true obliquity
      // of date.
      const double jd = from + (to - from) * i / (kObliquityPoints - 1);
      line.points.push_back({jd, line.obliquity * swe::TrueObliquity(jd), 0});
    }
  }
  if (c.kind != ChartKind::kStations) return;
  c.bands.clear();
  // Retrograde bands per curve open at startJd if the curve already moves backward there and at
  // each retrograde station. They close at each direct station, or at endJd if still open, with
  // marks taken in their stored order.
  for (size_t i = 0; i < c.curves.size(); ++i) {
    const CurveValue start = CurveValueAt(e, c.curves[i].what, 0, c.startJd, nullptr);
    if (!start.ok) continue;
    double bandStart = start.speed < 0 ? c.startJd : kNaN;
    for (const ChartMark& m : c.marks) {
      if (m.station == 0 || m.points.empty() || m.points[0].curve != static_cast<int>(i)) continue;
      if (m.station > 0) {
        bandStart = m.jd;
      } else {
        // A direct station with no band open closes one that began at the graph's start.
        c.bands.push_back({static_cast<int>(i), std::isnan(bandStart) ? c.startJd : bandStart, m.jd});
        bandStart = kNaN;
      }
    }
    if (!std::isnan(bandStart)) c.bands.push_back({static_cast<int>(i), bandStart, c.endJd});
  }
}

// Where two curves of a graphic ephemeris cross, from their samples: the
// moments their difference, run on without jumps, passes a multiple of the
// fold, each at the value of the first curve there (linear between samples).
void FindCrossings(Chart& c) {
  c.crossings.clear();
  const auto unwrapped = [](const ChartCurve& curve, size_t i) {
    return curve.points[i].value + curve.points[i].turn * curve.wrap;
  };
  // The curve's unwrapped value at a moment inside its points (k: the segment).
  const auto at = [&](const ChartCurve& curve, size_t& k, double jd) {
    while (k + 2 < curve.points.size() && curve.points[k + 1].jd < jd) ++k;
    // k only moves forward, so calls must come in growing jd; k + 2 < size keeps k + 1 a valid
    // index.
    const ChartPoint &a = curve.points[k], &b = curve.points[k + 1];
    const double ua = unwrapped(curve, k), ub = unwrapped(curve, k + 1);
    if (b.jd <= a.jd) return ua;
    // Clamped so a moment outside the segment takes its end value.
    return ua + (ub - ua) * std::clamp((jd - a.jd) / (b.jd - a.jd), 0.0, 1.0);
  };
  const double w = c.modulo;
  for (size_t i = 0; i < c.curves.size(); ++i) {
    for (size_t j = i + 1; j < c.curves.size(); ++j) {
      const ChartCurve &a = c.curves[i], &b = c.curves[j];
      // Both curves need two points and the graph's fold as their wrap.
      if (a.points.size() < 2 || b.points.size() < 2 || a.wrap != w || b.wrap != w) continue;
      std::vector<double> moments;
      for (const ChartPoint& p : a.points) moments.push_back(p.jd);
      for (const ChartPoint& p : b.points) moments.push_back(p.jd);
      std::sort(moments.begin(), moments.end());
      const double from = std::max(a.points.front().jd, b.points.front().jd);
      // Only the time both curves cover is compared.
      const double to = std::min(a.points.back().jd, b.points.back().jd);
      size_t ka = 0, kb = 0;
      double lastJd = std::numeric_limits<double>::quiet_NaN(), lastD = 0, lastA = 0;
      for (double jd : moments) {
        // Moments present in both lists are visited once.
        if (jd < from || jd > to || jd == lastJd) continue;
        const double va = at(a, ka, jd), d = va - at(b, kb, jd);
        if (!std::isnan(lastJd)) {
          // Each multiple of the fold the difference passes between two moments is a crossing,
          // placed linearly. Fold 90, difference 85 then 95: k0 0, k1 1, one crossing at k 1 with
          // f = (90 - 85) / 10 = 0.5, halfway.
          const double k0 = std::floor(lastD / w), k1 = std::floor(d / w);
          for (double k = std::min(k0, k1) + 1; k <= std::max(k0, k1); k += 1.0) {
            const double f = (k * w - lastD) / (d - lastD);
            const double t = lastJd + f * (jd - lastJd);
            c.crossings.push_back({t, Folded(lastA + f * (va - lastA), w), 0});
            // The cap counts the crossings of all pairs together and ends the whole search.
            if (static_cast<int>(c.crossings.size()) >= kMaxCrossings) return;
          }
        }
        lastJd = jd;
        lastD = d;
        lastA = va;
      }
    }
  }
}

}  // namespace

const char* ChartKindName(ChartKind kind) {
  switch (kind) {
    case ChartKind::kDeclinations: return "Declinations";
    case ChartKind::kAspectTimeline: return "Aspect timeline";
    case ChartKind::kInfluence: return "Aspect orbs";
    case ChartKind::kLongitudes: return "Longitudes";
    case ChartKind::kStations: return "Stations";
    case ChartKind::kGraphicEphemeris: return "Graphic ephemeris";
    case ChartKind::kOutOfBounds: return "Out of bounds";
    case ChartKind::kLunations: return "Lunations";
    case ChartKind::kEclipses: return "Eclipses";
    case ChartKind::kVoidOfCourse: return "Void-of-course Moon";
    case ChartKind::kMidpoints: return "Midpoints";
  }
  return "";
}

ChartKind ChartKindOfCommand(CalcMode calcMode) {
  switch (calcMode) {
    case CalcMode::kAspects: return ChartKind::kAspectTimeline;
    case CalcMode::kInfluence: return ChartKind::kInfluence;
    case CalcMode::kIngresses:
    case CalcMode::kZodiacDegree: return ChartKind::kLongitudes;
    case CalcMode::kStations: return ChartKind::kStations;
    case CalcMode::kDeclinationAspects:
    case CalcMode::kZeroCross:
    case CalcMode::kExtremes:
    case CalcMode::kDeclination30: return ChartKind::kDeclinations;
    // The searches of the "More searches" menu.
    case CalcMode::kOutOfBounds: return ChartKind::kOutOfBounds;
    case CalcMode::kLunations: return ChartKind::kLunations;
    case CalcMode::kEclipses: return ChartKind::kEclipses;
    case CalcMode::kVoidOfCourse: return ChartKind::kVoidOfCourse;
    case CalcMode::kMidpoints: return ChartKind::kMidpoints;
    case CalcMode::kNone: break;
  }
  // kNone has no graph of its own and falls back to the graphic ephemeris.
  return ChartKind::kGraphicEphemeris;
}

// The last run's graph first, then those of the other runs in order, and the graphic ephemeris
// always, each once. Without a request only the graphic ephemeris is offered.
std::vector<ChartKind> ChartKindsFor(const Result& result) {
  std::vector<ChartKind> kinds;
  const auto add = [&](ChartKind k) {
    if (std::find(kinds.begin(), kinds.end(), k) == kinds.end()) kinds.push_back(k);
  };
  if (result.request) {
    if (!result.runs.empty()) add(ChartKindOfCommand(result.runs.back().calcMode));
    for (const EventPass& pass : result.runs) add(ChartKindOfCommand(pass.calcMode));
  }
  add(ChartKind::kGraphicEphemeris);
  return kinds;
}

std::string ViewTitle(const Chart& chart, double fromJd, double toJd) {
  const double second = 1.0 / 86400.0;
  std::string title = chart.title;
  // When zoomed in by more than a second at either end, the title names the view's range instead
  // of the result's.
  if (toJd > fromJd && (fromJd > chart.startJd + second || toJd < chart.endJd - second)) {
    title = chart.name + ", " + LocalTimeText(chart.dates, chart.timeZone, fromJd) + " - " +
            LocalTimeText(chart.dates, chart.timeZone, toJd);
  }
  if (!chart.note.empty()) title += "; " + chart.note;
  return title;
}

bool ValidModulo(int modulo) { return modulo == 360 || modulo == 90 || modulo == 45 || modulo == 30; }

Chart PlanChart(const Result& result, ChartKind kind, int modulo) {
  Chart c;
  c.kind = kind;
  // Only the graphic ephemeris folds; an invalid modulo means 360.
  c.modulo = kind == ChartKind::kGraphicEphemeris && ValidModulo(modulo) ? modulo : 360;
  c.timeZone = result.style.zone;
  c.timeLabel = TimeZoneText(c.timeZone);
  c.startJd = result.startJd;
  // An empty or reversed result range is given one day.
  c.endJd = result.endJd > result.startJd ? result.endJd : result.startJd + 1.0;
  c.sampledFromJd = c.startJd;
  c.sampledToJd = c.endJd;
  std::string name = ChartKindName(kind);
  if (kind == ChartKind::kGraphicEphemeris && c.modulo != 360) name += " modulo " + IntegerText(c.modulo);
  c.name = name;
  c.dates = result.style.dates;
  c.title = name;
  if (!result.startDateText.empty() || !result.endDateText.empty())
    c.title += ", " + result.startDateText + " - " + result.endDateText;
  if (result.runs.empty() || !result.request) {
    c.empty = "No results yet: run a search, then explore its results here.";
    return c;
  }
  if (std::none_of(result.runs.begin(), result.runs.end(), [&](const EventPass& p) { return Shown(kind, p); })) {
    c.empty = std::string("The last command's results have no graph of this kind (") + ChartKindName(kind) + ").";
    return c;
  }
  c.events = ExploredEvents(result);
  const bool latitudes = UsedLatitudes(result);
  switch (kind) {
    case ChartKind::kDeclinations:
    case ChartKind::kOutOfBounds:
      c.valueLabel = latitudes ? "Latitude (degrees)" : "Declination (degrees)";
      // A small starting range; SampleChart widens it to fit what is drawn.
      c.minValue = -5;
      c.maxValue = 5;
      break;
    case ChartKind::kLunations:
      c.valueLabel = "Elongation of the Moon from the Sun (degrees)";
      c.maxValue = 360;
      break;
    case ChartKind::kEclipses:
      c.valueLabel = "Magnitude";
      c.maxValue = 1.2;
      break;
    case ChartKind::kVoidOfCourse:
    case ChartKind::kAspectTimeline:
    case ChartKind::kInfluence:
      c.rowsAxis = true;
      break;
    case ChartKind::kGraphicEphemeris:
      c.valueLabel = c.modulo == 360 ? "Longitude (degrees)" : "Longitude modulo " + IntegerText(c.modulo) + " (degrees)";
      c.maxValue = c.modulo;
      break;
    default:
      c.valueLabel = "Longitude (degrees)";
      c.maxValue = 360;
  }
  const bool zodiac = kind == ChartKind::kLongitudes || kind == ChartKind::kStations ||
                      kind == ChartKind::kGraphicEphemeris || kind == ChartKind::kMidpoints;
  // Each zodiac kind's label contains " (", so ", sidereal" goes in before the unit.
  if (UsedSiderealZodiac(result) && zodiac) c.valueLabel.insert(c.valueLabel.find(" ("), ", sidereal");
  // Order matters: Marks find the curves added by Curves, and Legend reads marks and curves.
  Planner planner(result, c);
  planner.Curves();
  planner.Marks();
  planner.Lines();
  planner.Legend();
  if (kind == ChartKind::kEclipses) {
    // Room above the largest magnitude, to the next tenth after adding 0.1: magnitude 1.25 gives
    // ceil(13.5) / 10 = 1.4; never below 1.2.
    for (const ChartMark& m : c.marks) c.maxValue = std::max(c.maxValue, std::ceil(m.points[0].value * 10.0 + 1.0) / 10.0);
    if (c.marks.empty()) c.empty = "No eclipses were found in the range.";
  } else if (kind == ChartKind::kVoidOfCourse) {
    c.minValue = -0.5;
    c.maxValue = 11.5;
    c.valueLabel = "Sign of the Moon";
    if (c.marks.empty()) c.empty = "No void-of-course periods were found in the range.";
  } else if (c.rowsAxis) {
    c.minValue = -0.5;
    // Rows sit on whole values with half a row of margin: 3 rows give -0.5..2.5, and no rows still
    // give -0.5..0.5.
    c.maxValue = std::max<double>(1.0, static_cast<double>(c.rows.size())) - 0.5;
    c.valueLabel = "Pairs";
    if (c.rows.empty()) c.empty = "No aspects were found in the range.";
  } else if (c.curves.empty() && c.marks.empty()) {
    c.empty = "No bodies to draw: the sets have no ticked body that this graph shows.";
  }
  return c;
}

void SampleChart(Chart& c, const EphemerisSettings& settings, const ChartCanvas& canvas, int threads,
                 const std::atomic<bool>* cancel) {
  if (!c.empty.empty()) return;
  double from = canvas.fromJd, to = canvas.toJd;
  // A missing or invalid view falls back to the whole chart range.
  if (!(to > from) || !std::isfinite(from) || !std::isfinite(to)) {
    from = c.startJd;
    to = c.endJd;
  }
  c.sampledFromJd = from;
  c.sampledToJd = to;
  SamplingGrid grid;
  grid.fromJd = from;
  grid.toJd = to;
  grid.columns = std::max(1, canvas.columns);
  double valueSpan = c.maxValue - c.minValue;
  const bool declinations = c.kind == ChartKind::kDeclinations || c.kind == ChartKind::kOutOfBounds;
  // Declination curves are sampled at least as finely as a 60-degree axis needs: a span of 10 over
  // 600 pixels gives 0.1 degree per pixel.
  if (declinations) valueSpan = std::max(valueSpan, 60.0);
  grid.unitsPerPixel = valueSpan / std::max(1, canvas.height);

  // The positions the events carry lie on their curves.
  std::vector<std::vector<std::pair<double, double>>> known(c.curves.size());
  // The carried positions of each curve with their moments, handed to SampleCurve.
  for (const ChartMark& m : c.marks)
    for (const MarkPoint& p : m.points)
      if (p.curve >= 0 && std::isfinite(p.carried)) known[static_cast<size_t>(p.curve)].push_back({m.jd, p.carried});

  WorkerPool pool(std::max(0, threads));
  // One ephemeris per worker, made on first use and reused for its later items.
  std::vector<std::unique_ptr<Ephemeris>> ephemerides(static_cast<size_t>(pool.size()));
  std::vector<BodyNotes> notes(c.curves.size());
  // One item per curve, plus a last item that values the marks and fills the lines and bands.
  pool.ForEach(c.curves.size() + 1, [&](size_t item, int worker) {
    std::unique_ptr<Ephemeris>& e = ephemerides[static_cast<size_t>(worker)];
    if (!e) e = std::make_unique<Ephemeris>(settings);
    e->FreshStart();  // each curve, and the marks, as a library asked nothing before gives them
    if (item == c.curves.size()) {
      PlaceMarksAndLines(c, *e, from, to, cancel);
      return;
    }
    ChartCurve& curve = c.curves[item];
    curve.points = SampleCurve(*e, curve.what, curve.wrap, grid, known[item], &notes[item], cancel);
  });
  for (size_t i = 0; i < c.curves.size(); ++i)
    c.curves[i].problem = c.curves[i].points.empty() && !notes[i].empty() ? notes[i].begin()->second : std::string();
  // Crossings need every curve's points, so they follow the pool; they are skipped when cancelled.
  if (c.kind == ChartKind::kGraphicEphemeris && !(cancel && cancel->load())) FindCrossings(c);

  // The axis grows symmetrically to fit every drawn value: a largest value of 23.4 gives ceil(24.9
  // / 5) * 5 = 25, so -25..25.
  if (declinations) {
    double most = 0;
    for (const ChartCurve& curve : c.curves)
      for (const ChartPoint& p : curve.points) most = std::max(most, std::fabs(p.value));
    for (const ChartMark& m : c.marks)
      for (const MarkPoint& p : m.points)
        if (std::isfinite(p.value)) most = std::max(most, std::fabs(p.value));
    for (const ReferenceLine& line : c.lines)
      for (const ChartPoint& p : line.points) most = std::max(most, std::fabs(p.value));
    const double edge = std::ceil((most + 1.5) / 5.0) * 5.0;  // the marks keep clear of the frame
    c.maxValue = std::max(c.maxValue, edge);
    c.minValue = std::min(c.minValue, -edge);
  }
}

}  // namespace quenfar
