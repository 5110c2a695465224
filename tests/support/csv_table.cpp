/*
 * Parses CSV text one character at a time into a heading row and data rows, keeping track of
 * whether it is inside quotes, and lets tests look up cells by heading. Every check uses a
 * non-fatal gtest expectation, so a malformed text fails the test but still returns what was read.
 */
#include "support/csv_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quenfar::testing {

int CsvTable::Column(const std::string& heading) const {
  for (size_t c = 0; c < headings.size(); ++c)
    if (headings[c] == heading) return static_cast<int>(c);
  ADD_FAILURE() << "no column \"" << heading << "\"";
  return -1;
}

const std::string& CsvTable::Cell(size_t row, const std::string& heading) const {
  static const std::string kNone;
  const int c = Column(heading);
  // A missing column, a row past the end or a short row all return the static empty string, whose
  // reference stays valid after the call.
  if (c < 0 || row >= rows.size() || static_cast<size_t>(c) >= rows[row].size()) return kNone;
  return rows[row][static_cast<size_t>(c)];
}

double CsvTable::Number(size_t row, const std::string& heading) const {
  const std::string& text = Cell(row, heading);
  if (text.empty()) return std::numeric_limits<double>::quiet_NaN();
  size_t used = 0;
  // used catches trailing text: "1.5x" parses 3 of its 4 characters and fails the expectation.
  // Text with no leading number makes std::stod throw.
  const double v = std::stod(text, &used);
  EXPECT_EQ(used, text.size()) << "not a number: " << text;
  return v;
}

CsvTable ReadCsvTable(const std::string& text) {
  CsvTable table;
  std::vector<std::string> fields;
  std::string field;
  bool quoted = false, any = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      // Inside quotes, a doubled quote stands for one quote character, so "a""b" reads as a"b.
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
      continue;
    }
    if (c == '"') {
      quoted = true;
      any = true;
    } else if (c == ',') {
      fields.push_back(field);
      field.clear();
    } else if (c == '\r') {
      // The CR is never added to the field. The following LF ends the row.
      EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "a CR without LF";
    } else if (c == '\n') {
      EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << "a line without CR LF";
      fields.push_back(field);
      field.clear();
      // The first completed line becomes the headings, and every later line becomes a row.
      if (table.headings.empty()) table.headings = fields;
      else table.rows.push_back(fields);
      fields.clear();
    } else {
      field += c;
    }
  }
  (void)any;
  // Text that does not end in a line end leaves its last fields unflushed, so that line is neither
  // added nor silently lost.
  EXPECT_TRUE(fields.empty() && field.empty()) << "the last line has no line end";
  for (const auto& row : table.rows) EXPECT_EQ(row.size(), table.headings.size()) << "a row of another width";
  return table;
}

}  // namespace quenfar::testing
