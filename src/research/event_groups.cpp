/*
 * Turns the events of a command's runs into named groups and hands them to the study.
 * EventGroupName builds each event's name from its kind, bodies and aspect. NamedEventsOf or
 * GroupEvents collect the names, sort the distinct ones to fix each group's index, and pass every
 * event through TakeIntoGroup, which drops an event lying within kSameEventDays of one its group
 * already holds. Each group also carries a key, the name it gets with the pair orders merged,
 * which seeds its random stream. StudyGroupedEvents then places each event on its base bar in a
 * time zone and runs RunStudy.
 */
#include "research/event_groups.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "base/number_text.h"
#include "output/chart/explored_events.h"
#include "output/event_views.h"

namespace quenfar {
namespace {

// The name of an event of one body, from its label in the listings.
std::string OneBodyName(const std::string& body, const Event& e) {
  const std::string label = SingleBodyLabel(e);
  // The label's last letter picks the side: a label ending in 'N' is north, and any other label,
  // an empty one too, is south.
  const bool north = label.size() >= 1 && label.back() == 'N';
  switch (e.kind) {
    // Only the exact label "going Rx" gives retrograde; every other station label reads as direct.
    case EventKind::kStation: return body + " station " + (label == "going Rx" ? "retrograde" : "direct");
    case EventKind::kOutOfBounds:
      return body + " out of bounds " + (north ? "north" : "south") +
             (e.detail == event_detail::kGoesOut ? ", start" : ", end");
    // As with stations, only the exact label "N to S" gives north to south, and any other label
    // reads south to north.
    case EventKind::kZeroCrossing: return body + " declination " + (label == "N to S" ? "north to south" : "south to north");
    case EventKind::kExtreme: return body + " declination max " + (north ? "north" : "south");
    case EventKind::kLunation:
    // Lunations and eclipses are named by their label alone, with no body in front.
    case EventKind::kEclipse: return label;
    case EventKind::kVoidOfCourse: return body + " void of course";
    default: return body + " " + label;
  }
}

// The kinds named by one body; EventGroupName sends these to OneBodyName, so their second body
// never enters the name.
bool OneBody(EventKind k) {
  return k == EventKind::kZeroCrossing || k == EventKind::kExtreme || k == EventKind::kStation ||
         k == EventKind::kOutOfBounds || k == EventKind::kLunation || k == EventKind::kEclipse ||
         k == EventKind::kVoidOfCourse;
}

}  // namespace

std::string EventGroupName(const EventCaptions& q, const EventPass& pass, const Event& e, bool mergePairOrders) {
  const std::string body1 = BodyName(q, e.p1, 1);
  if (OneBody(e.kind)) return OneBodyName(body1, e);
  const std::string what = EventName(q, pass, e);
  if (e.kind == EventKind::kMidpoint)
    return body1 + " " + what + " " + BodyName(q, e.pair[0], 2) + "/" + BodyName(q, e.pair[1], 2) + " midpoint";
  // Only pairs of two moving bodies can be merged: in a natal pass the second body is natal, and
  // the two orders stay two groups.
  const bool pairOfMoving = !pass.natal && (e.kind == EventKind::kAspect || e.kind == EventKind::kDeclinationAspect ||
                                            e.kind == EventKind::kMirror);
  // With merging on, the body with the lower number comes first, so p1 = 5, p2 = 3 and p1 = 3, p2
  // = 5 get one name.
  if (pairOfMoving && mergePairOrders && e.p2 < e.p1)
    return BodyName(q, e.p2, 1) + " " + what + " " + BodyName(q, e.p1, 1);
  // The second body as the event table shows it (", natal"; the degree; the sign entered).
  std::string body2;
  if (e.kind == EventKind::kDegreeTransit) body2 = SecondBodyText(q, pass, e);  // an ingress: the sign entered; else the degree
  else body2 = BodyName(q, e.p2, 2) + (pass.natal ? ", natal" : "");
  return body1 + " " + what + (body2.empty() ? std::string() : " " + body2);
}

// Each event gets two names: its group name under mergePairOrders, and its key with the orders
// always merged. Both orders of a pair then draw from one random stream even when they are split
// into two groups.
std::vector<NamedEvent> NamedEventsOf(const std::vector<EventPass>& runs, const EventCaptions& captions,
                                      bool mergePairOrders) {
  std::vector<NamedEvent> found;
  for (const EventPass& pass : runs)
    for (const Event& e : pass.events)
      found.push_back({EventGroupName(captions, pass, e, mergePairOrders), EventGroupName(captions, pass, e, true), e.jd});
  return found;
}

namespace {

// An event of group g at jd, unless the group has one closer than
// kSameEventDays (then counted as repeated); moments holds each group's.
void TakeIntoGroup(int32_t g, double jd, std::vector<std::vector<double>>& moments, GroupedEvents& out) {
  // seen is kept sorted, so the lower bound finds the first moment no earlier than jd -
  // kSameEventDays. If that one is also no later than jd + kSameEventDays, the event is a repeat.
  // For example, two moments half a second apart in one group: the second only adds to repeats.
  std::vector<double>& seen = moments[static_cast<size_t>(g)];
  const auto near = std::lower_bound(seen.begin(), seen.end(), jd - kSameEventDays);
  if (near != seen.end() && *near <= jd + kSameEventDays) {
    ++out.repeats;
    return;
  }
  // Inserting at the bound keeps seen sorted, since every moment from there on lies beyond jd +
  // kSameEventDays.
  seen.insert(near, jd);
  // out.jd and out.group grow in the order the events come in, not by group.
  out.jd.push_back(jd);
  out.group.push_back(g);
}

}  // namespace

GroupedEvents GroupNamedEvents(const std::vector<NamedEvent>& found) {
  GroupedEvents out;
  std::map<std::string, int32_t> index;
  std::map<std::string, std::string> keys;
  for (const NamedEvent& f : found) {
    // emplace leaves an existing entry alone, so a name's key is that of its first event.
    index.emplace(f.name, 0);
    keys.emplace(f.name, f.key);
  }
  // std::map walks the names in sorted order, so group indices follow the names; the events can be
  // placed only once every index is known.
  for (auto& [name, i] : index) {
    i = static_cast<int32_t>(out.groupNames.size());
    out.groupNames.push_back(name);
    out.groupKeys.push_back(keys[name]);
  }
  // Each group's moments, to find an event given twice.
  std::vector<std::vector<double>> moments(out.groupNames.size());
  for (const NamedEvent& f : found) TakeIntoGroup(index[f.name], f.jd, moments, out);
  return out;
}

GroupedEvents GroupEvents(const std::vector<EventPass>& runs, const EventCaptions& captions, bool mergePairOrders) {
  // As GroupNamedEvents groups NamedEventsOf, without holding a name for
  // each event: the groups are named in a first walk over the events, which
  // are taken into them in a second.
  GroupedEvents out;
  // A name's key is taken from the first event that gives the name, as in GroupNamedEvents.
  std::map<std::string, std::pair<int32_t, std::string>> groups;  // name -> index, key
  for (const EventPass& pass : runs)
    for (const Event& e : pass.events) {
      std::string name = EventGroupName(captions, pass, e, mergePairOrders);
      if (groups.count(name) == 0)
        groups.emplace(std::move(name), std::make_pair(0, EventGroupName(captions, pass, e, true)));
    }
  for (auto& [name, group] : groups) {
    group.first = static_cast<int32_t>(out.groupNames.size());
    out.groupNames.push_back(name);
    out.groupKeys.push_back(group.second);
    // The key has been copied into groupKeys; clearing it frees the map's copy, which the second
    // walk does not need.
    group.second.clear();
  }
  std::vector<std::vector<double>> moments(out.groupNames.size());
  for (const EventPass& pass : runs)
    for (const Event& e : pass.events) {
      // Each name is made again here so that no name is held per event; at() finds every name,
      // since the first walk met the same events.
      TakeIntoGroup(groups.at(EventGroupName(captions, pass, e, mergePairOrders)).first, e.jd, moments, out);
    }
  return out;
}

StudyResult StudyGroupedEvents(const GroupedEvents& grouped, const TimeZone& zone, const Series& series,
                               const StudyOptions& options) {
  StudyEvents events;
  events.groupNames = grouped.groupNames;
  events.groupKeys = grouped.groupKeys;
  events.eventGroup = grouped.group;
  events.eventJd = grouped.jd;
  // Moments become local keys of the zone. An event whose key is not finite keeps base -1, which
  // RunStudy counts as off the series.
  events.eventKey = LocalKeysOfMoments(grouped.jd, zone);
  const std::vector<double> ends = BarEnds(series);
  events.eventBase.resize(grouped.jd.size(), -1);
  for (size_t e = 0; e < grouped.jd.size(); ++e)
    if (std::isfinite(events.eventKey[e])) events.eventBase[e] = BaseBarAt(ends, events.eventKey[e]);
  StudyResult result = RunStudy(series, events, options);
  // RunStudy never sees the dropped events, so their count is carried over here.
  result.repeatedEvents = grouped.repeats;
  return result;
}

StudyResult StudyCommandEvents(const std::vector<EventPass>& runs, const EventCaptions& captions, const TimeZone& zone,
                               const Series& series, const StudyOptions& options, bool splitPairs) {
  // Pairs are merged unless splitPairs asks for two groups per pair.
  return StudyGroupedEvents(GroupEvents(runs, captions, !splitPairs), zone, series, options);
}

}  // namespace quenfar
