// A comma-separated table read back as a reader with no options would read
// it (pandas.read_csv, R's read.csv): a heading row, then rows of fields;
// quoted fields may hold commas and doubled quotes. Tests read the program's
// tables by their headings, never by the position of a column.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace quenfar::testing {

struct CsvTable {
  std::vector<std::string> headings;
  std::vector<std::vector<std::string>> rows;
  // The column of a heading; fails the test (and gives -1) when there is none.
  int Column(const std::string& heading) const;
  const std::string& Cell(size_t row, const std::string& heading) const;
  double Number(size_t row, const std::string& heading) const;  // NaN for an empty cell
};

// Reads the text: every line must end in CR LF, and every row must have as
// many fields as the heading (a failure of the test otherwise).
CsvTable ReadCsvTable(const std::string& text);

}  // namespace quenfar::testing
