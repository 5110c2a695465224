#include "output/aspect_listing.h"

#include <string>

#include "base/number_text.h"
#include "astro/time_conversions.h"
#include "output/data_output.h"
#include "output/named_layouts.h"

namespace quenfar {

namespace {

// Caption at an index held as text in an event-table cell (nearest whole
// number); empty when the index lies outside the captions.
template <size_t N>
const std::string& CaptionAt(const std::array<std::string, N>& captions, const std::string& indexCell) {
  static const std::string kNone;
  const int index = ToInt16HalfEven(Val(indexCell));
  if (index < 0 || static_cast<size_t>(index) >= N) return kNone;
  return captions[static_cast<size_t>(index)];
}

// Aspect part of a line: "c30" of the 30-degree mirror scan, the P1
// longitude as "000" for an ingress, otherwise the aspect slot's caption.
std::string AspectPart(const Quenfar& q, const EventRow& row) {
  if (row[1] == "c30") return row[1];
  if (q.calcMode == 2) return FormatPicture(Val(row[5]), "000");
  return CaptionAt(q.chkAspectsCaption, row[1]);
}

// Start of influence, exact time and end of influence, three blanks apart.
std::string InfluenceTimes(const EventRow& row) { return row[10] + "   " + row[3] + "   " + row[11]; }

// Velmira columns: both positions, then the marks of the relative position
// and of the two speeds (direct "1", retrograde "-1").
std::string VelmiraColumns(const EventRow& row) {
  std::string s = "   " + FormatPicture(Val(row[5]), "0.00") + "   " + FormatPicture(Val(row[6]), "0.00");
  const double relative = Val(row[7]);
  s += relative > 0 ? "   1" : relative == 0 ? "    " : "   -1";
  s += Val(row[8]) < 0 ? "   -1" : "   1";
  s += Val(row[9]) < 0 ? "   -1" : "   1";
  return s;
}

// The data-output row written for the same event as event row i: its link,
// or the row of the same index when the scan left no link.
const DataRow& LinkedDataRow(const Quenfar& q, int32_t i) {
  const EventRow& row = EventRowAt(q, i);
  return DataOutputRowAt(q, row.dataRow != 0 ? row.dataRow : i);
}

}  // namespace

void Display_Aspects(Quenfar& q) {
  if (q.mnuUseDorsekDisplaySettings) {
    Display_Aspects_Dorsek(q);
    return;
  }
  std::string text;
  for (int32_t i = 1; i <= q.eventRowCount; ++i) {
    const EventRow& row = EventRowAt(q, i);
    text += q.lineEnd;
    text += CaptionAt(q.chkP1PlanetsCaption, row[0]) + " ";
    text += AspectPart(q, row) + " ";
    if (q.pairMode != 0)
      text += CaptionAt(q.chkP2PlanetsCaption, row[2]) + " ";
    else if (q.calcMode != 2)
      text += FormatPicture(Val(q.txtZodiacDegree), "0.000") + " ";
    text += q.calcMode == 8 ? InfluenceTimes(row) : row[3];
    if (q.mnuUseVelmiraDisplaySettings) text += VelmiraColumns(row) + q.lineEnd;
  }
  text += q.lineEnd;
  q.txtResults[q.pairMode != 0 ? 1 : 0] = text;
}

void Display_Aspects_Dorsek(Quenfar& q) {
  std::string text;
  for (int32_t i = 1; i <= q.eventRowCount; ++i) {
    const EventRow& row = EventRowAt(q, i);
    text += q.lineEnd;
    text += FormatDateTimeTextIso(q, row[3]) + ", ";
    text += ThreeLetterName(CaptionAt(q.chkP1PlanetsCaption, row[0])) + " ";
    text += AspectPart(q, row) + " ";
    if (q.pairMode != 0)
      text += ThreeLetterName(CaptionAt(q.chkP2PlanetsCaption, row[2])) + ", ";
    else if (q.calcMode != 2)
      text += FormatPicture(Val(q.txtZodiacDegree), "0.000") + ", ";
    if (q.calcMode == 8) text += InfluenceTimes(row) + ", ";
    // The longitudes of this row's own event (the data-output rows keep the
    // order in which they were found; the event table is sorted by time).
    const DataRow& data = LinkedDataRow(q, i);
    const DataCell& p1 = data[9];
    const DataCell& p2 = data[11];
    text += CellPicture(p1, "0.00") + ", " + CellPicture(p2, "0.00") + ", ";
    if (!std::holds_alternative<std::monostate>(p1) && !std::holds_alternative<std::monostate>(p2)) {
      double separation = CellNumber(p1) - CellNumber(p2);
      if (separation < 0) separation += 360;
      text += FormatPicture(separation, "000");
    }
  }
  text += q.lineEnd;
  q.txtResults[q.pairMode != 0 ? 1 : 0] = text;
}

}  // namespace quenfar
