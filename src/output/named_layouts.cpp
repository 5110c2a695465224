#include "output/named_layouts.h"

#include <array>
#include <cmath>
#include <initializer_list>
#include <string>

#include "base/number_text.h"
#include "astro/aspect_catalogue.h"
#include "output/data_output.h"

namespace quenfar {

double DegreeInSign(double x) {
  if (!std::isfinite(x)) return 0.0;
  const double r = x - 30.0 * std::floor(x / 30.0);
  // A tiny negative x leaves 30 after rounding; the sign's last degree is meant.
  if (r >= 30.0) return std::nextafter(30.0, 0.0);
  return r < 0.0 ? 0.0 : r;
}

std::string ThreeLetterName(const std::string& caption) {
  size_t end = 0;
  int characters = 0;
  while (end < caption.size()) {
    const auto byte = static_cast<unsigned char>(caption[end]);
    if ((byte & 0xC0) != 0x80) {  // first byte of a character
      if (characters == 3) break;
      ++characters;
    }
    ++end;
  }
  return caption.substr(0, end);
}

std::string SignAbbreviation(int signNumber) {
  static const char kSigns[] = "AriTauGemCanLeoVirLibScoSagCapAquPis";
  if (signNumber < 1 || signNumber > 12) return std::string();
  return std::string(kSigns + 3 * (signNumber - 1), 3);
}

namespace {

// A cell read as a whole number (nearest, halves to even): a body index or a degree.
int RoundedCell(const DataCell& cell) { return ToInt16HalfEven(CellNumber(cell)); }

// Three-letter name of the body whose index a cell holds; empty when the
// index names no body.
std::string BodyName(const std::array<std::string, kBodyCount>& captions, const DataCell& indexCell) {
  const int index = RoundedCell(indexCell);
  if (index < 0 || index >= kBodyCount) return std::string();
  return ThreeLetterName(captions[static_cast<size_t>(index)]);
}
// P1 body of column 2, P2 body of column 5.
// What the layouts name rows by: the captions the command ran with and the
// custom slot's data code.
struct Names {
  const EventCaptions& captions;
  const std::string& aspectCodes;
};

std::string P1Name(const Names& q, const DataRow& row) { return BodyName(q.captions.p1, row[2]); }
std::string P2Name(const Names& q, const DataRow& row) { return BodyName(q.captions.p2, row[5]); }

std::string SignOf(const DataCell& cell) { return SignAbbreviation(RoundedCell(cell)); }

// "D" for a speed of 0 or more, "Rx" for a retrograde one.
std::string MotionMark(const DataCell& speed) { return CellNumber(speed) < 0 ? "Rx" : "D"; }

std::string Join(std::initializer_list<std::string> fields) {
  std::string line;
  bool first = true;
  for (const std::string& f : fields) {
    if (!first) line += ",";
    line += f;
    first = false;
  }
  return line;
}

// Angle text of a QK row from its aspect code (column 4): the angles of the
// common aspects from the table; any other longitude code the angle of its
// own slot (the slot caption's leading number as "000"); a code without a
// longitude slot (parallels, the custom code) nothing. Each row shows its
// own angle, never one left over from an earlier row.
std::string AngleText(const Names& q, const DataCell& codeCell) {
  const double code = CellNumber(codeCell);
  static const struct {
    int code;
    const char* text;
  } kAngleTable[] = {{1, "000"}, {8, "030"},  {12, "045"}, {2, "060"}, {3, "090"},
                     {4, "120"}, {13, "135"}, {9, "150"},  {5, "180"}};
  for (const auto& entry : kAngleTable)
    if (code == entry.code) return entry.text;
  for (int16_t slot = 0; slot < kCustomSlot; ++slot)
    if (code == AspectCode(q.aspectCodes, slot)) return FormatPicture(Val(q.captions.aspects[static_cast<size_t>(slot)]), "000");
  return std::string();
}

// Date field, the three-letter P1 name, the angle text and the P2 name.
std::string QkAspectHead(const Names& q, const DataRow& row) {
  return CellPlainText(row[1]) + "," + P1Name(q, row) + " " + AngleText(q, row[4]) + " " + P2Name(q, row);
}

// Sign and whole degrees in it, for the Moon and Mercury only (body index 1 or 2).
std::string QkSignAndDegree(const DataCell& body, const DataCell& sign, const DataCell& longitude) {
  const int index = RoundedCell(body);
  if (index != 1 && index != 2) return ",,";
  const auto whole = static_cast<long long>(DegreeInSign(CellNumber(longitude)));
  return "," + SignOf(sign) + "," + IntegerText(whole);
}

// Writes every data-output row through the frame with the given line layout.
template <typename Layout>
FileStatus WriteLayout(const std::vector<EventPass>& runs, const DataFileSetup& setup, const std::string& fileName,
                       Layout layout) {
  return WriteDataRows(runs, setup, fileName, layout);
}

}  // namespace

// ZV record: twelve fields, the record code in field 9, an empty twelfth field.
FileStatus WriteIngressDataZV(const std::vector<EventPass>& runs, const DataFileSetup& setup, const EventCaptions& /*captions*/,
                              const std::string& fileName) {
  return WriteLayout(runs, setup, fileName, [&](const DataRow& r) {
    return Join({CellPlainText(r[1]), CellPicture(r[0], "0000000.00000000"), CellPlainText(r[2]),
                 CellPlainText(r[3]), "", "", "", "", "4", CellPicture(r[9], "0.0000"), "", ""});
  });
}

FileStatus WriteAspectDataZV(const std::vector<EventPass>& runs, const DataFileSetup& setup, const EventCaptions& /*captions*/,
                             const std::string& fileName) {
  return WriteLayout(runs, setup, fileName, [&](const DataRow& r) {
    return Join({CellPlainText(r[1]), CellPicture(r[0], "0000000.00000000"), CellPlainText(r[2]),
                 CellPlainText(r[3]), "", CellPlainText(r[4]), CellPlainText(r[5]), CellPlainText(r[6]), "2",
                 CellPicture(r[9], "0.0000"), CellPicture(r[11], "0.0000"), ""});
  });
}

FileStatus WriteStationDataZV(const std::vector<EventPass>& runs, const DataFileSetup& setup, const EventCaptions& /*captions*/,
                              const std::string& fileName) {
  return WriteLayout(runs, setup, fileName, [&](const DataRow& r) {
    return Join({CellPlainText(r[1]), CellPicture(r[0], "0000000.00000000"), CellPlainText(r[2]),
                 CellPlainText(r[3]), CellPlainText(r[7]), "", "", "", "3", CellPicture(r[9], "0.0000"), "", ""});
  });
}

FileStatus WriteAspectDataQK(const std::vector<EventPass>& runs, const DataFileSetup& setup, const EventCaptions& captions,
                             const std::string& fileName) {
  const Names q{captions, setup.aspectCodes};
  return WriteLayout(runs, setup, fileName, [&](const DataRow& r) { return QkAspectHead(q, r); });
}

FileStatus WriteAspectDataQK2(const std::vector<EventPass>& runs, const DataFileSetup& setup, const EventCaptions& captions,
                              const std::string& fileName) {
  const Names q{captions, setup.aspectCodes};
  return WriteLayout(runs, setup, fileName, [&](const DataRow& r) {
    return QkAspectHead(q, r) + QkSignAndDegree(r[2], r[3], r[9]) + QkSignAndDegree(r[5], r[6], r[11]);
  });
}

FileStatus WriteAspectDataQK3(const std::vector<EventPass>& runs, const DataFileSetup& setup, const EventCaptions& captions,
                              const std::string& fileName) {
  const Names q{captions, setup.aspectCodes};
  return WriteLayout(runs, setup, fileName, [&](const DataRow& r) {
    return QkAspectHead(q, r) + "," + Join({SignOf(r[3]), SignOf(r[6]), MotionMark(r[13]), MotionMark(r[14])});
  });
}

FileStatus WriteStationDataQK(const std::vector<EventPass>& runs, const DataFileSetup& setup, const EventCaptions& captions,
                              const std::string& fileName) {
  const Names q{captions, setup.aspectCodes};
  return WriteLayout(runs, setup, fileName, [&](const DataRow& r) {
    return CellPlainText(r[1]) + "," + P1Name(q, r) + " -> " + CellPlainText(r[7]);
  });
}

FileStatus WriteDirectionChangeData(const std::vector<EventPass>& runs, const DataFileSetup& setup, const EventCaptions& captions,
                                    const std::string& fileName) {
  const Names q{captions, setup.aspectCodes};
  return WriteLayout(runs, setup, fileName, [&](const DataRow& r) {
    return Join({CellPlainText(r[1]), P1Name(q, r), SignOf(r[3]), "going " + CellPlainText(r[7]), "", ""});
  });
}

FileStatus WriteDirectionChangeDataYB(const std::vector<EventPass>& runs, const DataFileSetup& setup, const EventCaptions& captions,
                                      const std::string& fileName) {
  const Names q{captions, setup.aspectCodes};
  return WriteLayout(runs, setup, fileName, [&](const DataRow& r) {
    return Join({P1Name(q, r), CellPlainText(r[2]), SignOf(r[3]), IntegerText(RoundedCell(r[3])),
                 CellPicture(r[9], "0.0000"), CellPlainText(r[1]), "going " + CellPlainText(r[7]), ""});
  });
}

}  // namespace quenfar
