/*
 * Builds the Explore window's table from a command's result. ExploredEvents flattens every run's
 * time-ordered events into references sorted by moment, and PassOf and EventAt turn a reference
 * back into its run and event. For each column, CellText gives the shown text and CellNumber the
 * sort key; both read the event's coordinates through NumbersOf, which picks them by kind.
 * ExploreTsv writes the shown texts, while ExploreCsv swaps in ISO 8601 times and plain numbers.
 * kNone (minus infinity) marks a numeric cell with nothing in it, so such cells sort before every
 * real value.
 */
#include "output/chart/explored_events.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "astro/comma_items.h"
#include "astro/time_conversions.h"
#include "base/number_text.h"
#include "output/event_views.h"
#include "output/more_listings.h"
#include "output/named_layouts.h"

namespace quenfar {
namespace {

constexpr const char* kSignNames[12] = {"Aries", "Taurus", "Gemini",  "Cancer",      "Leo",      "Virgo",
                                        "Libra", "Scorpio", "Sagittarius", "Capricorn", "Aquarius", "Pisces"};

bool OneBody(EventKind k) {
  return k == EventKind::kZeroCrossing || k == EventKind::kExtreme || k == EventKind::kStation ||
         k == EventKind::kOutOfBounds;
}

// Only a degree transit found in a pass run in ingress mode counts as an ingress; other degree
// transits name their degree.
bool Ingress(const EventPass& pass, const Event& e) { return e.kind == EventKind::kDegreeTransit && pass.calcMode == CalcMode::kIngresses; }

// The sign a body enters at an ingress: the one ahead of the boundary in
// the direction it moves.
const char* SignEntered(const Event& e) {
  // Rounding to the nearest multiple of 30 finds the boundary just crossed. A retrograde body
  // enters the sign behind that boundary. Example: lon1 59.9999 moving forward rounds to boundary
  // 2, which is Gemini; lon1 60.0001 moving backward also rounds to 2, then steps back to 1, which
  // is Taurus.
  long boundary = std::lround(e.lon1 / 30.0);
  if (e.speed1 < 0) boundary -= 1;
  // The double modulo keeps the index within 0..11 at both wraps. A retrograde crossing at 0 gives
  // -1, which becomes 11 (Pisces). A forward crossing from 359.9999 rounds to 12, which becomes 0
  // (Aries).
  const long sign = ((boundary % 12) + 12) % 12;
  return kSignNames[sign];
}

std::string DegreesText(double value) { return FormatPicture(value, "0.0000"); }

// A position of the table: a declination as it is, a longitude with one
// value for 0 Aries (an ingress into Aries is 0.0000 from either side).
std::string PositionText(const Event& e, double value) {
  // These kinds carry declinations, which are signed, so they are printed as plain degrees. Every
  // other kind goes through the longitude format.
  const bool declination = e.kind == EventKind::kDeclinationAspect || e.kind == EventKind::kMirror ||
                           e.kind == EventKind::kOutOfBounds || e.kind == EventKind::kZeroCrossing ||
                           e.kind == EventKind::kExtreme;
  return declination ? DegreesText(value) : FormatLongitude(value, "0.0000");
}

std::string TimeText(double jd, const TimeZone& zone) { return FormatIsoLocalTime(EventLocalTime(jd, zone)); }

// Minus infinity, so an empty cell sorts before every real number in an ascending sort.
constexpr double kNone = -std::numeric_limits<double>::infinity();

// The positions and speed a row shows, by kind; kNone where there is none.
struct RowNumbers {
  double position1 = kNone, position2 = kNone, speed1 = kNone;
};

RowNumbers NumbersOf(const Event& e) {
  RowNumbers n;
  // The switch has no default branch. A kind not listed here leaves all three numbers at kNone, so
  // its cells stay empty.
  switch (e.kind) {
    case EventKind::kAspect:
    case EventKind::kDegreeTransit:
    case EventKind::kLunation:
    case EventKind::kEclipse:
    case EventKind::kMidpoint:  // position 2: the midpoint
      n = {e.lon1, e.lon2, e.speed1};
      break;
    case EventKind::kVoidOfCourse:  // position 2: the body of the last aspect
      // A void-of-course period that begins at an ingress has no last aspect, so it has no second
      // position.
      n = {e.lon1, e.detail == event_detail::kVoidFromIngress ? kNone : e.lon2, e.speed1};
      break;
    case EventKind::kDeclinationAspect:
    case EventKind::kMirror:
      n = {e.decl1, e.decl2, e.speed1};
      break;
    case EventKind::kOutOfBounds:
      n = {e.decl1, kNone, e.speed1};
      break;
    case EventKind::kZeroCrossing:
    case EventKind::kExtreme:
      // Zero crossings and extremes show declination, but their speed column takes geoSpeed1
      // rather than speed1.
      n = {e.decl1, kNone, e.geoSpeed1};
      break;
    case EventKind::kStation:
      // A station shows geoLon1 and geoSpeed1 instead of lon1 and speed1.
      n = {e.geoLon1, kNone, e.geoSpeed1};
      break;
  }
  return n;
}

// The second body's part, read from the fields the exports read: the P2
// body (", natal"), the degree or the sign entered, the Sun or the Moon of
// a lunation or an eclipse, the last aspect of a void-of-course period, the
// pair of a midpoint.
}  // namespace

std::string SecondBodyText(const EventCaptions& q, const EventPass& pass, const Event& e) {
  switch (e.kind) {
    case EventKind::kDegreeTransit:
      if (Ingress(pass, e)) return SignEntered(e);
      return "degree " + GeneralNumberText(e.lon2);
    case EventKind::kLunation:
    // The Sun or Moon of a lunation is named from the P1 captions (set 1), not the P2 ones.
    case EventKind::kEclipse: return BodyName(q, e.p2, 1);
    case EventKind::kVoidOfCourse:
      if (e.detail == event_detail::kVoidFromIngress) return "no aspect in " + SignAbbreviation(e.signDuring);
      return "last " + AspectText(q, e) + " " + BodyName(q, e.p2, 2);
    // Set 0 turns an index that names no body into an empty text, so a bad pair entry shows as a
    // bare "/" side.
    case EventKind::kMidpoint: return BodyName(q, e.pair[0], 0) + "/" + BodyName(q, e.pair[1], 0);
    case EventKind::kAspect:
    case EventKind::kDeclinationAspect:
    // The ", natal" suffix appears only for aspect-like kinds, and only when the pass is natal.
    case EventKind::kMirror: return BodyName(q, e.p2, 2) + (pass.natal ? ", natal" : "");
    default: return std::string();
  }
}

namespace {

const char* RunText(const EventPass& pass, const Event& e) {
  switch (e.kind) {
    case EventKind::kOutOfBounds: return "out of bounds";
    case EventKind::kLunation: return "lunations";
    case EventKind::kEclipse: return "eclipses";
    case EventKind::kVoidOfCourse: return "void of course";
    case EventKind::kMidpoint: return "midpoints";
    case EventKind::kDegreeTransit: return "transit to degree";
    default:
      // Kinds not listed above fall through to here. One-body kinds are "single body"; all others
      // are transits, told apart by the pass's natal flag.
      if (OneBody(e.kind)) return "single body";
      return pass.natal ? "transit to natal" : "transit to transit";
  }
}

// The start or end of what an event spans (0: none, or not found).
double InfluenceMoment(const EventPass& pass, const Event& e, bool start) {
  // A 0 result covers two cases: an event that does not last, and one whose span end was not
  // found. Callers check EventLasts themselves to tell the two apart.
  if (!EventLasts(pass, e)) return 0;
  return start ? e.influenceStart : e.influenceEnd;
}

std::string Cleaned(std::string text, char with) {
  for (char& c : text)
    if (c == '\t' || c == '\r' || c == '\n') c = with;
  return text;
}

std::string CsvField(const std::string& text) {
  // A field is quoted only when it holds a comma, a quote, a CR or an LF. Inside the quotes, each
  // quote is doubled; for example, a"b becomes "a""b".
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

// An empty numeric cell becomes an empty CSV field rather than "-inf".
std::string CsvNumber(double value) { return value == kNone ? std::string() : GeneralNumberText(value); }

}  // namespace

std::vector<EventRef> ExploredEvents(const Result& result) {
  std::vector<EventRef> rows;
  // Only the events listed in each run's byTime are included. The reference stores the run index
  // together with the index into that run's events.
  for (size_t p = 0; p < result.runs.size(); ++p)
    for (int32_t i : result.runs[p].byTime) rows.push_back({static_cast<int32_t>(p), i});
  // The sort must be stable. Events at the same jd then keep their run order, and within a run the
  // byTime order they were pushed in.
  std::stable_sort(rows.begin(), rows.end(), [&](const EventRef& a, const EventRef& b) {
    return EventAt(result, a).jd < EventAt(result, b).jd;
  });
  return rows;
}

const EventPass& PassOf(const Result& result, EventRef r) { return result.runs[static_cast<size_t>(r.pass)]; }

Event EventAt(const Result& result, EventRef r) {
  return PassOf(result, r).events[static_cast<size_t>(r.index)];
}

const char* ExploreHeading(int column) {
  static constexpr const char* kHeadings[kExploreColumnCount] = {
      "Local time", "UTC",        "Body 1",          "Event",         "Body 2", "Position 1",
      "Position 2", "Speed 1",    "Start", "End", "Run",    "Julian day", "Magnitude"};
  // A column outside the table gets an empty heading.
  return column >= 0 && column < kExploreColumnCount ? kHeadings[column] : "";
}

bool ExploreColumnIsNumeric(int column) {
  switch (column) {
    // Both time columns count as numeric because CellNumber gives them the event's Julian day.
    case kColLocalTime:
    case kColUtc:
    case kColPosition1:
    case kColPosition2:
    case kColSpeed1:
    case kColInfluenceStart:
    case kColInfluenceEnd:
    case kColJulianDay:
    case kColMagnitude:
      return true;
    default:
      return false;
  }
}

bool HasMagnitudes(const Result& result) {
  // This scans every event of every run, including events that byTime does not list.
  for (const EventPass& pass : result.runs)
    for (const Event& e : pass.events)
      if (e.kind == EventKind::kEclipse) return true;
  return false;
}

std::string BodyName(const EventCaptions& captions, int16_t body, int set) {
  // An out-of-range index yields "body N" for sets 1 and 2, and empty for set 0. Set 2 reads the
  // P2 captions; any other set reads the P1 captions.
  if (body < 0 || body > kLastBodyIndex) return set == 0 ? std::string() : "body " + IntegerText(body);
  return TrimBlanks((set == 2 ? captions.p2 : captions.p1)[static_cast<size_t>(body)]);
}

std::string BodyName(const Result& result, int16_t body, int set) {
  return BodyName(result.style.captions(), body, set);
}

std::string EventName(const Result& result, const EventPass& pass, const Event& e) {
  return EventName(result.style.captions(), pass, e);
}

std::string EventName(const EventCaptions& q, const EventPass& pass, const Event& e) {
  // The order of these checks matters. One-body kinds, mirrors, declination aspects and ingresses
  // are named before the slot is checked, because their slot is not an aspect index.
  if (OneBody(e.kind)) return SingleBodyLabel(e);
  if (e.kind == EventKind::kMirror) return "30 mirror";
  if (e.kind == EventKind::kDeclinationAspect) return e.slot == kParallelSlot ? "parallel" : "contra-parallel";
  if (Ingress(pass, e)) return "ingress";
  switch (e.kind) {
    case EventKind::kLunation:
    case EventKind::kEclipse:
    case EventKind::kVoidOfCourse: return SingleBodyLabel(e);
    default: break;
  }
  // An aspect slot outside the caption table is shown as its number rather than being indexed.
  if (e.slot < 0 || e.slot > kLastAspectIndex) return "slot " + IntegerText(e.slot);
  return AspectText(q, e);
}

bool EventInvolves(const Event& e, int16_t body) {
  if (e.p1 == body) return true;
  // One-body events and degree transits involve only p1. Their p2 is never compared.
  if (OneBody(e.kind) || e.kind == EventKind::kDegreeTransit) return false;
  if (e.kind == EventKind::kMidpoint) return e.pair[0] == body || e.pair[1] == body;
  return e.p2 == body;
}

namespace {

double CellNumber(const EventPass& pass, const Event& e, int column) {
  const RowNumbers n = NumbersOf(e);
  switch (column) {
    // Local time, UTC and Julian day all sort by jd, so they always give the same order.
    case kColLocalTime:
    case kColUtc:
    case kColJulianDay:
      return e.jd;
    case kColPosition1: return n.position1;
    case kColPosition2: return n.position2;
    case kColSpeed1: return n.speed1;
    case kColMagnitude: return e.kind == EventKind::kEclipse ? e.magnitude : kNone;
    case kColInfluenceStart:
    case kColInfluenceEnd: {
      const double jd = InfluenceMoment(pass, e, column == kColInfluenceStart);
      // A moment of 0 (no span, or not found) sorts as an empty cell.
      return jd == 0 ? kNone : jd;
    }
    default:
      return kNone;
  }
}

// A cell's text, named with the captions and dated in the zone given.
std::string CellText(const EventCaptions& captions, const TimeZone& zone, const EventPass& pass, const Event& e,
                     int column) {
  const RowNumbers n = NumbersOf(e);
  switch (column) {
    case kColLocalTime: return TimeText(e.jd, zone);
    // UTC is written with zone 0, the same way IsoUtcText writes it.
    case kColUtc: return TimeText(e.jd, 0);
    case kColBody1: return BodyName(captions, e.p1, 1);
    case kColEvent: return EventName(captions, pass, e);
    case kColBody2: return SecondBodyText(captions, pass, e);
    case kColPosition1: return n.position1 == kNone ? std::string() : PositionText(e, n.position1);
    case kColPosition2: return n.position2 == kNone ? std::string() : PositionText(e, n.position2);
    case kColSpeed1: return n.speed1 == kNone ? std::string() : DegreesText(n.speed1);
    case kColInfluenceStart:
    case kColInfluenceEnd: {
      const double jd = InfluenceMoment(pass, e, column == kColInfluenceStart);
      // EventLasts is checked first so that an event without a span stays empty, while a lasting
      // event whose moment came back 0 reads "not found".
      if (!EventLasts(pass, e)) return std::string();
      return jd == 0 ? std::string("not found") : TimeText(jd, zone);
    }
    case kColRun: return RunText(pass, e);
    case kColJulianDay: return FormatPicture(e.jd, "0.000000");
    case kColMagnitude: return e.kind == EventKind::kEclipse ? FormatPicture(e.magnitude, "0.0000") : std::string();
    default: return std::string();
  }
}

}  // namespace

double ExploreCellNumber(const Result& result, EventRef r, int column) {
  return CellNumber(PassOf(result, r), EventAt(result, r), column);
}

std::string ExploreCellText(const Result& result, EventRef r, int column) {
  return CellText(result.style.captions(), result.style.zone, PassOf(result, r), EventAt(result, r), column);
}

std::string ExploreTsv(const Result& result, const std::vector<EventRef>& rows) {
  // The captions are fetched once, before the row loop, rather than once per cell.
  const EventCaptions captions = result.style.captions();
  const TimeZone& zone = result.style.zone;
  std::string out;
  for (int c = 0; c < kExploreColumnCount; ++c) out += (c ? "\t" : "") + std::string(ExploreHeading(c));
  out += kLineEnd;
  for (const EventRef& r : rows) {
    const EventPass& pass = PassOf(result, r);
    const Event& e = EventAt(result, r);
    for (int c = 0; c < kExploreColumnCount; ++c)
      out += (c ? "\t" : "") + Cleaned(CellText(captions, zone, pass, e, c), ' ');
    out += kLineEnd;
  }
  return out;
}

std::string IsoUtcText(double jd) {
  const LocalTime t = EventLocalTime(jd, 0);
  std::string text = FormatIsoLocalTime(t);
  if (text.empty()) return text;
  // Index 10 is the blank between "yyyy-mm-dd" and the time, and it is replaced by 'T'. An empty
  // text (a year out of range) is returned before this, so it is never indexed.
  text[10] = 'T';
  return text + "Z";
}

std::string IsoLocalText(double jd, const TimeZone& zone) {
  const LocalTime t = EventLocalTime(jd, zone);
  std::string text = FormatIsoLocalTime(t);
  if (text.empty()) return text;
  text[10] = 'T';
  // The offset east of Greenwich in force then, when ISO 8601 can write it.
  const double minutes = -zone.HoursWestAt(jd) * 60.0;
  const double whole = std::round(minutes);
  // An offset that is not a whole minute, or is a day or more, cannot be written as ±hh:mm, so the
  // time is returned without an offset.
  if (std::fabs(minutes - whole) > 1e-6 || std::fabs(whole) >= 24 * 60) return text;
  const int m = static_cast<int>(std::lround(std::fabs(whole)));  // below 24 h
  char offset[32];
  std::snprintf(offset, sizeof offset, "%c%02d:%02d", whole < 0 ? '-' : '+', m / 60, m % 60);
  return text + offset;
}

std::string ExploreCsv(const Result& result, const std::vector<EventRef>& rows) {
  std::string out;
  for (int c = 0; c < kExploreColumnCount; ++c) out += (c ? "," : "") + CsvField(ExploreHeading(c));
  out += kLineEnd;
  const EventCaptions captions = result.style.captions();
  const TimeZone& tz = result.style.zone;
  for (const EventRef& r : rows) {
    const EventPass& pass = PassOf(result, r);
    const Event& e = EventAt(result, r);
    std::string line;
    for (int c = 0; c < kExploreColumnCount; ++c) {
      std::string field;
      // The time and influence columns use ISO texts, and the numeric columns use plain numbers
      // with empty for kNone. Every other column takes the table's own text. CsvField then quotes
      // each field as needed.
      switch (c) {
        case kColLocalTime: field = IsoLocalText(e.jd, tz); break;
        case kColUtc: field = IsoUtcText(e.jd); break;
        case kColPosition1:
        case kColPosition2:
        case kColSpeed1:
        case kColJulianDay:
        case kColMagnitude:
          field = CsvNumber(CellNumber(pass, e, c));
          break;
        case kColInfluenceStart:
        case kColInfluenceEnd: {
          const double jd = InfluenceMoment(pass, e, c == kColInfluenceStart);
          // As in the table, an event without a span is empty, and a lasting event whose moment
          // was not found is "not found".
          field = !EventLasts(pass, e) ? std::string() : jd == 0 ? std::string("not found") : IsoLocalText(jd, tz);
          break;
        }
        default:
          field = CellText(captions, tz, pass, e, c);
      }
      line += (c ? "," : "") + CsvField(field);
    }
    out += line + kLineEnd;
  }
  return out;
}

}  // namespace quenfar
