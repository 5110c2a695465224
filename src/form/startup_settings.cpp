#include "form/startup_settings.h"

#include <sys/stat.h>

#include <cctype>
#include <cmath>
#include <ctime>
#include <optional>

#include "app/atomic_file.h"
#include "form/date_format.h"
#include "form/form_inputs.h"
#include "base/number_text.h"
#include "form/settings_files.h"
#include "astro/comma_items.h"
#include "astro/time_conversions.h"

namespace quenfar {
namespace {

bool StartsWith(const std::string& line, const std::string& key, size_t count) {
  return line.size() >= count && line.compare(0, count, key, 0, count) == 0;
}

// A value that reads as a number as a whole (blanks around it allowed).
bool IsNumericText(const std::string& value) {
  size_t b = 0, e = value.size();
  while (b < e && value[b] == ' ') ++b;
  while (e > b && value[e - 1] == ' ') --e;
  if (b == e) return false;
  std::string t = value.substr(b, e - b);
  size_t i = 0;
  if (t[i] == '+' || t[i] == '-') ++i;
  size_t digits = 0;
  while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) { ++i; ++digits; }
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) { ++i; ++digits; }
  }
  return digits > 0 && i == t.size();
}

// Whole number nearest the value's number as a check-box value; false when it is not 0, 1 or 2.
bool CheckValueOf(const std::string& value, CheckValue& out) {
  const double v = std::nearbyint(Val(value));
  if (v != 0 && v != 1 && v != 2) return false;
  out = static_cast<CheckValue>(v);
  return true;
}

// The keys of the text boxes, the characters of each compared, and their inputs.
struct TextKey {
  const char* key;
  size_t count;
  TextInput input;
};
constexpr TextKey kTextKeys[] = {
    {"natal_date", 10, TextInput::kNatalDate},       {"natal_time", 10, TextInput::kNatalTime},
    {"zodiac_degree", 13, TextInput::kZodiacDegree}, {"time_zone", 9, TextInput::kTimeZone},
    {"start_date=", 11, TextInput::kStartDate},      {"end_date=", 9, TextInput::kEndDate},
};

// Applies one line of the file at path; false ends the reading. An empty
// text value keeps the box's default; one its box does not take keeps it too
// and is refused in q.refusedValues, naming the file and the key.
bool ApplyLine(Quenfar& q, const std::string& line, const std::string& path) {
  const size_t eq = line.find('=');
  const std::string value = eq == std::string::npos ? line : line.substr(eq + 1);
  for (const TextKey& k : kTextKeys)
    if (StartsWith(line, k.key, k.count) && !value.empty()) {
      const std::string key = eq == std::string::npos ? line : line.substr(0, eq);
      TakeFileText(q, k.input, value, "The startup settings file " + path + ", key " + ShownText(key));
    }
  // The box i whose key name(i)= the line starts with, i written in decimal
  // without leading zeros (so "(01)=" names none), read from the line itself.
  auto applyArray = [&](const std::string& name, auto& boxes, int last) {
    size_t at = name.size() + 1;  // past "name("
    const size_t digitsFrom = at;
    int i = 0;
    while (at < line.size() && at - digitsFrom < 3 && std::isdigit(static_cast<unsigned char>(line[at])))
      i = i * 10 + (line[at++] - '0');
    const size_t digits = at - digitsFrom;
    if (digits == 0 || (digits > 1 && line[digitsFrom] == '0') || i > last) return true;
    if (line.compare(at, 2, ")=") != 0) return true;
    CheckValue v = 0;
    if (!CheckValueOf(value, v)) return false;
    boxes[static_cast<size_t>(i)] = v;
    return true;
  };
  if (StartsWith(line, "chkP1Planets(", 13) && !applyArray("chkP1Planets", q.chkP1Planets, kLastBodyIndex)) return false;
  if (StartsWith(line, "chkP2Planets(", 13) && !applyArray("chkP2Planets", q.chkP2Planets, kLastBodyIndex)) return false;
  if (StartsWith(line, "chkAspects(", 11) && !applyArray("chkAspects", q.chkAspects, kLastAspectIndex)) return false;
  if (StartsWith(line, "chk_1_tr_to_other_tr_planets=", 29)) {
    CheckValue v = 0;
    if (!IsNumericText(value) || !CheckValueOf(value, v)) return false;
    q.chk_1_tr_to_other_tr_planets = v;
  }
  if (StartsWith(line, "chkDateFormatting=", 18)) {
    CheckValue v = 0;
    if (!CheckValueOf(value, v)) return false;
    SetDdmmyyyyBox(q, v);
  }
  if (StartsWith(line, "chkDateFormatting2=", 19)) {
    CheckValue v = 0;
    if (!CheckValueOf(value, v)) return false;
    SetYyyymmddBox(q, v);
  }
  return true;
}

std::optional<CalendarDate> g_fixedToday;

}  // namespace

CalendarDate StartupToday() {
  if (g_fixedToday) return *g_fixedToday;
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void FixStartupToday(std::optional<CalendarDate> day) { g_fixedToday = day; }

void SetStartupDateDefaults(Quenfar& q, int year, int month) {
  if (year == 0 || month == 0) {
    const CalendarDate today = StartupToday();
    year = today.year;
    month = today.month;
  }
  const int last = DaysInMonth(static_cast<int16_t>(year), static_cast<int16_t>(month));
  const std::string sep(1, q.dateSeparator);
  switch (q.dateFormatMode) {
    case 1: q.txtNatalDate = "22" + sep + "09" + sep + "1949"; break;
    case 2: q.txtNatalDate = "1949" + sep + "09" + sep + "22"; break;
    default: q.txtNatalDate = "09" + sep + "22" + sep + "1949"; break;
  }
  q.txtStartdate = FormatDateByMode(q.dateStyle(), CalendarDate{year, month, 1});
  q.txtEndDate = FormatDateByMode(q.dateStyle(), CalendarDate{year, month, last});
  q.txtNatalTime = "16.43";
  q.txtZodiacDegree = "179.331227";
  q.txtTZ = "8";
}

std::string StartupSettingsText(const Quenfar& q) {
  std::string s;
  auto line = [&](const std::string& l) { s += l + "\r\n"; };
  line("[Quenfar] - Do NOT change the order of these variables.");
  line("natal_date=" + DateTextForFile(q, q.txtNatalDate));
  line("natal_time=" + q.txtNatalTime);
  line("zodiac_degree=" + q.txtZodiacDegree);
  line("time_zone=" + q.txtTZ);
  line("start_date=" + DateTextForFile(q, q.txtStartdate));
  line("end_date=" + DateTextForFile(q, q.txtEndDate));
  for (int i = 0; i <= kLastBodyIndex; ++i)
    line("chkP1Planets(" + std::to_string(i) + ")=" + std::to_string(q.chkP1Planets[static_cast<size_t>(i)]));
  for (int i = 0; i <= kLastBodyIndex; ++i)
    line("chkP2Planets(" + std::to_string(i) + ")=" + std::to_string(q.chkP2Planets[static_cast<size_t>(i)]));
  for (int i = 0; i <= kLastAspectIndex; ++i)
    line("chkAspects(" + std::to_string(i) + ")=" + std::to_string(q.chkAspects[static_cast<size_t>(i)]));
  line("chk_1_tr_to_other_tr_planets=" + std::to_string(q.chk_1_tr_to_other_tr_planets));
  line("chkDateFormatting=" + std::to_string(q.chkUse_ddmmyyyy_formatting));
  line("chkDateFormatting2=" + std::to_string(q.chkUse_yyyymmdd_formatting));
  return s;
}

void ApplyStartupSettingsText(Quenfar& q, const std::string& text, const std::string& path) {
  for (const std::string& line : SplitTextLines(WithoutByteOrderMark(text)))
    if (!ApplyLine(q, line, path)) break;
}

void LoadStartupSettings(Quenfar& q, const std::string& path) {
  q.startupSettingsProblem.clear();
  struct stat st {};
  std::optional<std::string> text;
  if (::stat(path.c_str(), &st) == 0) {  // no file: a first start, nothing to say
    text = ReadTextFile(path, kSettingsFileLimit, &q.startupSettingsProblem);
    if (!text) q.startupSettingsProblem += " The defaults are used instead.";
  }
  if (text) {
    // The date-format boxes the file restores decide the mode before the
    // defaults are written and the saved dates are read, so that both are in
    // the order the boxes select (the dates were saved in that order).
    Quenfar boxes;
    boxes.chkUse_ddmmyyyy_formatting = q.chkUse_ddmmyyyy_formatting;
    boxes.chkUse_yyyymmdd_formatting = q.chkUse_yyyymmdd_formatting;
    ApplyStartupSettingsText(boxes, *text, path);
    q.chkUse_ddmmyyyy_formatting = boxes.chkUse_ddmmyyyy_formatting;
    q.chkUse_yyyymmdd_formatting = boxes.chkUse_yyyymmdd_formatting;
  }
  DetectDateFormat(q);
  SetStartupDateDefaults(q);
  if (text) ApplyStartupSettingsText(q, *text, path);
}

std::string SaveStartupSettings(const Quenfar& q, const std::string& path) {
  return WriteFileAtomically(path, StartupSettingsText(q));
}

std::string StartupSettingsPath(const Quenfar& q) {
  return (q.writableFolder.empty() ? q.programFolder : q.writableFolder) + "/Quenfar.ini";
}

}  // namespace quenfar
