// Every text input is checked the same way wherever it comes from: the
// window's box (read into a request when a command runs), an option of
// quenfar-cli, a settings file (.opt), a natal data file (.dat) and
// "Quenfar.ini". Each bad value of the table is run through each source that
// can give it: every one refuses it for the same reason, names where it came
// from, and never takes it (a file's box keeps what it held). Each good value
// is taken by every source.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "commands/commands.h"
#include "commands/input_checks.h"
#include "form/form_inputs.h"
#include "form/form_request.h"
#include "form/run_command.h"
#include "form/settings_files.h"
#include "form/startup_settings.h"
#include "support/test_program.h"

namespace quenfar {
namespace {

using quenfar::testing::CrLfLines;
using quenfar::testing::MakeTempFolder;
using quenfar::testing::StartedProgram;
using quenfar::testing::TickOnly;

enum class Source { kWindowBox, kOption, kSettingsFile, kNatalDataFile, kStartupFile };

const char* NameOf(Source s) {
  switch (s) {
    case Source::kWindowBox: return "the window's box";
    case Source::kOption: return "an option";
    case Source::kSettingsFile: return "a settings file";
    case Source::kNatalDataFile: return "a natal data file";
    case Source::kStartupFile: return "Quenfar.ini";
  }
  return "";
}

// Where each input is given: the command that reads it, its option, its line
// in a settings file and a natal data file (0: none), its key in Quenfar.ini.
struct Carrier {
  TextInput input;
  const char* command;
  const char* option;
  int settingsLine, natalLine;
  const char* key;
};
const Carrier kCarriers[] = {
    {TextInput::kStartDate, "ingresses", "--start", 1, 0, "start_date"},
    {TextInput::kEndDate, "ingresses", "--end", 2, 0, "end_date"},
    {TextInput::kZodiacDegree, "zodiac-degree", "--degree", 3, 0, "zodiac_degree"},
    {TextInput::kNatalDate, "natal-longitude", "--natal-date", 4, 1, "natal_date"},
    {TextInput::kNatalTime, "natal-longitude", "--natal-time", 5, 2, "natal_time"},
    {TextInput::kTimeZone, "ingresses", "--tz", 6, 3, "time_zone"},
    {TextInput::kCustomAngle, "aspectarian", "--custom-angle", 0, 0, nullptr},
    {TextInput::kAspectCode, "aspectarian", "--aspect-code", 0, 0, nullptr},
};

const Carrier& CarrierOf(TextInput input) {
  return *std::find_if(std::begin(kCarriers), std::end(kCarriers), [&](const Carrier& c) { return c.input == input; });
}

// A started program whose command finds something quickly: the Sun alone in
// P1, the custom slot ticked besides 000.
Quenfar Started() {
  Quenfar q = StartedProgram();
  TickOnly(q.chkP1Planets, {0});
  q.chkAspects[kCustomSlot] = 1;
  return q;
}

struct Outcome {
  bool given = false;  // the source can give this input
  bool refused = false;
  std::string message;  // why it was refused
  std::string box;      // the box afterwards
  std::string boxBefore;
};

std::string WriteFile(const std::string& name, const std::string& text) {
  const std::string path = MakeTempFolder() + "/" + name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// A file's lines with one of them (counted from 1) replaced.
std::string WithLine(const std::string& text, int line, const std::string& value) {
  std::vector<std::string> lines = CrLfLines(text);
  lines[static_cast<size_t>(line - 1)] = value;
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

Outcome Through(Source source, TextInput input, const std::string& text) {
  const Carrier& c = CarrierOf(input);
  Outcome o;
  Quenfar q = Started();
  o.boxBefore = BoxOf(q, input);
  switch (source) {
    case Source::kWindowBox: {
      o.given = true;
      BoxOf(q, input) = text;
      const Result r = RunCommand(q, *FindCommand(c.command));
      o.refused = !r.ok;
      o.message = r.error;
      o.box = BoxOf(q, input);
      return o;
    }
    case Source::kOption: {
      o.given = true;
      std::string args[] = {"quenfar-cli", c.command, c.option, text};
      char* argv[] = {args[0].data(), args[1].data(), args[2].data(), args[3].data(), nullptr};
      cli::Invocation inv;
      EXPECT_EQ(cli::ParseArguments(4, argv, inv), "");
      o.message = cli::ApplyOptions(q, inv);
      if (o.message.empty()) o.message = ReadRequest(q, *FindCommand(c.command)).refusal;
      o.refused = !o.message.empty();
      o.box = BoxOf(q, input);
      return o;
    }
    case Source::kSettingsFile:
    case Source::kNatalDataFile: {
      const bool settings = source == Source::kSettingsFile;
      const int line = settings ? c.settingsLine : c.natalLine;
      if (line == 0) return o;
      o.given = true;
      const std::string path = WriteFile(settings ? "set.opt" : "chart.dat",
                                         WithLine(settings ? SettingsFileText(q) : NatalDataFileText(q), line, text));
      EXPECT_EQ(settings ? LoadSettingsFile(q, path) : LoadNatalDataFile(q, path), "");
      o.refused = !q.refusedValues.empty();
      if (o.refused) {
        EXPECT_EQ(q.refusedValues.size(), 1u);
        EXPECT_EQ(q.refusedValues[0].control, InfoOf(input).control);
        o.message = q.refusedValues[0].message;
        const std::string where =
            (settings ? "The settings file " : "The natal data file ") + path + ", line " + std::to_string(line) + ": ";
        EXPECT_EQ(o.message.rfind(where, 0), 0u) << o.message;
      }
      o.box = BoxOf(q, input);
      return o;
    }
    case Source::kStartupFile: {
      if (!c.key) return o;
      o.given = true;
      Quenfar fresh = Started();
      const std::string path = WriteFile("Quenfar.ini", std::string(c.key) + "=" + text + "\r\n");
      LoadStartupSettings(fresh, path);
      o.refused = !fresh.refusedValues.empty();
      if (o.refused) {
        EXPECT_EQ(fresh.refusedValues.size(), 1u);
        o.message = fresh.refusedValues[0].message;
        const std::string where = "The startup settings file " + path + ", key " + c.key + ": ";
        EXPECT_EQ(o.message.rfind(where, 0), 0u) << o.message;
      }
      o.box = BoxOf(fresh, input);
      // What the box holds at a first start, without the file.
      Quenfar first = Started();
      LoadStartupSettings(first, MakeTempFolder() + "/none.ini");
      o.boxBefore = BoxOf(first, input);
      return o;
    }
  }
  return o;
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

const std::string kDigits310 = "1" + std::string(309, '0');

struct Bad {
  TextInput input;
  std::string text;
  std::string says;  // what every message holds (any case)
};

TEST(InputSources, EveryBadValueIsRefusedByEverySourceForTheSameReason) {
  const Bad bad[] = {
      {TextInput::kNatalTime, "1643", "\"1643\" is 24 hours or more"},
      {TextInput::kNatalTime, "99.99", "\"99.99\" is 24 hours or more"},
      {TextInput::kNatalTime, "24", "\"24\" is 24 hours or more"},
      {TextInput::kNatalTime, "-1", "\"-1\" is negative"},
      {TextInput::kNatalTime, "23.60", "\"23.60\" has minutes beyond 59"},
      {TextInput::kNatalTime, "16.7", "\"16.7\" has minutes beyond 59"},
      {TextInput::kNatalTime, "", "\"\" is empty"},
      {TextInput::kNatalTime, "16h43", "\"16h43\" is not a text its box takes"},
      {TextInput::kNatalTime, "1.2.3", "\"1.2.3\" is not a number"},
      {TextInput::kNatalTime, kDigits310, "\"1000000000000000000000000000000000000000...\" is too large for a number"},
      {TextInput::kTimeZone, "", "\"\" is empty"},
      {TextInput::kTimeZone, "localtime", "\"localtime\" is not a zone of the time zone database"},
      {TextInput::kTimeZone, "30", "\"30\" lies beyond 24 hours"},
      {TextInput::kTimeZone, "-24.5", "\"-24.5\" lies beyond 24 hours"},
      {TextInput::kTimeZone, "8h", "\"8h\" is not a text its box takes"},
      {TextInput::kTimeZone, "1e308", "\"1e308\" is not a text its box takes"},
      {TextInput::kTimeZone, "1.2.3", "\"1.2.3\" is not a number"},
      {TextInput::kTimeZone, "Europe/Berln", "\"Europe/Berln\" is not a zone of the time zone database; did you mean "
                                             "Europe/Berlin"},
      {TextInput::kZodiacDegree, "", "\"\" is empty"},
      {TextInput::kZodiacDegree, "nan", "\"nan\" is not a number"},
      {TextInput::kZodiacDegree, "inf", "\"inf\" is not a number"},
      {TextInput::kZodiacDegree, "179.3x", "\"179.3x\" is not a number"},
      {TextInput::kZodiacDegree, kDigits310, "is too large for a number"},
      {TextInput::kStartDate, "", "start date \"\": type it as month/day/year"},
      {TextInput::kStartDate, "soon", "start date \"soon\": type it as month/day/year"},
      {TextInput::kStartDate, "2005-02-30", "start date \"2005-02-30\" does not exist: February 2005 has 28 days"},
      {TextInput::kStartDate, "1582-10-10", "start date \"1582-10-10\" does not exist: the days 5 to 14 October 1582"},
      {TextInput::kEndDate, "2005-12-32", "end date \"2005-12-32\" does not exist: December 2005 has 31 days"},
      {TextInput::kNatalDate, "1949-13-01", "natal date \"1949-13-01\" does not exist: a year has no month 13"},
      {TextInput::kNatalDate, "", "natal date \"\": type it as month/day/year"},
      {TextInput::kCustomAngle, "", "\"\" is empty"},
      {TextInput::kCustomAngle, "abc", "\"abc\" is not a text its box takes"},
      {TextInput::kCustomAngle, "-", "\"-\" is not a number"},
      {TextInput::kAspectCode, "", "\"\" is empty"},
      {TextInput::kAspectCode, "-5", "\"-5\" is not a text its box takes"},
      {TextInput::kAspectCode, kDigits310, "has more than 15 digits"},
  };
  for (const Bad& b : bad) {
    for (Source source : {Source::kWindowBox, Source::kOption, Source::kSettingsFile, Source::kNatalDataFile,
                          Source::kStartupFile}) {
      SCOPED_TRACE(std::string(InfoOf(b.input).name) + " \"" + ShownText(b.text) + "\" from " + NameOf(source));
      const Outcome o = Through(source, b.input, b.text);
      if (!o.given) continue;
      if (source == Source::kStartupFile && b.text.empty()) {
        // Quenfar.ini: an empty text keeps the default without a word.
        EXPECT_FALSE(o.refused) << o.message;
        EXPECT_EQ(o.box, o.boxBefore);
        continue;
      }
      EXPECT_TRUE(o.refused);
      EXPECT_NE(Lower(o.message).find(Lower(b.says)), std::string::npos) << o.message;
      // A file's box keeps what it held (the window's and the option's hold
      // the text, which the command refused).
      if (source != Source::kWindowBox && source != Source::kOption) {
        EXPECT_EQ(o.box, o.boxBefore);
      }
    }
  }
}

TEST(InputSources, EveryGoodValueIsTakenByEverySource) {
  const std::pair<TextInput, std::string> good[] = {
      {TextInput::kNatalTime, "23.59"},        {TextInput::kNatalTime, "0"},
      {TextInput::kNatalTime, " 5.07 "},       {TextInput::kNatalTime, "16.599"},
      {TextInput::kTimeZone, "-24"},           {TextInput::kTimeZone, "24"},
      {TextInput::kTimeZone, "-5.5"},          {TextInput::kTimeZone, "Europe/Berlin"},
      {TextInput::kZodiacDegree, "1e300"},     {TextInput::kZodiacDegree, "1e308"},
      {TextInput::kZodiacDegree, "-180"},      {TextInput::kZodiacDegree, "359.9999999999"},
      {TextInput::kStartDate, "12/02/2005"},   {TextInput::kEndDate, "12/30/2005"},
      {TextInput::kNatalDate, "07/04/1976"},   {TextInput::kCustomAngle, "72"},
      {TextInput::kAspectCode, "007"},         {TextInput::kAspectCode, std::string(15, '9')},
  };
  for (const auto& [input, text] : good) {
    for (Source source : {Source::kWindowBox, Source::kOption, Source::kSettingsFile, Source::kNatalDataFile,
                          Source::kStartupFile}) {
      SCOPED_TRACE(std::string(InfoOf(input).name) + " \"" + text + "\" from " + NameOf(source));
      const Outcome o = Through(source, input, text);
      if (!o.given) continue;
      EXPECT_FALSE(o.refused) << o.message;
      EXPECT_EQ(o.box, text);
    }
  }
}

// An option that gives a box replaces a text a file gave for it: the file's
// refusal is then no longer in the way of the run; the other refusals stay.
TEST(InputSources, AnOptionReplacesAFilesRefusedText) {
  Quenfar q = Started();
  const std::string path = WriteFile("Quenfar.ini", "natal_time=1643\r\ntime_zone=\r\nzodiac_degree=nan\r\n");
  LoadStartupSettings(q, path);
  ASSERT_EQ(q.refusedValues.size(), 2u);  // the empty time zone keeps its default
  std::string args[] = {"quenfar-cli", "natal-longitude", "--natal-time", "12.00"};
  char* argv[] = {args[0].data(), args[1].data(), args[2].data(), args[3].data(), nullptr};
  cli::Invocation inv;
  ASSERT_EQ(cli::ParseArguments(4, argv, inv), "");
  ASSERT_EQ(cli::ApplyOptions(q, inv), "");
  ASSERT_EQ(q.refusedValues.size(), 1u);
  EXPECT_EQ(q.refusedValues[0].control, "txtZodiacDegree");
  EXPECT_EQ(q.txtNatalTime, "12.00");
  // The window names each refused text and what its box keeps.
  EXPECT_EQ(TakeRefusedValues(q, true),
            "The startup settings file " + path + ", key zodiac_degree: the zodiac degree \"nan\" is not a number: "
            "type a zodiac degree, any number such as 179.5 (taken modulo 360). The zodiac degree box keeps "
            "\"179.331227\".");
  EXPECT_TRUE(q.refusedValues.empty());
}

}  // namespace
}  // namespace quenfar
