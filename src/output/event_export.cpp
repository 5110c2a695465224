/*
 * Turns the events of a command's runs into JSON objects, streamed as JSON Lines, and into an RFC
 * 5545 calendar, then writes either to a path the user chose. Both walk every run in its byTime
 * order through ForEachEvent. ValuesOf gathers each event's bodies and positions, which feed the
 * JSON arrays and the calendar DESCRIPTION; KindName, Summary and the captions supply the words.
 * The calendar takes two passes over the same events: the first finds the seconds that more than
 * one event falls on, and the second writes the VEVENTs and numbers any UIDs that clash. Each
 * string form collects the pieces its sink form emits.
 */
#include "output/event_export.h"

#include <cmath>
#include <ctime>
#include <cstdio>
#include <algorithm>
#include <cstdint>
#include <set>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/named_output.h"
#include "astro/comma_items.h"
#include "astro/time_conversions.h"
#include "base/number_text.h"
#include "output/event_views.h"
#include "output/more_listings.h"
#include "output/named_layouts.h"

namespace quenfar {
namespace {

using Json = nlohmann::ordered_json;

// Gives each kind a fixed lower-case name, used as the JSON "kind" and inside calendar UIDs, so
// renaming a kind changes every UID built from it. A value outside the enumerators gets "event".
const char* KindName(EventKind kind) {
  switch (kind) {
    case EventKind::kAspect: return "aspect";
    case EventKind::kDegreeTransit: return "degree_transit";
    case EventKind::kDeclinationAspect: return "declination_aspect";
    case EventKind::kMirror: return "mirror";
    case EventKind::kZeroCrossing: return "zero_crossing";
    case EventKind::kExtreme: return "extreme";
    case EventKind::kStation: return "station";
    case EventKind::kOutOfBounds: return "out_of_bounds";
    case EventKind::kLunation: return "lunation";
    case EventKind::kEclipse: return "eclipse";
    case EventKind::kVoidOfCourse: return "void_of_course";
    case EventKind::kMidpoint: return "midpoint";
  }
  return "event";
}

// "yyyy-mm-ddThh:mm:ss" of a local time; empty for a year outside 1..9999.
std::string IsoT(const LocalTime& t) {
  std::string text = FormatIsoLocalTime(t);
  // FormatIsoLocalTime puts a separator after the ten-character date; overwriting index 10 turns
  // the text into an ISO date-time. An empty text, from a year out of range, stays empty.
  if (!text.empty()) text[10] = 'T';
  return text;
}

// "+05:30" or "-08:00" for an offset in hours west, and "-03:06:28" for one
// with seconds (the local mean times before about 1920), so that the local
// time read with its offset is the very moment of "utc".
std::string Offset(double zoneWest) {
  // Hours west are negated into seconds east and rounded: zoneWest -5.5 gives 19800, a whole
  // number of minutes, so "+05:30"; zoneWest 8 gives -28800 and "-08:00".
  const long seconds = std::lround(-zoneWest * 3600.0);
  const long size = std::labs(seconds);
  char text[64];
  if (size % 60 == 0)
    std::snprintf(text, sizeof text, "%c%02ld:%02ld", seconds < 0 ? '-' : '+', size / 3600, size / 60 % 60);
  else
    std::snprintf(text, sizeof text, "%c%02ld:%02ld:%02ld", seconds < 0 ? '-' : '+', size / 3600, size / 60 % 60,
                  size % 60);
  return text;
}

Json Utc(double jd) {
  // Offset 0 and the proleptic Gregorian calendar, the same as ICalendarTime uses, so "utc" and
  // the calendar agree.
  const std::string t = IsoT(EventLocalTime(jd, 0.0, DateCalendar::kProlepticGregorian));
  return t.empty() ? Json(nullptr) : Json(t + "Z");
}

Json Moment(double jd) { return jd == 0 ? Json(nullptr) : Json(jd); }

// Parallel lists for one event. For a midpoint the three value lists hold one entry fewer than
// bodies, because the last two bodies share one entry.
struct Values {
  std::vector<int16_t> bodies;
  std::vector<Json> longitudes, declinations, speeds;
};

// The bodies of an event with their values, in the set frames as the
// listing shows them (declinations geocentric where the event has only those).
Values ValuesOf(const Event& e) {
  Values v;
  const auto one = [&](int16_t body, double lon, Json decl, double speed) {
    v.bodies.push_back(body);
    v.longitudes.emplace_back(lon);
    v.declinations.push_back(std::move(decl));
    v.speeds.emplace_back(speed);
  };
  // The fields read depend on the kind. Aspects, lunations and degree transits use the set-frame
  // longitude with the geocentric declination. Zero crossings, extremes and stations use the
  // geocentric longitude and speed. A void begun at an ingress has no second body.
  switch (e.kind) {
    case EventKind::kAspect:
    case EventKind::kLunation:
      one(e.p1, e.lon1, e.geoDecl1, e.speed1);
      one(e.p2, e.lon2, e.geoDecl2, e.speed2);
      break;
    case EventKind::kDeclinationAspect:
    case EventKind::kMirror:
    case EventKind::kEclipse:
      one(e.p1, e.lon1, e.decl1, e.speed1);
      one(e.p2, e.lon2, e.decl2, e.speed2);
      break;
    case EventKind::kDegreeTransit: one(e.p1, e.lon1, e.geoDecl1, e.speed1); break;
    case EventKind::kZeroCrossing:
    case EventKind::kExtreme: one(e.p1, e.geoLon1, e.decl1, e.geoSpeed1); break;
    case EventKind::kStation: one(e.p1, e.geoLon1, e.geoDecl1, e.geoSpeed1); break;
    case EventKind::kOutOfBounds: one(e.p1, e.lon1, e.decl1, e.speed1); break;
    case EventKind::kVoidOfCourse:
      one(e.p1, e.lon1, e.geoDecl1, e.speed1);
      if (e.detail != event_detail::kVoidFromIngress) one(e.p2, e.lon2, e.geoDecl2, e.speed2);
      break;
    case EventKind::kMidpoint:
      one(e.p1, e.lon1, e.decl1, e.speed1);
      v.bodies.push_back(e.pair[0]);
      v.bodies.push_back(e.pair[1]);
      v.longitudes.emplace_back(e.lon2);  // the midpoint stands for the pair
      v.declinations.emplace_back(nullptr);
      v.speeds.emplace_back(e.speed2);
      break;
  }
  return v;
}

// ordered_json keeps keys in insertion order, so the order of assignments here is the field order
// of each output line. Optional keys are added only when they apply.
Json EventObject(const EventCaptions& q, const EventPass& pass, const Event& e, const TimeZone& zone) {
  Json o;
  o["jd"] = e.jd;
  o["utc"] = Utc(e.jd);
  const std::string local = IsoT(EventLocalTime(e.jd, zone, DateCalendar::kProlepticGregorian));
  // The offset is the zone's offset at this moment, so a summer event and a winter event carry
  // different offsets.
  o["local"] = local.empty() ? Json(nullptr) : Json(local + Offset(zone.HoursWestAt(e.jd)));
  o["kind"] = KindName(e.kind);
  const Values v = ValuesOf(e);
  Json bodies = Json::array();
  for (int16_t b : v.bodies) bodies.push_back(BodyName(q, b));
  o["bodies"] = bodies;
  const std::string aspect = AspectText(q, e);
  if (!aspect.empty()) o["aspect"] = aspect;
  const std::string label = SingleBodyLabel(e);
  if (!label.empty()) o["label"] = label;
  o["longitudes"] = v.longitudes;
  o["declinations"] = v.declinations;
  o["speeds"] = v.speeds;
  // The window is written whenever the event lasts, even if an end was not found; Moment turns a
  // missing end into null.
  if (EventLasts(pass, e)) {
    o["start_jd"] = Moment(e.influenceStart);
    o["end_jd"] = Moment(e.influenceEnd);
  }
  switch (e.kind) {
    case EventKind::kAspect: o["natal"] = pass.natal; break;
    case EventKind::kDegreeTransit:
      o["degree"] = e.lon2;
      o["sign_after"] = e.signAfter;
      break;
    case EventKind::kOutOfBounds:
      o["hemisphere"] = e.decl1 >= 0 ? "N" : "S";
      o["obliquity"] = e.obliquity;
      // Null rather than a number when the moment of greatest declination was not found (peakJd
      // 0).
      o["greatest_declination"] = e.peakJd == 0 ? Json(nullptr) : Json(e.peakValue);
      o["greatest_jd"] = Moment(e.peakJd);
      break;
    case EventKind::kLunation:
      o["phase"] = LunationName(e.detail);
      o["angle"] = e.angle;
      break;
    case EventKind::kEclipse:
      o["eclipse"] = (e.detail & event_detail::kLunar) ? "lunar" : "solar";
      o["magnitude"] = e.magnitude;
      break;
    case EventKind::kVoidOfCourse:
      o["sign"] = e.signDuring;
      o["sign_after"] = e.signAfter;
      break;
    case EventKind::kMidpoint:
      o["pair"] = PairCaption(q, e.pair[0], e.pair[1]);
      o["angle"] = e.angle;
      break;
    default: break;
  }
  return o;
}

// Every event of every run, each run by time.
template <typename F>
void ForEachEvent(const std::vector<EventPass>& runs, F f) {
  // byTime holds indices into pass.events, so the events are visited in time order without
  // reordering the stored list. Runs follow one another in the order given.
  for (const EventPass& pass : runs)
    for (int32_t i : pass.byTime) f(pass, pass.events[static_cast<size_t>(i)]);
}

// The digits of a "yyyymmddThhmmssZ" moment as one number (-1 for none).
int64_t SecondOf(const std::string& moment) {
  // Only digits are kept, so "20240101T120000Z" becomes 20240101120000. An empty moment (a year a
  // calendar cannot hold) gives -1, so all such events share that key.
  if (moment.empty()) return -1;
  int64_t n = 0;
  for (char c : moment)
    if (c >= '0' && c <= '9') n = n * 10 + (c - '0');
  return n;
}

// Text of a TEXT value: backslash, semicolon, comma and line ends escaped.
std::string EscapedText(const std::string& text) {
  // Carriage returns, tabs, other bytes below 0x20 and DEL are dropped. Bytes 0x80 and above pass
  // through, so UTF-8 text is kept.
  std::string out;
  for (char c : text) {
    if (c == '\\' || c == ';' || c == ',') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) {
      out += c;
    }
  }
  return out;
}

// A content line folded after 75 octets (never inside a UTF-8 character),
// each piece ended by CR LF, each continuation begun by a blank.
std::string Folded(const std::string& line) {
  std::string out;
  size_t pos = 0, limit = 75;
  // The first piece may hold 75 octets and each later one 74 plus its leading blank, so a
  // 160-octet line becomes pieces of 75, 74 and 11.
  while (line.size() - pos > limit) {
    size_t cut = pos + limit;
    while (cut > pos + 1 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    out += line.substr(pos, cut - pos) + "\r\n ";
    pos = cut;
    limit = 74;  // the blank counts
  }
  return out + line.substr(pos) + "\r\n";
}

// Builds the one-line SUMMARY from the body, the aspect caption and the other body or the degree.
// An ingress pass names the sign entered instead. Lunations and eclipses use their label alone;
// the other single-body kinds use the body with its label.
std::string Summary(const EventCaptions& q, const EventPass& pass, const Event& e) {
  const std::string p1 = BodyName(q, e.p1);
  switch (e.kind) {
    case EventKind::kAspect:
      return p1 + " " + AspectText(q, e) + (pass.natal ? " natal " : " ") + BodyName(q, e.p2);
    case EventKind::kDegreeTransit:
      if (pass.calcMode == CalcMode::kIngresses) return p1 + " enters " + SignAbbreviation(e.signAfter);
      return p1 + " " + AspectText(q, e) + " " + FormatPicture(e.lon2, "0.000");
    case EventKind::kDeclinationAspect:
    case EventKind::kMirror: return p1 + " " + AspectText(q, e) + " " + BodyName(q, e.p2);
    case EventKind::kLunation:
    case EventKind::kEclipse: return SingleBodyLabel(e);
    case EventKind::kMidpoint: return p1 + " " + AspectText(q, e) + " " + PairCaption(q, e.pair[0], e.pair[1]);
    default: return p1 + " " + SingleBodyLabel(e);
  }
}

std::string Description(const EventCaptions& q, const Event& e) {
  std::string text =
      "Exact: " + FormatIsoLocalTime(EventLocalTime(e.jd, 0.0, DateCalendar::kProlepticGregorian)) + " UT";
  const Values v = ValuesOf(e);
  // The smaller count covers a midpoint, which has three bodies but two positions; its second
  // position is named by the pair caption.
  const size_t positions = std::min(v.longitudes.size(), v.bodies.size());
  for (size_t n = 0; n < positions; ++n) {
    const std::string name = e.kind == EventKind::kMidpoint && n == 1 ? PairCaption(q, e.pair[0], e.pair[1]) : BodyName(q, v.bodies[n]);
    text += "\n" + name + " " + FormatPicture(v.longitudes[n].get<double>(), "0.0000");
    if (v.declinations[n].is_number()) text += " decl " + FormatPicture(v.declinations[n].get<double>(), "0.0000");
  }
  if (e.kind == EventKind::kEclipse) text += "\nMagnitude " + FormatPicture(e.magnitude, "0.0000");
  if (e.kind == EventKind::kOutOfBounds && e.peakJd != 0)
    text += "\nGreatest declination " + FormatPicture(e.peakValue, "0.0000") + " at " +
            FormatIsoLocalTime(EventLocalTime(e.peakJd, 0.0, DateCalendar::kProlepticGregorian)) + " UT";
  return text;
}

}  // namespace

std::string ICalendarTime(double jd) {
  const LocalTime t = EventLocalTime(jd, 0.0, DateCalendar::kProlepticGregorian);
  if (!t.Representable()) return std::string();
  char text[24];
  std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02dZ", t.when.date.year, t.when.date.month, t.when.date.day,
                t.when.hour, t.when.minute, t.when.second);
  return text;
}

std::vector<nlohmann::ordered_json> EventsAsJson(const std::vector<EventPass>& runs, const EventCaptions& q,
                                                 const TimeZone& zone) {
  std::vector<Json> objects;
  ForEachEvent(runs, [&](const EventPass& pass, const Event& e) { objects.push_back(EventObject(q, pass, e, zone)); });
  return objects;
}

std::string EventsAsJsonLines(const std::vector<EventPass>& runs, const EventCaptions& q, const TimeZone& zone) {
  std::string text;
  EventsAsJsonLines(runs, q, zone, [&text](std::string_view piece) { text += piece; });
  return text;
}

void EventsAsJsonLines(const std::vector<EventPass>& runs, const EventCaptions& q, const TimeZone& zone,
                       const TextSink& sink) {
  ListingBuffer text(sink);
  ForEachEvent(runs, [&](const EventPass& pass, const Event& e) {
    text += EventObject(q, pass, e, zone).dump() + "\n";
  });
}

std::string EventsAsICalendar(const std::vector<EventPass>& runs, const EventCaptions& q, const std::string& versionText,
                              const std::string& dtstamp) {
  std::string text;
  EventsAsICalendar(runs, q, versionText, dtstamp, [&text](std::string_view piece) { text += piece; });
  return text;
}

void EventsAsICalendar(const std::vector<EventPass>& runs, const EventCaptions& q, const std::string& versionText,
                       const std::string& dtstamp, const TextSink& sink) {
  ListingBuffer text(sink);
  // PRODID is folded because a long version text can push it past 75 octets; the fixed lines are
  // short enough as they are.
  text += "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n" + Folded("PRODID:-//Quenfar//Quenfar " + versionText + "//EN") +
          "CALSCALE:GREGORIAN\r\n";
  // A UID begins with its event's second: only events that share their
  // second with another can be given the same one, and only theirs are kept
  // to tell them apart.
  std::vector<int64_t> seconds;
  // First pass: one key per exact second, including events the second pass skips because their
  // start cannot be represented.
  ForEachEvent(runs, [&](const EventPass&, const Event& e) { seconds.push_back(SecondOf(ICalendarTime(e.jd))); });
  std::sort(seconds.begin(), seconds.end());
  std::unordered_set<int64_t> shared;
  // After sorting, equal keys sit next to each other, so any value that repeats is a second shared
  // by two or more events.
  for (size_t i = 1; i < seconds.size(); ++i)
    if (seconds[i] == seconds[i - 1]) shared.insert(seconds[i]);
  seconds = std::vector<int64_t>();
  std::set<std::string> uids;
  ForEachEvent(runs, [&](const EventPass& pass, const Event& e) {
    // DTSTART defaults to the exact moment, with no end. Void-of-course periods, and influence
    // windows with both ends found, replace both times. A spell going out of bounds keeps its
    // moment as the start and gains an end.
    double start = e.jd, end = 0;
    if (e.kind == EventKind::kVoidOfCourse) {
      start = e.influenceStart;
      end = e.influenceEnd;
    } else if (e.kind == EventKind::kOutOfBounds && e.detail == event_detail::kGoesOut) {
      end = e.influenceEnd;
    } else if (e.kind == EventKind::kAspect && pass.calcMode == CalcMode::kInfluence && e.influenceStart != 0 && e.influenceEnd != 0) {
      start = e.influenceStart;
      end = e.influenceEnd;
    }
    const std::string dtstart = ICalendarTime(start);
    if (dtstart.empty()) return;  // a year a calendar cannot hold
    std::string dtend = end != 0 ? ICalendarTime(end) : std::string();
    // An end that cannot be represented, or that is not after the start, is dropped. Strings in
    // this fixed format compare in time order.
    if (!dtend.empty() && dtend <= dtstart) dtend.clear();
    const bool midpoint = e.kind == EventKind::kMidpoint;
    // The UID joins the exact second, the kind, the bodies (both pair bodies for a midpoint), the
    // slot, the detail and a natal mark, so the same event exported again gets the same UID.
    std::string uid = ICalendarTime(e.jd) + "-" + KindName(e.kind) + "-" + IntegerText(e.p1) + "-" +
                      IntegerText(midpoint ? e.pair[0] : e.p2) + (midpoint ? "-" + IntegerText(e.pair[1]) : std::string()) +
                      "-" + IntegerText(e.slot) + "-" +
                      IntegerText(e.detail) + (pass.natal ? "-natal" : "");
    // UIDs can clash only within a shared second. The first event keeps its UID; a later identical
    // one becomes base-2, then base-3, and so on, in walk order.
    if (shared.count(SecondOf(ICalendarTime(e.jd)))) {
      const std::string base = uid;
      for (int n = 2; uids.count(uid); ++n) uid = base + "-" + std::to_string(n);
      uids.insert(uid);
    }
    text += "BEGIN:VEVENT\r\n";
    text += Folded("UID:" + uid + "@quenfar");
    text += "DTSTAMP:" + dtstamp + "\r\n";
    text += "DTSTART:" + dtstart + "\r\n";
    if (!dtend.empty()) text += "DTEND:" + dtend + "\r\n";
    text += Folded("SUMMARY:" + EscapedText(Summary(q, pass, e)));
    text += Folded("DESCRIPTION:" + EscapedText(Description(q, e)));
    text += "TRANSP:TRANSPARENT\r\nEND:VEVENT\r\n";
  });
  text += "END:VCALENDAR\r\n";
}

std::string WriteExportFile(const std::string& path, const std::string& text) {
  return WriteNamedOutput(path, text);
}

std::string WriteExportFile(const std::string& path, const std::function<void(const TextSink&)>& produce) {
  // Passes the PieceWriter on as a TextSink, so the producer's pieces reach the file as they are
  // made.
  return WriteNamedOutputInPieces(path, [&produce](const PieceWriter& write) {
    const TextSink sink = write;
    produce(sink);
  });
}

// The moment the calendar's DTSTAMP names: now, UTC.
std::string NowAsICalendarStamp() {
  // gmtime_r fills a tm the caller owns, and strftime gives the same 16-character form that
  // ICalendarTime produces.
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

}  // namespace quenfar
