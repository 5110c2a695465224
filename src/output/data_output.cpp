#include "output/data_output.h"

#include <vector>

#include "app/atomic_file.h"
#include "astro/time_conversions.h"
#include "base/number_text.h"

namespace quenfar {

std::string CellPlainText(const DataCell& cell) {
  if (const auto* s = std::get_if<std::string>(&cell)) return *s;
  if (const auto* i = std::get_if<int16_t>(&cell)) return IntegerText(*i);
  if (const auto* d = std::get_if<double>(&cell)) return GeneralNumberText(*d);
  return std::string();
}

double CellNumber(const DataCell& cell) {
  if (const auto* s = std::get_if<std::string>(&cell)) return Val(*s);
  if (const auto* i = std::get_if<int16_t>(&cell)) return *i;
  if (const auto* d = std::get_if<double>(&cell)) return *d;
  return 0.0;
}

std::string CellPicture(const DataCell& cell, const char* pattern) {
  if (std::holds_alternative<std::monostate>(cell)) return std::string();  // an empty field stays empty
  return FormatPicture(CellNumber(cell), pattern);
}

std::string DateStamp(const Quenfar& q) {
  return FormatDateStamp(q, q.startDateText) + "_" + FormatDateStamp(q, q.endDateText);
}

std::string WriteRows(Quenfar& q, const char* folder, const std::string& fileName, int32_t rows,
                      const std::function<std::string(int32_t)>& lineOf) {
  if (fileName.empty() || fileName == "." || fileName == ".." ||
      fileName.find_first_of("/\\") != std::string::npos)
    return "Cannot write the file \"" + fileName + "\": not a plain file name";
  std::string content;
  for (int32_t i = 1; i <= rows; ++i) {
    if (q.yieldToWindow) q.yieldToWindow();
    content += lineOf(i) + "\r\n";
  }
  // Written whole or not at all: a full disk or a killed process leaves the
  // file as it was.
  return WriteFileAtomically(q.outputFolder + "/" + folder + "/" + fileName, content);
}

std::string WriteDataRows(Quenfar& q, const std::string& fileName,
                          const std::function<std::string(const DataRow&)>& layout) {
  const std::vector<const Event*> rows = DataOutputEvents(q);
  return WriteRows(q, "data_output", fileName, static_cast<int32_t>(rows.size()),
                   [&](int32_t i) { return layout(DataOutputRow(q, *rows[static_cast<size_t>(i - 1)])); });
}

std::string WriteDataOutput(Quenfar& q, const std::string& /*title*/, const std::string& fileName) {
  return WriteDataRows(q, fileName, [](const DataRow& row) {
    std::string line;
    for (int j = 0; j <= kDataOutputLastColumn; ++j) {
      const DataCell& c = row[static_cast<size_t>(j)];
      if (j == 0) line += CellPicture(c, "0000000.00000000");
      else if (j == 9 || j == 10 || j == 11 || j == kDataOutputLastColumn) line += CellPicture(c, "0.0000");
      else line += CellPlainText(c);
      if (j != kDataOutputLastColumn) line += ",";
    }
    return line;
  });
}

std::string Print_data_to_file_2(Quenfar& q, const std::string& /*title_to_use*/, const std::string& filename_to_use) {
  const std::vector<const Event*> rows = EventTableRows(q);
  const double zone = Val(q.txtTZ);
  return WriteRows(q, "write_to_file", filename_to_use, static_cast<int32_t>(rows.size()), [&](int32_t i) {
    const Event& e = *rows[static_cast<size_t>(i - 1)];
    return FormatPicture(e.jd, "0000000.00000000") + "," + FormatIsoLocalTime(EventLocalTime(e.jd, zone)) + "," +
           IntegerText(e.p1) + "," + FormatPicture(e.lon1, "000.0000") + "," + FormatPicture(e.speed1, "00.0000") +
           "," + FormatPicture(SignNumber(e.lon1), "00");
  });
}

}  // namespace quenfar
