/*
 * Starts the program for the tests against the executable's folder and a new temporary folder,
 * then drives it: it ticks bodies and aspects and runs commands or single scans into Results. Each
 * temporary folder is recorded in a global whose destructor removes it when the test program ends.
 * Text helpers split file contents into lines and comma fields, and TextLines reports a last line
 * without CR LF as a test failure.
 */
#include "support/test_program.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "form/run_command.h"
#include "form/startup.h"
#include "form/form_request.h"
#include "commands/search_request.h"
#include "astro/comma_items.h"

namespace quenfar::testing {

std::string ProgramFolder() { return ExecutableFolder(); }

namespace {
// Temporary folders of this test program, removed when it ends.
struct TempFolders {
  std::vector<std::string> made;
  ~TempFolders() {
    std::error_code ignored;
    for (const auto& folder : made) std::filesystem::remove_all(folder, ignored);
  }
};
// It is global so that its destructor runs at exit and removes every recorded folder, ignoring
// errors.
TempFolders g_tempFolders;
}  // namespace

std::string MakeTempFolder() {
  std::string templ = (std::filesystem::temp_directory_path() / "quenfar_test_XXXXXX").string();
  // mkdtemp fills in the XXXXXX inside the string's own buffer and creates the folder. If it
  // fails, the system temporary folder is returned and nothing is recorded for removal.
  char* made = ::mkdtemp(templ.data());
  if (!made) return std::filesystem::temp_directory_path().string();
  g_tempFolders.made.emplace_back(made);
  return g_tempFolders.made.back();
}

Quenfar StartedProgram() {
  Quenfar q;
  const std::string fatal = StartProgram(q, ProgramFolder(), MakeTempFolder(), false);
  // Any non-empty fatal text fails the test, but the state is still returned.
  EXPECT_EQ(fatal, "");
  // Month/day/year order with '/' fixes how the date texts below are read.
  q.dateFormatMode = 0;
  q.dateSeparator = '/';
  q.txtStartdate = "12/01/2005";
  q.txtEndDate = "12/31/2005";
  q.txtNatalDate = "09/22/1949";
  return q;
}

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> CrLfLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  // When at passes the size, the loop ends, so a trailing CR LF adds no empty piece. For example,
  // "a\r\n\r\nb" gives a, "", b.
  while (at < text.size()) {
    size_t end = text.find("\r\n", at);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream ss(text);
  std::string line;
  while (std::getline(ss, line)) {
    // Lines are split at LF and a trailing CR is removed, so both LF and CR LF ends work.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> TextLines(const std::string& text) {
  const size_t lastEnd = text.rfind("\r\n");
  // lastLine is where the text after the last CR LF begins. Anything from there on is reported:
  // "a\r\nb" reports b, while an empty text passes.
  const size_t lastLine = lastEnd == std::string::npos ? 0 : lastEnd + 2;
  if (lastLine != text.size()) ADD_FAILURE() << "the last line has no CR LF: " << text.substr(lastLine);
  return CrLfLines(text);
}

std::vector<std::string> FileLines(const std::string& path) {
  SCOPED_TRACE(path);
  return TextLines(FileText(path));
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  size_t at = 0;
  // An empty line gives one empty field, and "a,,b," gives a, "", b, "".
  while (true) {
    const size_t comma = line.find(',', at);
    fields.push_back(line.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  return fields;
}

void UseMinorPlanetsWithoutFiles(Quenfar& q) {
  // Row 0 is left as it is, and column 2 of rows 1..12 is set.
  for (size_t row = 1; row <= 12; ++row) q.asteroidTable[row][2] = kMinorPlanetWithoutFile;
}

void TickOnly(std::array<CheckValue, kBodyCount>& boxes, std::initializer_list<int> bodies) {
  boxes.fill(0);
  for (int b : bodies) boxes[static_cast<size_t>(b)] = 1;
}

void TickAspects(Quenfar& q, std::initializer_list<int> slots) {
  q.chkAspects.fill(0);
  for (int k : slots) q.chkAspects[static_cast<size_t>(k)] = 1;
}

Result Click(Quenfar& q, CommandFunction command) {
  // Both command tables are searched, and the first entry whose run is this function is executed.
  for (const auto* table : {&Commands(), &MoreSearchCommands()})
    for (const CommandInfo& c : *table)
      if (c.run == command) return RunCommand(q, c);
  ADD_FAILURE() << "no command of the window runs this procedure";
  return Result{};
}

namespace {

using StepRunner = std::function<std::optional<ShownListing>(const Request&, const SearchStep&, Result&)>;

Result StepResult(const Quenfar& q, const StepRunner& run, const SearchStep& step) {
  const Request r = RequestOf(q);
  Result out;
  // The results box is 0 for pair mode 0 and 1 otherwise. ran stays set even if the scan is
  // cancelled.
  BeginResult(out, r, step.calcMode, step.pairMode == 0 ? 0 : 1, nullptr);
  out.ran = true;
  const auto listing = run(r, step, out);
  // An empty optional means cancelled: the runs are cleared and the text stays empty.
  if (!listing) {
    out.cancelled = true;
    out.runs.clear();
    return out;
  }
  // The text is built from the runs the scan stored in out.
  out.text = listing->Text(out.runs);
  return out;
}

}  // namespace

Result ScanResult(const Quenfar& q, ScanFunction scan, const SearchStep& step, bool singleBodyListing) {
  return StepResult(
      q,
      [&](const Request& r, const SearchStep& s, Result& out) {
        return RunScan(r, q.run, s, scan, singleBodyListing, out);
      },
      step);
}

Result LongitudeScanResult(const Quenfar& q, CalcMode calcMode, int16_t pairMode) {
  return StepResult(
      q,
      [&](const Request& r, const SearchStep& s, Result& out) {
        // The scan gets default options, and the step is built here with its third field set to
        // true.
        return RunLongitudeScan(r, q.run, s, LongitudeScanOptions{}, out);
      },
      {calcMode, pairMode, true});
}

SearchInputs SearchInputsOfForm(const Quenfar& q, CalcMode calcMode, int16_t pairMode) {
  return SearchInputsOf(RequestOf(q), calcMode, pairMode);
}

}  // namespace quenfar::testing
