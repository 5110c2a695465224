#include "output/aspect_listing.h"

#include <string>

#include "astro/time_conversions.h"
#include "base/number_text.h"
#include "output/data_output.h"
#include "output/event_views.h"
#include "output/named_layouts.h"

namespace quenfar {

namespace {

// Caption at an index; empty when the index lies outside the captions.
template <size_t N>
const std::string& CaptionAt(const std::array<std::string, N>& captions, int index) {
  static const std::string kNone;
  if (index < 0 || static_cast<size_t>(index) >= N) return kNone;
  return captions[static_cast<size_t>(index)];
}

// The aspect column of a line: "c30" of the 30-degree mirror scan, the degree
// reached for an ingress ("000" for Aries from either side of 0 degrees),
// otherwise the aspect slot's caption.
std::string AspectColumn(const ListingStyle& s, const EventPass& pass, const Event& e) {
  if (e.kind == EventKind::kMirror) return "c30";
  if (pass.calcMode == CalcMode::kIngresses) return FormatPicture(DegreeReached(e.lon1), "000");
  return CaptionAt(s.aspects, e.slot);
}

// Start of influence, exact time and end of influence, three blanks apart.
std::string InfluenceTimes(const ListingStyle& s, const Event& e) {
  return InfluenceTimeText(s, e.influenceStart) + "   " + LocalTimeText(s, e.jd) + "   " +
         InfluenceTimeText(s, e.influenceEnd);
}

bool DeclinationKind(const Event& e) { return e.kind == EventKind::kDeclinationAspect || e.kind == EventKind::kMirror; }

// Velmira columns: both positions, then the marks of the relative position
// and of the two speeds (direct "1", retrograde "-1").
std::string VelmiraColumns(const Event& e) {
  const bool declination = DeclinationKind(e);
  std::string s = "   " + FormatPicture(declination ? e.decl1 : e.lon1, "0.00") + "   " +
                  FormatPicture(declination ? e.decl2 : e.lon2, "0.00");
  if (declination) s += "    ";
  else s += RelativePositionMark(e.lon1, e.lon2)[0] == '1' ? "   1" : "   -1";
  s += e.speed1 < 0 ? "   -1" : "   1";
  s += e.speed2 < 0 ? "   -1" : "   1";
  return s;
}

std::string DegreeText(const ListingStyle& s) { return CircleDegreePicture(s.zodiacDegree, "0.000"); }

// The heading of the three times of an influence listing, over its columns
// as the first line has them: where the orb is entered, the exact aspect,
// where the orb is left.
std::string InfluenceHeading(const ListingStyle& q, const std::string& firstLineStart, const Event& first) {
  const size_t width = InfluenceTimeText(q, first.influenceStart).size();
  std::string heading(firstLineStart.size(), ' ');
  const auto column = [&](std::string title) {
    if (title.size() < width) title.resize(width, ' ');
    return title;
  };
  heading += column("entry") + "   " + column("exact") + "   " + "exit";
  return heading;
}

}  // namespace

std::string Display_Aspects(const ListingStyle& q, const EventPass& pass) {
  return CollectListing(Display_Aspects, q, pass);
}

std::string Display_Aspects_Dorsek(const ListingStyle& q, const EventPass& pass) {
  return CollectListing(Display_Aspects_Dorsek, q, pass);
}

void Display_Aspects(const ListingStyle& q, const EventPass& pass, const TextSink& sink) {
  if (q.layout == ListingStyle::Layout::kDorsek) return Display_Aspects_Dorsek(q, pass, sink);
  ListingBuffer text(sink);
  const CaptionColumn body1(q.p1, pass, false), body2(q.p2, pass, true);
  for (int32_t i : pass.byTime) {
    const Event& e = pass.events[static_cast<size_t>(i)];
    std::string line = body1(e.p1) + " ";
    line += AspectColumn(q, pass, e) + " ";
    if (pass.pairMode != 0)
      line += body2(e.p2) + " ";
    else if (pass.calcMode != CalcMode::kIngresses)
      line += DegreeText(q) + " ";
    if (pass.calcMode == CalcMode::kInfluence && text.empty()) text += InfluenceHeading(q, line, e) + q.lineEnd;
    line += pass.calcMode == CalcMode::kInfluence ? InfluenceTimes(q, e) : LocalTimeText(q, e.jd);
    // The Velmira columns, and an empty line after each event.
    if (q.layout == ListingStyle::Layout::kVelmira) line += VelmiraColumns(e) + q.lineEnd;
    text += line + q.lineEnd;
  }
}

void Display_Aspects_Dorsek(const ListingStyle& q, const EventPass& pass, const TextSink& sink) {
  ListingBuffer text(sink);
  for (int32_t i : pass.byTime) {
    const Event& e = pass.events[static_cast<size_t>(i)];
    const DataRow data = DataOutputRow(q.zone, q.aspectCodes, e);
    text += CellPlainText(data[1]) + ", ";
    text += ThreeLetterName(CaptionAt(q.p1, e.p1)) + " ";
    text += AspectColumn(q, pass, e) + " ";
    if (pass.pairMode != 0)
      text += ThreeLetterName(CaptionAt(q.p2, e.p2)) + ", ";
    else if (pass.calcMode != CalcMode::kIngresses)
      text += DegreeText(q) + ", ";
    if (pass.calcMode == CalcMode::kInfluence) text += InfluenceTimes(q, e) + ", ";
    // The geocentric longitudes of the event, as its data-output row holds them.
    const DataCell& p1 = data[9];
    const DataCell& p2 = data[11];
    text += CellPicture(p1, "0.00") + ", " + CellPicture(p2, "0.00") + ", ";
    if (!std::holds_alternative<std::monostate>(p1) && !std::holds_alternative<std::monostate>(p2)) {
      double separation = CellNumber(p1) - CellNumber(p2);
      if (separation < 0) separation += 360;
      text += FormatPicture(separation, "000");
    }
    text += q.lineEnd;
  }
}

}  // namespace quenfar
