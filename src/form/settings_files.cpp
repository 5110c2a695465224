/*
 * Converts the form to and from the line-based settings and natal data files, and loads or saves
 * them. SettingsFileText writes fixed lines in an order that ApplySettingsFileText reads back by
 * line number. Text boxes go through TakeFileText, so a refused line is recorded instead of
 * stored, while check boxes and options are set directly. Loads read up to a byte limit and apply
 * only text that was read; saves go through WriteFileAtomically and return its message.
 */
#include "form/form_readers.h"
#include "form/settings_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "app/atomic_file.h"
#include "form/date_format.h"
#include "form/form_inputs.h"
#include "base/number_text.h"
#include "astro/body_catalogue.h"
#include "astro/comma_items.h"

namespace quenfar {
namespace {

// The byte-order mark is dropped before splitting, so it cannot become part of the first line's
// date.
std::vector<std::string> Lines(const std::string& text) { return SplitTextLines(WithoutByteOrderMark(text)); }

std::string ControlLine(CheckValue v, const std::string& caption) {
  // Only the value's first character is read back; the caption after " - " is never read.
  return std::to_string(v) + " - " + caption + "\r\n";
}

}  // namespace

void SelectTransitOption(Quenfar& q, int index) {
  q.optNatal_Transit_Progressed[0] = index == 0;
  q.optNatal_Transit_Progressed[1] = index == 1;
  // Ignore duplicates is not written to the file; on loading it follows whichever option is
  // selected here.
  q.chkIgnoreDups = index == 1 ? 1 : 0;
}

std::string SettingsFileText(const Quenfar& q) {
  std::string s;
  // The six texts go in the order kTexts in ApplySettingsFileText expects: start, end, zodiac
  // degree, natal date, natal time, time zone.
  for (const std::string& t : {DateTextForFile(q, q.txtStartdate), DateTextForFile(q, q.txtEndDate),
                               q.txtZodiacDegree, DateTextForFile(q, q.txtNatalDate), q.txtNatalTime, q.txtTZ})
    s += t + "\r\n";
  for (int i = 0; i <= kLastAspectIndex; ++i)
    s += ControlLine(q.chkAspects[static_cast<size_t>(i)], q.chkAspectsCaption[static_cast<size_t>(i)]);
  for (int i = 0; i <= kLastBodyIndex; ++i)
    s += ControlLine(q.chkP1Planets[static_cast<size_t>(i)], q.chkP1PlanetsCaption[static_cast<size_t>(i)]);
  for (int i = 0; i <= kLastBodyIndex; ++i)
    s += ControlLine(q.chkP2Planets[static_cast<size_t>(i)], q.chkP2PlanetsCaption[static_cast<size_t>(i)]);
  s += ControlLine(q.chkP1Planets_G_or_H, "Helio");
  s += ControlLine(q.chkP2Planets_G_or_H, "Helio");
  s += std::string(q.optNatal_Transit_Progressed[0] ? "True" : "False") + " - Transit to natal planets\r\n";
  s += std::string(q.optNatal_Transit_Progressed[1] ? "True" : "False") + " - Transit to transit planets\r\n";
  s += ControlLine(q.chk_1_tr_to_other_tr_planets,
                   "Uncheck me if doing more than one t. planet to multiple t. planets");
  return s;
}

void ApplySettingsFileText(Quenfar& q, const std::string& text, const std::string& path) {
  const auto lines = Lines(text);
  const size_t n = lines.size();
  constexpr TextInput kTexts[6] = {TextInput::kStartDate, TextInput::kEndDate,   TextInput::kZodiacDegree,
                                   TextInput::kNatalDate, TextInput::kNatalTime, TextInput::kTimeZone};
  for (size_t i = 0; i < 6 && i < n; ++i)
    TakeFileText(q, kTexts[i], lines[i], "The settings file " + path + ", line " + std::to_string(i + 1));
  // Only a first character '1' ticks a box; any other, 2 included, clears it.
  auto ticked = [&](size_t line) -> CheckValue { return !lines[line].empty() && lines[line][0] == '1' ? 1 : 0; };
  // Reading uses fixed line numbers while writing counts up to kLastAspectIndex and
  // kLastBodyIndex, so the offsets 6, 24, 63 and 102 hold only for 18 aspect lines and 39 body
  // lines per set.
  for (size_t i = 0; i <= kLastAspectIndex && 6 + i < n; ++i) q.chkAspects[i] = ticked(6 + i);
  for (size_t i = 0; i <= kLastBodyIndex && 24 + i < n; ++i) q.chkP1Planets[i] = ticked(24 + i);
  for (size_t i = 0; i <= kLastBodyIndex && 63 + i < n; ++i) q.chkP2Planets[i] = ticked(63 + i);
  if (n > 102) q.chkP1Planets_G_or_H = ticked(102);
  if (n > 103) q.chkP2Planets_G_or_H = ticked(103);
  auto isTrue = [&](size_t line) { return lines[line].compare(0, 4, "True") == 0; };
  // Two True lines select option 1 last, so it wins. "True" then "False" selects option 0, clears
  // Ignore duplicates and leaves option 1 off.
  if (n > 104) {
    if (isTrue(104)) SelectTransitOption(q, 0);
    else q.optNatal_Transit_Progressed[0] = false;
  }
  if (n > 105) {
    if (isTrue(105)) SelectTransitOption(q, 1);
    else q.optNatal_Transit_Progressed[1] = false;
  }
  if (n > 106) {
    // A check box holds 0, 1 or 2 only: another first character leaves it as it was.
    const int16_t v = ToInt16HalfEven(Val(lines[106].substr(0, 1)));
    if (v >= 0 && v <= 2) q.chk_1_tr_to_other_tr_planets = v;
  }
}

std::string NatalDataFileText(const Quenfar& q) {
  // The same three lines, in the order ApplyNatalDataFileText reads them.
  return DateTextForFile(q, q.txtNatalDate) + "\r\n" + q.txtNatalTime + "\r\n" + q.txtTZ + "\r\n";
}

void ApplyNatalDataFileText(Quenfar& q, const std::string& text, const std::string& path) {
  const auto lines = Lines(text);
  constexpr TextInput kTexts[3] = {TextInput::kNatalDate, TextInput::kNatalTime, TextInput::kTimeZone};
  for (size_t i = 0; i < 3 && i < lines.size(); ++i)
    TakeFileText(q, kTexts[i], lines[i], "The natal data file " + path + ", line " + std::to_string(i + 1));
}

// For "dir/a.opt" lastFolder becomes "dir" and "a.opt" is returned; "/a.opt" gives an empty
// lastFolder, and a path with no "/" leaves lastFolder unchanged.
std::string ParseFilenameOnly(Quenfar& q, const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return path;
  q.lastFolder = path.substr(0, slash);
  return path.substr(slash + 1);
}

bool FileExists(const std::string& path) {
  // Opened without waiting (a named pipe would block an ordinary open) and
  // closed at once; only a regular file counts.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return false;
  struct stat st {};
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  ::close(fd);
  return regular;
}

std::string LoadSettingsFile(Quenfar& q, const std::string& path) {
  std::string problem;
  const auto text = ReadTextFile(path, kSettingsFileLimit, &problem);
  // The text is applied only when the read gave one; otherwise the form is untouched and the
  // problem is returned.
  if (text) ApplySettingsFileText(q, *text, path);
  return problem;
}

std::string SaveSettingsFile(const Quenfar& q, const std::string& path) {
  return WriteFileAtomically(path, SettingsFileText(q));
}

std::string LoadNatalDataFile(Quenfar& q, const std::string& path) {
  std::string problem;
  const auto text = ReadTextFile(path, kSettingsFileLimit, &problem);
  if (text) ApplyNatalDataFileText(q, *text, path);
  return problem;
}

std::string SaveNatalDataFile(const Quenfar& q, const std::string& path) {
  return WriteFileAtomically(path, NatalDataFileText(q));
}

std::string LoadNewAsteroidFile(Quenfar& q) {
  std::string problem;
  // A path that is no regular file is skipped and gives ""; the outcome of Get_asteroid_data is
  // reported only through problem.
  if (FileExists(q.asteroidFilePath)) Get_asteroid_data(q, &problem);
  return problem;
}

}  // namespace quenfar
