// The events of a command's runs, grouped by what they are, for a study
// against a series: kind, bodies and aspect, named as a researcher reads
// them ("Mars 090 Saturn", "Mars 090 Saturn, natal", "Mercury station
// retrograde", "Full Moon", "Moon out of bounds north, start", "Mars ingress
// Taurus", "Sun 000 Mars/Jupiter midpoint").
#pragma once

#include <string>
#include <vector>

#include "astro/time_zone.h"
#include "base/event_record.h"
#include "output/event_views.h"
#include "research/event_study.h"
#include "research/series_file.h"

namespace quenfar {

// Each event of a group once: an event found twice (a pair whose bodies are
// in both sets is listed in both orders at one moment; with the orders
// merged they are one group) is counted once.
struct GroupedEvents {
  std::vector<std::string> groupNames;  // sorted by name
  // Each group's random stream: the name both orders of a pair share, so
  // that the same events draw the same shifts whichever order names them.
  std::vector<std::string> groupKeys;
  std::vector<double> jd;               // each event's moment (UT)
  std::vector<int32_t> group;           // each event's group
  int repeats = 0;                      // events left out as found twice
};

// Events of one group closer than this (days) are one event found twice.
constexpr double kSameEventDays = 1.0 / 86400.0;

// The group name of an event of a run, in the captions of the form the
// command ran with. mergePairOrders: "Saturn 090 Mars" is named "Mars 090
// Saturn" (the two bodies in the order of the body list) for the pairs of
// moving bodies.
std::string EventGroupName(const EventCaptions& captions, const EventPass& pass, const Event& e, bool mergePairOrders);

// One event with its group: the group's name, the name of its random
// stream (the one both orders of a pair share) and its moment (UT).
struct NamedEvent {
  std::string name, key;
  double jd = 0;
};

// Every event of a command's runs with its group, run after run, each run's
// events in the order they were found.
std::vector<NamedEvent> NamedEventsOf(const std::vector<EventPass>& runs, const EventCaptions& captions,
                                      bool mergePairOrders);

// Named events, each once in its group (the first of two closer than
// kSameEventDays), the groups sorted by name.
GroupedEvents GroupNamedEvents(const std::vector<NamedEvent>& events);

// Every event of a command's runs, each once, with its group.
GroupedEvents GroupEvents(const std::vector<EventPass>& runs, const EventCaptions& captions, bool mergePairOrders);

// The study of grouped events against a series: each event on its base bar
// in the local time of the zone, then RunStudy.
StudyResult StudyGroupedEvents(const GroupedEvents& grouped, const TimeZone& zone, const Series& series,
                               const StudyOptions& options);

// The study of a command's events against a series: each event on its base
// bar in the time zone the command ran in, then RunStudy. splitPairs: "Mars
// 090 Saturn" and "Saturn 090 Mars" are two groups (by default one).
StudyResult StudyCommandEvents(const std::vector<EventPass>& runs, const EventCaptions& captions, const TimeZone& zone,
                               const Series& series, const StudyOptions& options, bool splitPairs = false);

}  // namespace quenfar
