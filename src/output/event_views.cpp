/*
 * Turns typed events into the pieces that listings, tables and data files show: single-body
 * labels, aspect captions, local-time texts, the 15-cell data-output row and the event-table
 * cells. Each function reads one Event, sometimes with its pass's calculation mode, and keeps no
 * state. CaptionColumn alone holds a width, measured once over a pass and then applied to every
 * caption it pads. DataOutputRow and EventTableCells choose their columns by kind, and any cell a
 * kind does not set stays empty.
 */
#include "output/event_views.h"

#include <algorithm>
#include <cmath>

#include "astro/aspect_catalogue.h"
#include "astro/comma_items.h"
#include "astro/time_conversions.h"
#include "astro/zodiac_signs.h"
#include "base/number_text.h"

namespace quenfar {
namespace {

constexpr int16_t kTrueNode = 11;
constexpr int16_t kMeanNode = 10;

// The kinds the event table shows with a label in place of a second body. Void of course is among
// them, even though it may carry a second body.
bool OneBody(EventKind k) {
  return k == EventKind::kZeroCrossing || k == EventKind::kExtreme || k == EventKind::kStation ||
         k == EventKind::kOutOfBounds || k == EventKind::kLunation || k == EventKind::kEclipse ||
         k == EventKind::kVoidOfCourse;
}

// Record codes of the data-output rows of the kinds that came later.
constexpr int16_t kOutOfBoundsRecord = 21, kLunationRecord = 22, kEclipseRecord = 23, kVoidRecord = 24,
                  kMidpointRecord = 25;

}  // namespace

// Brings the difference into 0..360 for longitudes in that range. p1 10 and p2 350 give 20, so
// "1"; p1 350 and p2 10 give 340, so "-1"; exactly 180 counts as "1".
const char* RelativePositionMark(double p1Lon, double p2Lon) {
  double d = p1Lon - p2Lon;
  if (d < 0) d += 360.0;
  return d > 180.0 ? "-1" : "1";
}

int SignNumber(double longitude) { return SignOfLongitude(longitude); }

// Degree transits and voids report the sign they name, not the sign of the body's longitude at the
// moment.
int SignOfEvent(const Event& e) {
  switch (e.kind) {
    case EventKind::kDegreeTransit: return e.signAfter;
    case EventKind::kVoidOfCourse: return e.signDuring;
    default: return SignNumber(e.lon1);
  }
}

// Rounds to a whole degree and wraps it into 0..359: 359.6 rounds to 360 and becomes 0, and -5
// becomes 355.
int16_t DegreeReached(double longitude) {
  const int16_t degree = ToInt16HalfEven(longitude);
  return static_cast<int16_t>(((degree % 360) + 360) % 360);
}

const char* SingleBodyLabel(const Event& e) {
  switch (e.kind) {
    case EventKind::kZeroCrossing: return CrossesSouthward(e) ? "N to S" : "S to N";
    case EventKind::kExtreme: return e.decl1 >= 0.0 ? "max N" : "max S";
    case EventKind::kStation: return TurnsRetrograde(e) ? "going Rx" : "going Dir";
    case EventKind::kOutOfBounds:
      if (e.detail == event_detail::kGoesOut) return e.decl1 >= 0.0 ? "out of bounds N" : "out of bounds S";
      return e.decl1 >= 0.0 ? "back in bounds N" : "back in bounds S";
    case EventKind::kLunation: return LunationName(e.detail);
    case EventKind::kEclipse: return EclipseName(e.detail);
    case EventKind::kVoidOfCourse: return "void of course";
    default: return "";
  }
}

std::string AspectText(const EventCaptions& captions, const Event& e) {
  const auto caption = [&](int16_t slot) {
    // A slot outside the catalogue gives an empty caption instead of reading past the array.
    return slot >= 0 && slot < kAspectCount ? TrimBlanks(captions.aspects[static_cast<size_t>(slot)]) : std::string();
  };
  switch (e.kind) {
    case EventKind::kAspect:
    case EventKind::kDegreeTransit:
    case EventKind::kDeclinationAspect:
    case EventKind::kMidpoint: return caption(e.slot);
    case EventKind::kMirror: return "c30";
    case EventKind::kVoidOfCourse:
      // A void begun at an ingress has no last aspect and so no angle; any other void shows its
      // angle through the "000" pattern.
      return e.detail == event_detail::kVoidFromIngress ? std::string() : FormatPicture(e.angle, "000");
    default: return std::string();
  }
}

// Aspects last only in influence mode, where their windows were searched; out-of-bounds spells and
// voids always last.
bool EventLasts(const EventPass& pass, const Event& e) {
  return e.kind == EventKind::kOutOfBounds || e.kind == EventKind::kVoidOfCourse ||
         (e.kind == EventKind::kAspect && pass.calcMode == CalcMode::kInfluence);
}

const char* LunationName(uint8_t phase) {
  switch (phase) {
    case event_detail::kNewMoon: return "New Moon";
    case event_detail::kFirstQuarter: return "First Quarter";
    case event_detail::kFullMoon: return "Full Moon";
    case event_detail::kLastQuarter: return "Last Quarter";
    default: return "";
  }
}

const char* EclipseName(uint8_t detail) {
  // The lunar flag and the type bits are read separately. Annular and hybrid are always named
  // solar and penumbral always lunar, whatever the flag says.
  const bool lunar = (detail & event_detail::kLunar) != 0;
  switch (detail & event_detail::kEclipseTypeMask) {
    case event_detail::kTotal: return lunar ? "total lunar eclipse" : "total solar eclipse";
    case event_detail::kAnnular: return "annular solar eclipse";
    case event_detail::kHybrid: return "hybrid solar eclipse";
    case event_detail::kPartial: return lunar ? "partial lunar eclipse" : "partial solar eclipse";
    case event_detail::kPenumbral: return "penumbral lunar eclipse";
    default: return lunar ? "lunar eclipse" : "solar eclipse";
  }
}

CaptionColumn::CaptionColumn(const std::array<std::string, kBodyCount>& captions, const EventPass& pass, bool second)
    : captions_(captions) {
  // The width is the longest caption among the bodies this pass uses in the chosen column; bodies
  // outside 0..kBodyCount-1 are skipped.
  for (const Event& e : pass.events) {
    const int16_t body = second ? e.p2 : e.p1;
    if (body >= 0 && body < kBodyCount) width_ = std::max(width_, captions_[static_cast<size_t>(body)].size());
  }
}

std::string CaptionColumn::operator()(int16_t body) const {
  std::string caption = body >= 0 && body < kBodyCount ? captions_[static_cast<size_t>(body)] : std::string();
  // Shorter captions are padded with blanks. A longer one, from a body outside the measured pass,
  // is kept whole and not cut.
  if (caption.size() < width_) caption.resize(width_, ' ');
  return caption;
}

std::string CollectListing(ListingWriter writer, const ListingStyle& style, const EventPass& pass) {
  std::string text;
  writer(style, pass, [&text](std::string_view piece) { text += piece; });
  return text;
}

std::string LocalTimeText(const DateStyle& dates, const TimeZone& zone, double jd) {
  std::string text = FormatEventTime(dates, zone, jd).Both();
  // In the hour the clocks repeat, the offset tells the two readings apart.
  if (zone.RepeatedAt(jd)) text += " " + OffsetText(zone.HoursWestAt(jd));
  return text;
}

std::string LocalTimeText(const ListingStyle& style, double jd) { return LocalTimeText(style.dates, style.zone, jd); }

std::string InfluenceTimeText(const DateStyle& dates, const TimeZone& zone, double jd) {
  // A missing time (0) becomes 19 blanks: 10, then a separator, then 8.
  if (jd == 0) return std::string(10, ' ') + " " + std::string(8, ' ');
  return LocalTimeText(dates, zone, jd);
}

std::string InfluenceTimeText(const ListingStyle& style, double jd) { return InfluenceTimeText(style.dates, style.zone, jd); }

DataRow DataOutputRow(const TimeZone& zone, const std::string& aspectCodes, const Event& e) {
  // Value-initialised, so every cell a kind does not set stays empty.
  DataRow d{};
  d[0] = e.jd;
  // Called without a calendar, unlike the JSON and iCalendar exports, which ask for proleptic
  // Gregorian.
  d[1] = FormatIsoLocalTime(EventLocalTime(e.jd, zone));
  d[2] = e.p1;
  switch (e.kind) {
    case EventKind::kAspect:
    case EventKind::kDeclinationAspect:
    case EventKind::kMirror:
      d[3] = static_cast<double>(SignNumber(e.lon1));
      // Declination aspects and mirrors store the slot minus 10; aspects translate the slot
      // through aspectCodes.
      if (e.kind != EventKind::kAspect) d[4] = static_cast<int16_t>(e.slot - 10);
      else if (e.slot < kCustomSlot) d[4] = static_cast<int16_t>(AspectCode(aspectCodes, e.slot));
      else d[4] = AspectCode(aspectCodes, e.slot);
      d[5] = e.p2;
      d[6] = static_cast<double>(SignNumber(e.lon2));
      d[7] = std::string();
      // Record codes by kind: 1 here, 2 for stations, 3 for degree transits, 13 for zero
      // crossings, 14 for extremes, and 21 to 25 for the kinds below.
      d[8] = static_cast<int16_t>(1);
      d[9] = e.geoLon1;
      d[10] = e.geoDecl1;
      d[11] = e.geoLon2;
      d[12] = e.geoDecl2;
      if (e.kind == EventKind::kAspect) {  // the longitude speeds
        d[13] = e.geoSpeed1;
        d[14] = e.geoSpeed2;
      }
      break;
    case EventKind::kDegreeTransit:
      d[3] = static_cast<double>(e.signAfter);
      for (int c = 4; c <= 7; ++c) d[static_cast<size_t>(c)] = std::string();
      d[8] = static_cast<int16_t>(3);
      // Holds the whole degree reached, not the raw longitude.
      d[9] = DegreeReached(e.geoLon1);
      d[10] = e.geoDecl1;
      break;
    case EventKind::kZeroCrossing:
    case EventKind::kExtreme:
      // An extreme of the true node is filed under the mean node's number.
      if (e.kind == EventKind::kExtreme && e.p1 == kTrueNode) d[2] = kMeanNode;
      d[3] = static_cast<double>(e.signAfter);
      d[4] = std::string();
      d[5] = std::string();
      d[6] = std::string();
      d[7] = std::string(e.northAfter ? "N" : "S");
      d[8] = static_cast<int16_t>(e.kind == EventKind::kExtreme ? 14 : 13);
      d[9] = e.geoLon1;
      d[10] = e.geoDecl1;
      break;
    case EventKind::kStation:
      // Worked from the geocentric longitude: 95 degrees gives floor(3.17) + 1 = 4.
      d[3] = std::floor(e.geoLon1 / 30.0) + 1.0;  // sign number 1..12
      d[4] = std::string();
      d[5] = std::string();
      d[6] = std::string();
      d[7] = std::string(TurnsRetrograde(e) ? "R" : "D");
      d[8] = static_cast<int16_t>(2);
      d[9] = e.geoLon1;
      d[10] = e.geoDecl1;
      break;
    // The kinds that came later have data files of their own; their rows
    // here keep the column roles: the body, its sign, a code where an
    // aspect code stands, the other body, the record code, positions.
    case EventKind::kOutOfBounds:
    case EventKind::kEclipse:
      d[3] = static_cast<double>(SignNumber(e.geoLon1));
      d[4] = static_cast<int16_t>(e.detail);
      d[5] = std::string();
      d[6] = std::string();
      d[7] = std::string(e.geoDecl1 >= 0.0 ? "N" : "S");
      d[8] = e.kind == EventKind::kOutOfBounds ? kOutOfBoundsRecord : kEclipseRecord;
      d[9] = e.geoLon1;
      d[10] = e.geoDecl1;
      d[13] = e.geoSpeed1;
      break;
    case EventKind::kLunation:
    case EventKind::kVoidOfCourse:
    case EventKind::kMidpoint:
      d[3] = static_cast<double>(e.kind == EventKind::kVoidOfCourse ? e.signDuring : SignNumber(e.geoLon1));
      // The angle to the nearest whole degree, so 89.6 gives 90.
      d[4] = static_cast<int16_t>(std::lround(e.angle));
      d[5] = e.kind == EventKind::kMidpoint ? e.pair[0] : e.p2;
      d[6] = static_cast<double>(SignNumber(e.geoLon2));
      // A midpoint's second pair body goes into the text column as digits.
      d[7] = e.kind == EventKind::kMidpoint ? IntegerText(e.pair[1]) : std::string();
      d[8] = e.kind == EventKind::kLunation ? kLunationRecord
             : e.kind == EventKind::kVoidOfCourse ? kVoidRecord : kMidpointRecord;
      d[9] = e.geoLon1;
      d[10] = e.geoDecl1;
      d[11] = e.geoLon2;
      d[12] = e.geoDecl2;
      d[13] = e.geoSpeed1;
      d[14] = e.geoSpeed2;
      break;
  }
  return d;
}

std::array<std::string, kEventLastColumn + 1> EventTableCells(const DateStyle& dates, const TimeZone& zone,
                                                               const EventPass& pass, const Event& e) {
  std::array<std::string, kEventLastColumn + 1> c{};
  c[0] = IntegerText(e.p1);
  c[3] = LocalTimeText(dates, zone, e.jd);
  // Single-body kinds fill only the body, label and time columns.
  if (OneBody(e.kind)) {
    c[2] = SingleBodyLabel(e);
    return c;
  }
  c[2] = IntegerText(e.p2);
  c[4] = FormatPicture(e.solverSpeed, "0.0000");
  c[8] = GeneralNumberText(e.speed1);
  c[9] = GeneralNumberText(e.speed2);
  if (e.kind == EventKind::kDeclinationAspect || e.kind == EventKind::kMirror) {
    // Declination aspects and mirrors return before the relative mark, influence, sign and Julian
    // day are set, so those columns stay empty; column 7 is a fixed "0".
    c[1] = e.kind == EventKind::kMirror ? "c30" : IntegerText(e.slot);
    c[5] = GeneralNumberText(e.decl1);
    c[6] = GeneralNumberText(e.decl2);
    c[7] = "0";
    return c;
  }
  c[1] = IntegerText(e.slot);  // midpoints: the pair's first body stands in column 2
  c[5] = GeneralNumberText(e.lon1);
  c[6] = GeneralNumberText(e.lon2);
  c[7] = RelativePositionMark(e.lon1, e.lon2);
  // The influence columns are filled only in influence mode and stay empty otherwise.
  if (pass.calcMode == CalcMode::kInfluence) {
    c[10] = InfluenceTimeText(dates, zone, e.influenceStart);
    c[11] = InfluenceTimeText(dates, zone, e.influenceEnd);
  }
  // The sign comes from SignOfEvent, so a degree transit shows the sign it enters.
  c[12] = IntegerText(SignOfEvent(e));
  c[13] = GeneralNumberText(e.jd);
  return c;
}

}  // namespace quenfar
