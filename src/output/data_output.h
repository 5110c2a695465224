// The data files: the generic 15-field layout of the data-output rows, the
// event-table text file, and the frame every data-file writer shares: one
// line per row, CR LF after each, no header, into data_output/ (or
// write_to_file/) under the output folder.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/program_text.h"
#include "base/run_control.h"
#include "output/event_views.h"

namespace quenfar {

// Plain text of a cell: a text as it is, nothing for an empty cell, the
// decimal digits of an integer, the general decimal text of a double.
std::string CellPlainText(const DataCell& cell);
// Numeric value of a cell (a text is read by its leading number; empty is 0).
double CellNumber(const DataCell& cell);
// A cell formatted with a number pattern (an empty cell gives an empty field).
std::string CellPicture(const DataCell& cell, const char* pattern);

// Writes lines 1..rows through the frame into folder ("data_output" or
// "write_to_file") under q.outputFolder. Returns "" or a message naming the
// file. A name that is not a bare file name (empty, a folder part, "." or
// "..") is refused, so nothing is written outside the folder.
// What became of a file the program wrote: its path, and why it was not
// written (empty when it was, whole).
struct FileStatus {
  std::string path;
  std::string error;
  bool ok() const { return error.empty(); }
};

// Writes the lines lineOf(1..rows), each ended by CR LF, to
// outputFolder/folder/fileName: whole under its name, or not at all (then
// the status says why). The lines are formatted in blocks on `threads`
// threads and written in their order.
FileStatus WriteLinesFile(const std::string& outputFolder, const char* folder, const std::string& fileName,
                          int32_t rows, const std::function<std::string(int32_t)>& lineOf, int threads);

// Where and how the data files are written: under the output folder, the
// lines formatted on so many threads, local times in the zone, the custom
// slot's code from aspectCodes (txtAspectCode).
struct DataFileSetup {
  std::string outputFolder;
  int threads = 1;
  TimeZone zone;
  std::string aspectCodes;
};


// The events of a command's runs as rows, run after run: each run's in the
// order found, or by time.
class RunRows {
 public:
  RunRows(const std::vector<EventPass>& runs, bool byTime);
  size_t size() const { return starts_.empty() ? 0 : starts_.back(); }
  Event operator[](size_t row) const;

 private:
  const std::vector<EventPass>& runs_;
  bool byTime_;
  std::vector<size_t> starts_;  // the first row of each run, then the number of rows
};

// Writes one line per data-output row (the last command's events in the
// order found) with the given layout into data_output/.
FileStatus WriteDataRows(const std::vector<EventPass>& runs, const DataFileSetup& setup, const std::string& fileName,
                         const std::function<std::string(const DataRow&)>& layout);

// Generic 15-field layout of the data-output rows.
FileStatus WriteDataOutput(const std::vector<EventPass>& runs, const DataFileSetup& setup, const std::string& fileName);
// The event table (the last run by time), into write_to_file/: Julian day,
// date and time, P1, its longitude, its speed and its sign.
FileStatus Print_data_to_file_2(const EventPass& lastRun, const DataFileSetup& setup, const std::string& fileName);

}  // namespace quenfar
