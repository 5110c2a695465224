// Searches with nothing to look for are refused with a message that says
// what is missing; nothing is written and the earlier results stay.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "astro/ephemeris.h"
#include "astro/time_conversions.h"
#include "commands/commands.h"
#include "form/form_readers.h"
#include "form/run_command.h"
#include "support/test_program.h"

using namespace quenfar;
using namespace quenfar::testing;

namespace {

struct Refusal {
  const char* command;
  std::function<void(Quenfar&)> setUp;
  const char* message;
};

bool FolderEmpty(const std::string& folder) {
  return !std::filesystem::exists(folder) || std::filesystem::is_empty(folder);
}

TEST(CommandRefusals, NothingToSearchForIsSaidAndNothingIsWritten) {
  const Refusal refusals[] = {
      {"aspectarian", [](Quenfar& q) { q.txtEndDate = "11/30/2005"; },
       "The end date 11/30/2005 is before the start date 12/01/2005: nothing was computed or written."},
      {"declination-zero-cross", [](Quenfar& q) { q.txtStartdate = "01/01/2006"; },
       "The end date 12/31/2005 is before the start date 01/01/2006: nothing was computed or written."},
      {"ingresses", [](Quenfar& q) { q.chkP1Planets.fill(0); },
       "No body is ticked in P1 Planets: nothing was computed or written."},
      {"influence", [](Quenfar& q) { q.chkP2Planets.fill(0); },
       "No body is ticked in P2 Planets: nothing was computed or written."},
      {"aspectarian", [](Quenfar& q) { TickAspects(q, {kParallelSlot}); },
       "No longitude aspect is ticked: nothing was computed or written."},
      {"zodiac-degree", [](Quenfar& q) { q.chkAspects.fill(0); },
       "No longitude aspect is ticked: nothing was computed or written."},
      {"declination-aspects", [](Quenfar& q) { TickAspects(q, {0, 5}); },
       "Neither \"par\" nor \"c.p\" is ticked: nothing was computed or written."},
      {"declinations-zv", [](Quenfar& q) { q.chkAspects.fill(0); },
       "Neither \"par\" nor \"c.p\" is ticked: nothing was computed or written."},
      {"buttons-1-and-4", [](Quenfar& q) { q.chkAspects.fill(0); },
       "No aspect is ticked: nothing was computed or written."},
      {"stations-qk", [](Quenfar& q) { TickOnly(q.chkP1Planets, {0, 1}); },
       "Only the Sun and the Moon are ticked in P1 Planets, and they never turn retrograde: nothing was computed "
       "or written."},
      // The searches of the More searches menu choose their bodies, but
      // their range must run forwards too.
      {"lunations", [](Quenfar& q) { q.txtEndDate = "11/30/2005"; },
       "The end date 11/30/2005 is before the start date 12/01/2005: nothing was computed or written."},
      {"eclipses", [](Quenfar& q) { q.txtEndDate = "11/30/2005"; },
       "The end date 11/30/2005 is before the start date 12/01/2005: nothing was computed or written."},
      {"out-of-bounds", [](Quenfar& q) { q.txtEndDate = "11/30/2005"; },
       "The end date 11/30/2005 is before the start date 12/01/2005: nothing was computed or written."},
      {"void-of-course", [](Quenfar& q) { q.txtEndDate = "11/30/2005"; },
       "The end date 11/30/2005 is before the start date 12/01/2005: nothing was computed or written."},
      {"midpoints",
       [](Quenfar& q) {
         q.txtEndDate = "11/30/2005";
         q.midpointPairs = "Mars/Jupiter";
       },
       "The end date 11/30/2005 is before the start date 12/01/2005: nothing was computed or written."},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.command);
    Quenfar q = StartedProgram();
    r.setUp(q);
    const Result o = RunCommand(q, *FindCommand(r.command));
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.error, r.message);
    EXPECT_FALSE(o.ran);
    EXPECT_TRUE(o.runs.empty());
    EXPECT_EQ(o.text, "");
    EXPECT_TRUE(o.files.empty());
    EXPECT_TRUE(FolderEmpty(q.outputFolder + "/data_output"));
    EXPECT_TRUE(FolderEmpty(q.outputFolder + "/write_to_file"));
  }
}

// What a search needs and has is searched: a declination aspectarian with
// one of its two slots, buttons 1 and 4 with longitude slots alone, stations
// with Mercury among the Sun and the Moon.
TEST(CommandRefusals, EnoughToSearchForRuns) {
  const std::pair<const char*, std::function<void(Quenfar&)>> enough[] = {
      {"declination-aspects", [](Quenfar& q) { TickAspects(q, {kContraParallelSlot}); }},
      {"buttons-1-and-4", [](Quenfar& q) { TickAspects(q, {0}); }},
      {"stations-qk", [](Quenfar& q) { TickOnly(q.chkP1Planets, {0, 1, 2}); }},
      {"max-declination", [](Quenfar& q) { q.chkAspects.fill(0); }},
  };
  for (const auto& [command, setUp] : enough) {
    SCOPED_TRACE(command);
    Quenfar q = StartedProgram();
    setUp(q);
    const Result o = RunCommand(q, *FindCommand(command));
    EXPECT_TRUE(o.ok) << o.error;
    EXPECT_FALSE(FolderEmpty(q.outputFolder + "/data_output"));
  }
}

// A number too large for a double (which would read as 0) is refused by the
// window's checks too, and a range the ephemeris files do not cover is
// refused before the search with the span they give; nothing is written.
TEST(CommandRefusals, OverflowingNumbersAndRangesBeyondTheFiles) {
  const std::string digits310 = "1" + std::string(309, '0');
  const Refusal refusals[] = {
      {"aspectarian", [&](Quenfar& q) { q.txtTZ = digits310; }, "The time zone \"1000000000"},
      {"natal-longitude", [&](Quenfar& q) { q.txtNatalTime = digits310; }, "The natal time \"1000000000"},
      {"zodiac-degree", [&](Quenfar& q) { q.txtZodiacDegree = digits310; }, "The zodiac degree \"1000000000"},
      {"ingresses",
       [](Quenfar& q) {
         q.txtStartdate = "12/01/5399";
         q.txtEndDate = "02/28/5400";
         q.txtTZ = "0";
       },
       "The range 12/01/5399 to 02/28/5400 reaches beyond the ephemeris files: they give Sun (body 0) only up to "},
      // Wholly beyond them: where they give the Sun nearest the range, not a
      // note that the Sun was left out as if its file were not installed.
      {"ingresses",
       [](Quenfar& q) {
         q.txtStartdate = "01/01/6000";
         q.txtEndDate = "01/31/6000";
         q.txtTZ = "0";
       },
       "The range 01/01/6000 to 01/31/6000 lies wholly beyond the ephemeris files: they give Sun (body 0) only up to "},
      {"lunations",
       [](Quenfar& q) {
         q.txtStartdate = "01/01/6000";
         q.txtEndDate = "01/31/6000";
       },
       "The range 01/01/6000 to 01/31/6000 lies wholly beyond the ephemeris files: they give Sun (body 0) only up to "},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.command);
    Quenfar q = StartedProgram();
    r.setUp(q);
    const Result o = RunCommand(q, *FindCommand(r.command));
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.error.rfind(r.message, 0), 0u) << o.error;
    EXPECT_TRUE(FolderEmpty(q.outputFolder + "/data_output"));
  }
  // The span named is the library's: it gives the Sun on the last day named
  // and not a month after (it reads a file a few days past the date where
  // it would open the next, when that file is open already).
  Quenfar far = StartedProgram();
  far.txtStartdate = "01/01/6000";
  far.txtEndDate = "01/31/6000";
  far.txtTZ = "0";
  const std::string error = RunCommand(far, *FindCommand("ingresses")).error;
  const size_t at = error.find("only up to ");
  ASSERT_NE(at, std::string::npos) << error;
  const auto until = ParseDateText(far.dateStyle(), error.substr(at + 11, 10));
  ASSERT_TRUE(until) << error;
  Ephemeris ephemeris(ReadEphemerisSettings(far));
  const double lastDay = GetJulianDay(*until);
  EXPECT_TRUE(ephemeris.At(lastDay, 0, false, Coordinate::kLongitude).ok);
  EXPECT_FALSE(ephemeris.At(lastDay + 31.0, 0, false, Coordinate::kLongitude).ok);
  EXPECT_NE(error.find("(the library: SwissEph file 'sepl_"), std::string::npos) << error;

  // A degree beyond 360 is searched as the same degree on the circle.
  Quenfar a = StartedProgram(), b = StartedProgram();
  a.txtZodiacDegree = "540";
  b.txtZodiacDegree = "180";
  const Result oa = RunCommand(a, *FindCommand("zodiac-degree"));
  const Result ob = RunCommand(b, *FindCommand("zodiac-degree"));
  ASSERT_TRUE(oa.ok && ob.ok);
  EXPECT_EQ(oa.text, ob.text);
  EXPECT_FALSE(oa.text.empty());
}

}  // namespace
