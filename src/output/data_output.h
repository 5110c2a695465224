// The data-output array (typed cells, 15 columns, rows 1..dataOutputRowCount)
// and the frame every data-file writer shares: one line per row, CR LF after
// each, no header, into data_output/ (or write_to_file/) beside the program.
#pragma once

#include <functional>
#include <string>

#include "base/quenfar_state.h"

namespace quenfar {

// Columns 0..14, rows 0..1, all empty; dataOutputRowCount = 1.
void ResetDataOutput(Quenfar& q);
// The row being filled (row dataOutputRowCount).
DataRow& CurrentDataRow(Quenfar& q);
// Row r of the array for the readers; an all-empty row when r lies outside
// the array (a stale count or a link to a row that is not there).
const DataRow& DataOutputRowAt(const Quenfar& q, int32_t r);
// Row r of the event table for the readers, likewise empty when outside it.
const EventRow& EventRowAt(const Quenfar& q, int32_t r);
// Keeps the row being filled: count + 1, one more empty row.
void AppendDataOutputRow(Quenfar& q);
// count - 1: now the number of filled rows.
void FinishDataOutput(Quenfar& q);

// Plain text of a cell: a text as it is, nothing for an empty cell, the
// decimal digits of an integer, the general decimal text of a double.
std::string CellPlainText(const DataCell& cell);
// Numeric value of a cell (a text is read by its leading number; empty is 0).
double CellNumber(const DataCell& cell);
// A cell formatted with a number pattern (an empty cell gives an empty field).
std::string CellPicture(const DataCell& cell, const char* pattern);
// Date field: a text cell read as the mode's date and time, as "yyyy-mm-dd hh:mm:ss".
std::string CellIsoDateTime(const Quenfar& q, const DataCell& cell);

// "yyyymmdd_yyyymmdd" of startDateText and endDateText.
std::string DateStamp(const Quenfar& q);

// Writes lines 1..rows through the frame into folder ("data_output" or
// "write_to_file") under q.outputFolder. Returns "" or a message naming the
// file. A name that is not a bare file name (empty, a folder part, "." or
// "..") is refused, so nothing is written outside the folder.
std::string WriteRows(Quenfar& q, const char* folder, const std::string& fileName, int32_t rows,
                      const std::function<std::string(int32_t)>& lineOf);

// Generic 15-field layout of the data-output array.
std::string WriteDataOutput(Quenfar& q, const std::string& title, const std::string& fileName);
// Event-table layout, into write_to_file/.
std::string Print_data_to_file_2(Quenfar& q, const std::string& title_to_use, const std::string& filename_to_use);

}  // namespace quenfar
