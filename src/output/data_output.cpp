/*
 * Writes data files of events, one text line per row. WriteLinesFile checks the file name, makes
 * the folder, has several threads format blocks of lines, and writes the blocks in order to an
 * AtomicFile before committing it. RunRows makes the events of several runs addressable as one row
 * sequence. WriteDataOutput and Print_data_to_file_2 supply the line layouts. Rows passed to
 * lineOf are numbered from 1.
 */
#include "output/data_output.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <system_error>
#include <thread>
#include <vector>

#include "app/atomic_file.h"
#include "astro/time_conversions.h"
#include "base/number_text.h"

namespace quenfar {

namespace {
// Lines a thread formats at a time when a file is written.
constexpr int32_t kLinesPerBlock = 2048;
}  // namespace

std::string CellPlainText(const DataCell& cell) {
  // An empty cell (monostate) gives an empty text.
  if (const auto* s = std::get_if<std::string>(&cell)) return *s;
  if (const auto* i = std::get_if<int16_t>(&cell)) return IntegerText(*i);
  if (const auto* d = std::get_if<double>(&cell)) return GeneralNumberText(*d);
  return std::string();
}

double CellNumber(const DataCell& cell) {
  // A text cell is read as a number with Val, and an empty cell counts as 0.
  if (const auto* s = std::get_if<std::string>(&cell)) return Val(*s);
  if (const auto* i = std::get_if<int16_t>(&cell)) return *i;
  if (const auto* d = std::get_if<double>(&cell)) return *d;
  return 0.0;
}

std::string CellPicture(const DataCell& cell, const char* pattern) {
  if (std::holds_alternative<std::monostate>(cell)) return std::string();  // an empty field stays empty
  return FormatPicture(CellNumber(cell), pattern);
}

FileStatus WriteLinesFile(const std::string& outputFolder, const char* folder, const std::string& fileName,
                          int32_t rows, const std::function<std::string(int32_t)>& lineOf, int requestedThreads) {
  const std::string folderPath = outputFolder + "/" + folder;
  const std::string path = folderPath + "/" + fileName;
  auto failed = [&](const std::string& message) { return FileStatus{path, message}; };
  // Rejecting separators, "." and ".." keeps the file directly inside the chosen folder.
  if (fileName.empty() || fileName == "." || fileName == ".." ||
      fileName.find_first_of("/\\") != std::string::npos)
    return failed("Cannot write the file \"" + fileName + "\": not a plain file name");
  // A folder removed while the program runs is made again.
  std::error_code ec;
  std::filesystem::create_directories(folderPath, ec);
  if (ec)
    return failed("Cannot write the file " + path + ": the folder " + folderPath + " cannot be made (" +
                  ec.message() + ")");
  // The lines go to a temporary file that takes the name only when whole.
  AtomicFile file(path);
  // Blocks of lines are formatted on the command's threads at once and
  // written in their order: the same bytes as one line after the other.
  const int threads = ThreadsFor(requestedThreads);
  // There is one text buffer and one exception slot per thread. Each round handles threads × 2048
  // lines.
  std::vector<std::string> blocks(static_cast<size_t>(threads));
  std::vector<std::exception_ptr> failures(blocks.size());
  // Stops when all rows are done or a write fails. With 0 rows the loop never runs, and an empty
  // file is committed.
  for (int32_t from = 1; from <= rows && file.ok(); from += kLinesPerBlock * threads) {
    auto format = [&](size_t b) {
      try {
        std::string& text = blocks[b];
        text.clear();
        const int32_t first = from + static_cast<int32_t>(b) * kLinesPerBlock;
        const int32_t last = std::min(rows, first + kLinesPerBlock - 1);
        for (int32_t i = first; i <= last; ++i) {
          text += lineOf(i);
          text += "\r\n";
        }
      } catch (...) {
        failures[b] = std::current_exception();
      }
    };
    std::vector<std::thread> helpers;
    // Helpers start only for blocks that begin within the rows. They are contiguous from block 1,
    // so blocks 0..helpers.size() are exactly the ones formatted this round.
    for (size_t b = 1; b < blocks.size() && from + static_cast<int32_t>(b) * kLinesPerBlock <= rows; ++b)
      helpers.emplace_back(format, b);
    format(0);
    // Every thread is joined before any rethrow, because destroying a joinable std::thread
    // terminates the program. The lowest-numbered failing block's exception then leaves this
    // function instead of a status.
    for (std::thread& h : helpers) h.join();
    for (const std::exception_ptr& f : failures)
      if (f) std::rethrow_exception(f);
    // Blocks are written in index order, so the file's bytes do not depend on which thread
    // finished first.
    for (size_t b = 0; b <= helpers.size(); ++b) file.Write(blocks[b]);
  }
  return FileStatus{path, file.Commit()};
}

// starts_ holds each run's first row, followed by the total. Runs are counted by byTime or by
// their full event table.
RunRows::RunRows(const std::vector<EventPass>& runs, bool byTime) : runs_(runs), byTime_(byTime) {
  size_t rows = 0;
  for (const EventPass& pass : runs) {
    starts_.push_back(rows);
    rows += byTime ? pass.byTime.size() : pass.events.size();
  }
  starts_.push_back(rows);
}

Event RunRows::operator[](size_t row) const {
  // The search stops before the final total. It finds the first run starting after the row, and
  // the run before that one holds the row. Example: run sizes 3, 0, 2 give starts {0,3,3,5}; row 3
  // passes both 3s, so it lands in run 2 at k 0, skipping the empty run. The row must be below the
  // total.
  const auto after = std::upper_bound(starts_.begin(), starts_.end() - 1, row);
  const size_t run = static_cast<size_t>(after - starts_.begin()) - 1;
  const EventPass& pass = runs_[run];
  const size_t k = row - starts_[run];
  return pass.events[byTime_ ? static_cast<size_t>(pass.byTime[k]) : k];
}

FileStatus WriteDataRows(const std::vector<EventPass>& runs, const DataFileSetup& setup, const std::string& fileName,
                         const std::function<std::string(const DataRow&)>& layout) {
  const RunRows rows(runs, false);
  return WriteLinesFile(setup.outputFolder, "data_output", fileName, static_cast<int32_t>(rows.size()),
                        [&](int32_t i) {
                          // Rows are taken in each run's event-table order (byTime false). The
                          // subtraction converts WriteLinesFile's 1-based count to the 0-based
                          // row.
                          return layout(DataOutputRow(setup.zone, setup.aspectCodes, rows[static_cast<size_t>(i - 1)]));
                        },
                        setup.threads);
}

FileStatus WriteDataOutput(const std::vector<EventPass>& runs, const DataFileSetup& setup, const std::string& fileName) {
  return WriteDataRows(runs, setup, fileName, [](const DataRow& row) {
    std::string line;
    for (int j = 0; j <= kDataOutputLastColumn; ++j) {
      const DataCell& c = row[static_cast<size_t>(j)];
      // Column 0 gets the 7.8-digit picture; columns 9, 10, 11 and the last get four decimals. A
      // comma separates columns, with none after the last.
      if (j == 0) line += CellPicture(c, "0000000.00000000");
      else if (j == 9 || j == 10 || j == 11 || j == kDataOutputLastColumn) line += CellPicture(c, "0.0000");
      else line += CellPlainText(c);
      if (j != kDataOutputLastColumn) line += ",";
    }
    return line;
  });
}

FileStatus Print_data_to_file_2(const EventPass& lastRun, const DataFileSetup& setup, const std::string& fileName) {
  const auto lineOf = [&](int32_t i) {
    // Only the given run is written, in its byTime order: Julian day, local time, body, longitude,
    // speed and sign.
    const Event& e = lastRun.events[static_cast<size_t>(lastRun.byTime[static_cast<size_t>(i - 1)])];
    return FormatPicture(e.jd, "0000000.00000000") + "," + FormatIsoLocalTime(EventLocalTime(e.jd, setup.zone)) + "," +
           IntegerText(e.p1) + "," + FormatPicture(e.lon1, "000.0000") + "," + FormatPicture(e.speed1, "00.0000") +
           "," + FormatPicture(SignOfEvent(e), "00");
  };
  return WriteLinesFile(setup.outputFolder, "write_to_file", fileName, static_cast<int32_t>(lastRun.byTime.size()),
                        lineOf, setup.threads);
}

}  // namespace quenfar
