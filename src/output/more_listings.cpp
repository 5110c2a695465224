/*
 * Builds the text listings of the out-of-bounds, lunation, eclipse, void-of-course and midpoint
 * searches, one line per event in the run's time order. Each sink-taking lister hands Listing a
 * lambda that formats one event. Listing walks pass.byTime and feeds the lines to a ListingBuffer,
 * which passes them to the sink in pieces and flushes the rest when it leaves scope. The string
 * overloads run the same listers through CollectListing to get one text. Out-of-range body indices
 * give empty captions, and fixed widths keep the columns lined up.
 */
#include "output/more_listings.h"

#include <cmath>
#include <functional>

#include "astro/comma_items.h"
#include "base/number_text.h"
#include "output/event_views.h"
#include "output/named_layouts.h"

namespace quenfar {
namespace {

// Returns a reference into the caption array, or to one static empty string for an index outside
// 0..kLastBodyIndex, so the result lives as long as the array does.
const std::string& Caption(const std::array<std::string, kBodyCount>& p1, int16_t body) {
  static const std::string kNone;
  if (body < 0 || body > kLastBodyIndex) return kNone;
  return p1[static_cast<size_t>(body)];
}

// Pads short text with blanks up to width but never cuts longer text, so an overlong name pushes
// the rest of its line to the right.
std::string Padded(std::string text, size_t width) {
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

// The events of a run by time, one line each.
void Listing(const ListingStyle& q, const EventPass& pass, const TextSink& sink,
             const std::function<std::string(const Event&)>& line) {
  ListingBuffer text(sink);
  // byTime holds indices into events in time order. Every line, the last included, ends with the
  // style's lineEnd.
  for (int32_t i : pass.byTime) text += line(pass.events[static_cast<size_t>(i)]) + q.lineEnd;
}

}  // namespace

// Worked example: 289.52 degrees gives 19.52 in the sign and sign number 9 + 1 = 10, so the text
// is "19.52 Cap".
std::string DegreeInSignText(double longitude) {
  return FormatPicture(DegreeInSign(longitude), "00.00") + " " + SignAbbreviation(SignNumber(longitude));
}

std::string BodyName(const EventCaptions& captions, int16_t body) { return TrimBlanks(Caption(captions.p1, body)); }

std::string PairCaption(const EventCaptions& captions, int16_t a, int16_t b) {
  return TrimBlanks(Caption(captions.p1, a)) + "/" + TrimBlanks(Caption(captions.p1, b));
}

void ListOutOfBounds(const ListingStyle& q, const EventPass& pass, const TextSink& sink) {
  const CaptionColumn body(q.p1, pass, false);
  Listing(q, pass, sink, [&](const Event& e) {
    std::string line = body(e.p1) + " " + LocalTimeText(q, e.jd) + " = " + SingleBodyLabel(e);
    // The greatest declination is added only when its moment was found; a peakJd of 0 means none.
    if (e.peakJd != 0)
      line += "   greatest " + FormatPicture(e.peakValue, "0.0000") + " at " + LocalTimeText(q, e.peakJd);
    return line;
  });
}

void ListLunations(const ListingStyle& q, const EventPass& pass, const TextSink& sink) {
  Listing(q, pass, sink, [&](const Event& e) {
    // 13 is the length of "First Quarter", so the local times line up after each phase name.
    return Padded(LunationName(e.detail), 13) + " " + LocalTimeText(q, e.jd) + "   " + DegreeInSignText(e.lon1);
  });
}

void ListEclipses(const ListingStyle& q, const EventPass& pass, const TextSink& sink) {
  Listing(q, pass, sink, [&](const Event& e) {
    // 23 fits "penumbral lunar eclipse", so the local time starts in one column for names up to
    // that length.
    return Padded(EclipseName(e.detail), 23) + " " + LocalTimeText(q, e.jd) + "   magnitude " +
           FormatPicture(e.magnitude, "0.0000") + "   " + TrimBlanks(Caption(q.p1, e.p1)) + " " + DegreeInSignText(e.lon1);
  });
}

void ListVoidOfCourse(const ListingStyle& q, const EventPass& pass, const TextSink& sink) {
  Listing(q, pass, sink, [&](const Event& e) {
    // The body's caption is used as it stands, with its own blanks, rather than through a
    // CaptionColumn.
    std::string line = Caption(q.p1, e.p1) + " " + LocalTimeText(q, e.influenceStart) + " - " +
                       LocalTimeText(q, e.influenceEnd) + " = " + SingleBodyLabel(e);
    // A period that starts from an ingress has no last aspect, so the line names the sign the
    // period was spent in instead.
    if (e.detail == event_detail::kVoidFromIngress)
      line += ", no aspect in " + SignAbbreviation(e.signDuring);
    else
      line += ", last " + FormatPicture(e.angle, "000") + " " + TrimBlanks(Caption(q.p1, e.p2));
    return line + ", enters " + SignAbbreviation(e.signAfter);
  });
}

void ListMidpoints(const ListingStyle& q, const EventPass& pass, const TextSink& sink) {
  const CaptionColumn body(q.p1, pass, false);
  Listing(q, pass, sink, [&](const Event& e) {
    // A slot outside the aspect captions gives empty text, which leaves two blanks between the
    // body and the pair.
    const std::string aspect =
        e.slot >= 0 && e.slot < kAspectCount ? q.aspects[static_cast<size_t>(e.slot)] : std::string();
    return body(e.p1) + " " + aspect + " " + Padded(PairCaption(q.captions(), e.pair[0], e.pair[1]), 19) + " " +
           LocalTimeText(q, e.jd);
  });
}

std::string ListOutOfBounds(const ListingStyle& q, const EventPass& pass) {
  return CollectListing(ListOutOfBounds, q, pass);
}

std::string ListLunations(const ListingStyle& q, const EventPass& pass) {
  return CollectListing(ListLunations, q, pass);
}

std::string ListEclipses(const ListingStyle& q, const EventPass& pass) {
  return CollectListing(ListEclipses, q, pass);
}

std::string ListVoidOfCourse(const ListingStyle& q, const EventPass& pass) {
  return CollectListing(ListVoidOfCourse, q, pass);
}

std::string ListMidpoints(const ListingStyle& q, const EventPass& pass) {
  return CollectListing(ListMidpoints, q, pass);
}

}  // namespace quenfar
