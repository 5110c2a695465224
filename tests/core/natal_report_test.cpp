// The natal positions and their two reports.
#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "commands/commands.h"
#include "form/run_command.h"
#include "astro/positions.h"
#include "form/form_request.h"
#include "commands/natal_reports.h"
#include "support/ephemeris_check.h"
#include "support/test_program.h"

using namespace quenfar;
using namespace quenfar::testing;

namespace {

// Sign abbreviations in zodiac order: entry n covers longitudes 30n up to 30n+30, so the tests use
// it both to build expected text and to read sign text back into degrees.
const char* kSigns[] = {"ARI", "TAU", "GEM", "CAN", "LEO", "VIR", "LIB", "SCO", "SAG", "CPR", "AQU", "PIS"};

// Asks the ephemeris library for its own name of a body, so expected rows follow the library's
// spelling rather than a fixed one.
std::string LibraryName(int body) {
  char name[AS_MAXCH] = {0};
  swe_get_planet_name(body, name);
  return name;
}

// Gives the reports' 11-column name field: longer names are cut and shorter ones padded, so "Sun"
// becomes "Sun" and eight spaces.
std::string Padded(std::string name) {
  name.resize(11, ' ');
  return name;
}

// Degrees of a "DD SGN MMm SSs" text.
double SignTextDegrees(const std::string& text) {
  // Reads the sign from columns 3..5, degrees from 0..1, minutes from 7..8 and seconds from 11..12
  // of the fixed-width text.
  int sign = -1;
  for (int n = 0; n < 12; ++n)
    if (text.substr(3, 3) == kSigns[n]) sign = n;
  EXPECT_GE(sign, 0) << text;
  // For "29 VIR 19m 52s": VIR is index 5, giving 150 + 29 + 19/60 + 52/3600 = 179.3311 degrees.
  return 30.0 * sign + std::atof(text.substr(0, 2).c_str()) + std::atof(text.substr(7, 2).c_str()) / 60.0 +
         std::atof(text.substr(11, 2).c_str()) / 3600.0;
}

}  // namespace

TEST(SignPositionSecondsText, ExamplesAndEverySign) {
  // 179.331227 is 5·30 + 29, so VIR at 29 degrees; 0.331227·60 = 19.874 minutes gives 19m, and
  // 0.874·60 = 52.4 seconds rounds to 52s.
  EXPECT_EQ(SignPositionSecondsText(179.331227), "29 VIR 19m 52s");
  EXPECT_EQ(SignPositionSecondsText(5.5), "05 ARI 30m 00s");
  EXPECT_EQ(SignPositionSecondsText(285.0), "15 CPR 00m 00s");
  EXPECT_EQ(SignPositionSecondsText(0.0), "00 ARI 00m 00s");
  // 7.25 degrees into each sign gives 7 degrees and 0.25·60 = 15 minutes, which checks that every
  // index maps to its own abbreviation.
  for (int n = 0; n < 12; ++n)
    EXPECT_EQ(SignPositionSecondsText(30.0 * n + 7.25), std::string("07 ") + kSigns[n] + " 15m 00s") << n;
}

TEST(SignPositionSecondsText, SixtySecondsOrMinutesCarry) {
  struct Case {
    double longitude;
    const char* text;
  } cases[] = {
      {10.0 + 59.0 / 60.0 + 59.7 / 3600.0, "11 ARI 00m 00s"},  // 59.7 s -> 60 s -> next minute -> next degree
      {10.0 + 5.0 / 60.0 + 59.6 / 3600.0, "10 ARI 06m 00s"},   // 59.6 s -> next minute only
      {29.99999, "00 TAU 00m 00s"},                            // carries into the next sign
      {359.999999, "00 ARI 00m 00s"},                          // and round the circle
      {10.0 + 5.0 / 60.0 + 59.4 / 3600.0, "10 ARI 05m 59s"},
  };
  for (const auto& c : cases) EXPECT_EQ(SignPositionSecondsText(c.longitude), c.text) << c.longitude;
}

// The sign of the value chooses N or S, so -0.0001 stays S even though it shows 00 00. Minutes are
// rounded: 23.9999 gives 59.994 minutes, which carries to 24 N 00, and 9.99 gives 59.4, which
// stays 09 N 59.
TEST(DegreesNorthSouthText, ExamplesAndTheCarry) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {23.4392, "23 N 26"}, {-5.25, "05 S 15"}, {-12.5, "12 S 30"}, {34.5, "34 N 30"},  {0.0, "00 N 00"},
      {-0.0001, "00 S 00"}, {23.9999, "24 N 00"}, {-0.9999, "01 S 00"}, {9.99, "09 N 59"}, {89.999, "90 N 00"},
  };
  for (const auto& c : cases) EXPECT_EQ(DegreesNorthSouthText(c.value), c.text) << c.value;
}

// Every body gets 100 degrees and a declination of 1, with distinct values for the first five. The
// rows are the 11-column name, a space, the sign text, two spaces, the longitude to six decimals
// right-aligned in ten columns, then three spaces.
TEST(NatalReports, LinesFillsGroupsAndBlankLines) {
  Quenfar q = StartedProgram();
  NatalPositions natal;
  natal.longitudes.fill(100.0);
  natal.longitudes[0] = 179.331227;
  natal.longitudes[2] = 5.5;
  natal.longitudes[3] = 15.0;
  natal.longitudes[4] = 285.0;
  natal.declinations.fill(1.0);
  natal.declinations[0] = 23.4392;
  natal.declinations[1] = -5.25;
  natal.declinations[2] = -12.5;
  natal.declinations[3] = 34.5;
  natal.declinations[4] = 5.0;

  const std::vector<std::string> lon = TextLines(NatalLongitudeReportText(natal, NatalReportLayoutOf(RequestOf(q))));
  // Both this literal form and the library-name form hold only while the library calls body 0
  // "Sun".
  EXPECT_EQ(lon[0], "Sun" + std::string(8, ' ') + " " + "29 VIR 19m 52s" + "  " + "179.331227" + "   ");
  EXPECT_EQ(lon[0], Padded(LibraryName(0)) + " 29 VIR 19m 52s  179.331227   ");
  EXPECT_EQ(lon[2], Padded(LibraryName(2)) + " 05 ARI 30m 00s    5.500000   ");
  EXPECT_EQ(lon[3], Padded(LibraryName(3)) + " 15 ARI 00m 00s   15.000000   ");
  EXPECT_EQ(lon[4], Padded(LibraryName(4)) + " 15 CPR 00m 00s  285.000000   ");

  // Declination rows are the name, two spaces, the seven-character "DD N MM", the value to five
  // decimals right-aligned in eleven columns, then three spaces; -12.50000 fills nine of those
  // columns.
  const std::vector<std::string> decl = TextLines(NatalDeclLatReportText(natal, NatalReportLayoutOf(RequestOf(q))));
  EXPECT_EQ(decl[0], Padded(LibraryName(0)) + "  23 N 26   23.43920   ");
  EXPECT_EQ(decl[1], Padded(LibraryName(1)) + "  05 S 15   -5.25000   ");
  EXPECT_EQ(decl[2], Padded(LibraryName(2)) + "  12 S 30  -12.50000   ");
  EXPECT_EQ(decl[3], Padded(LibraryName(3)) + "  34 N 30   34.50000   ");
  EXPECT_EQ(decl[4], Padded(LibraryName(4)) + "  05 N 00    5.00000   ");

  // Geocentric: 0..9, empty, 10..13 (no Earth), empty, 15..16, empty, 17..20, empty, 21..38.
  for (const auto& lines : {lon, decl}) {
    // The 42 lines map body i to line i below 10, line i+1 for 10..13, line i+1 for 15..16, line
    // i+2 for 17..20, and line i+3 from 21, so 37 and 38 fall on 40 and 41.
    ASSERT_EQ(lines.size(), 10u + 1 + 4 + 1 + 2 + 1 + 4 + 1 + 18);
    EXPECT_EQ(lines[10], "");
    EXPECT_EQ(lines[15], "");
    EXPECT_EQ(lines[18], "");
    EXPECT_EQ(lines[23], "");
    EXPECT_EQ(lines[11].substr(0, 11), Padded(LibraryName(10)));
    EXPECT_EQ(lines[16].substr(0, 11), Padded(LibraryName(15)));
    // Indices 21..36 carry the asteroid file's captions, 37 and 38 their own names.
    for (int i = 21; i <= 36; ++i)
      EXPECT_EQ(lines[static_cast<size_t>(24 + i - 21)].substr(0, 11), Padded(q.chkP2PlanetsCaption[static_cast<size_t>(i)]));
    EXPECT_EQ(lines[40].substr(0, 11), "Ascendant  ");
    EXPECT_EQ(lines[41].substr(0, 11), "Midheaven  ");
  }
}

// The heliocentric layout makes 37 lines: bodies 2..9 on 0..7, a blank, Earth (14) on 9, a blank,
// 15..16 on 11..12, a blank, 17..20 on 14..17, a blank, then 21..38. Only the names are checked,
// so default positions do.
TEST(NatalReports, HelioBoxLeavesOutTheGeocentricBodiesAndKeepsTheBlankLines) {
  Quenfar q = StartedProgram();
  q.chkP2Planets_G_or_H = 1;
  const std::vector<std::string> lines = TextLines(NatalLongitudeReportText(NatalPositions{}, NatalReportLayoutOf(RequestOf(q))));
  // 2..9, empty, 14, empty, 15..16, empty, 17..20, empty, 21..38.
  ASSERT_EQ(lines.size(), 8u + 1 + 1 + 1 + 2 + 1 + 4 + 1 + 18);
  EXPECT_EQ(lines[0].substr(0, 11), Padded(LibraryName(2)));
  EXPECT_EQ(lines[8], "");
  EXPECT_EQ(lines[9].substr(0, 11), Padded(LibraryName(14)));
  EXPECT_EQ(lines[10], "");
  EXPECT_EQ(lines[13], "");
  EXPECT_EQ(lines[18], "");
}

TEST(NatalReports, NamesAreCutToElevenCharactersAndUncomputedBodiesLeftOut) {
  Quenfar q = StartedProgram();
  q.chkP2PlanetsCaption[21] = "A caption far longer than eleven";
  NatalPositions natal;
  natal.notComputed = {3, 22};
  const std::vector<std::string> lines = TextLines(NatalLongitudeReportText(natal, NatalReportLayoutOf(RequestOf(q))));
  ASSERT_EQ(lines.size(), 42u - 2u);
  EXPECT_EQ(lines[3].substr(0, 11), Padded(LibraryName(4)));  // Venus left out
  EXPECT_EQ(lines[22], "");
  EXPECT_EQ(lines[23].substr(0, 12), "A caption f ");
  EXPECT_EQ(lines[24].substr(0, 11), Padded(q.chkP2PlanetsCaption[23]));  // 22 left out
}

// Walks bodies 0..38 with a cursor n through the printed lines, mirroring the layout. Each
// computable body takes the next line and a blank follows each group end. Body 14 is passed over
// silently, and minor planets 21..32 must show up only as warnings.
TEST(NatalReports, DefaultNatalLongitudesAgreeWithTheLibrary) {
  Quenfar q = StartedProgram();
  ASSERT_EQ(q.txtNatalDate, "09/22/1949");
  ASSERT_EQ(q.txtNatalTime, "16.43");
  UseMinorPlanetsWithoutFiles(q);
  const Result o = RunCommand(q, *FindCommand("natal-longitude"));
  ASSERT_TRUE(o.ok) << o.error;
  // The natal time in double precision: 16:43 UT to the microsecond (the
  // angles turn a degree in four minutes).
  EXPECT_TRUE(o.natalRead);
  EXPECT_NEAR(o.natalHours, 16.0 + 43.0 / 60.0, 1e-10);
  const double jd = swe_julday(1949, 9, 22, 16.0 + 43.0 / 60.0, SE_GREG_CAL);
  EXPECT_NEAR(o.natalJd, jd, 1e-9);  // 86 microseconds; single precision was 2e-8 day off
  const std::vector<std::string> lines = TextLines(o.text);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0].substr(0, 22), Padded("Sun") + " 29 VIR 19m");

  size_t n = 0;
  int listed = 0;
  for (int body = 0; body <= 38; ++body) {
    const LibraryPosition lib = LibraryBodyAt(static_cast<int16_t>(body), jd);
    const double expected = lib.longitude;
    const bool minorPlanet = body >= 21 && body <= 32;  // no ephemeris file anywhere
    const bool computable = body != 14 && !minorPlanet;
    const std::string caption = q.chkP2PlanetsCaption[static_cast<size_t>(body)];
    if (computable) {
      ASSERT_TRUE(lib.ok) << body << ": " << lib.error;
      ASSERT_LT(n, lines.size());
      const std::string& line = lines[n++];
      ++listed;
      const std::string name = body >= 21 ? caption : LibraryName(body);
      EXPECT_EQ(line.substr(0, 11), Padded(name)) << body;
      // The last 13 characters are the decimal longitude and its three trailing spaces; atof stops
      // at the spaces.
      const double printed = std::atof(line.substr(line.size() - 13).c_str());
      EXPECT_NEAR(printed, expected, 1e-6) << body << ": " << line;
      // The sign text starts after the 11-column name and one space; its rounding to whole seconds
      // allows half an arcsecond.
      double fromSign = SignTextDegrees(line.substr(12, 14));
      if (fromSign - expected > 180) fromSign -= 360;
      EXPECT_NEAR(fromSign, expected, 0.5 / 3600.0 + 1e-6) << body << ": " << line;
    } else if (body != 14) {
      // Trailing spaces are trimmed from the caption so it matches the warning form "caption (body
      // N)", and the padded caption must appear nowhere in the report.
      std::string trimmed = caption.substr(0, caption.find_last_not_of(' ') + 1);
      EXPECT_NE(o.warnings.find(trimmed + " (body " + std::to_string(body) + ")"),
                std::string::npos)
          << o.warnings;
      EXPECT_EQ(o.text.find(Padded(trimmed)), std::string::npos) << body;
    }
    // The cursor steps past the group blanks even after body 14, which itself has no row.
    if (body == 9 || body == 14 || body == 16 || body == 20) {
      ASSERT_LT(n, lines.size());
      EXPECT_EQ(lines[n++], "") << "after " << body;
    }
  }
  EXPECT_EQ(n, lines.size());
  // Bodies 0..20 without 14 make 20, then 33..36 make 4, and 37..38 make 2.
  EXPECT_EQ(listed, 20 + 4 + 2);  // the library's own bodies, the stars and the angles
}

TEST(NatalReports, DefaultNatalDeclinationsAgreeWithTheLibrary) {
  Quenfar q = StartedProgram();
  UseMinorPlanetsWithoutFiles(q);
  const Result o = RunCommand(q, *FindCommand("natal-decl"));
  ASSERT_TRUE(o.ok) << o.error;
  // The expected time here is midnight plus 16.716667 hours taken through single precision, not
  // the double time of the longitude test.
  const double jd = swe_julday(1949, 9, 22, 0.0, SE_GREG_CAL) + static_cast<double>(16.716667f) / 24.0;
  const std::vector<std::string> lines = TextLines(o.text);
  size_t n = 0;
  for (int body = 0; body <= 38; ++body) {
    const LibraryPosition lib = LibraryBodyAt(static_cast<int16_t>(body), jd);
    const double expected = lib.declination;
    if (body != 14 && (body < 21 || body > 32)) {  // the minor planets have no ephemeris file anywhere
      ASSERT_TRUE(lib.ok) << body << ": " << lib.error;
      ASSERT_LT(n, lines.size());
      const std::string& line = lines[n++];
      const double printed = std::atof(line.substr(line.size() - 12).c_str());
      // Five printed decimals allow half a unit of the last digit, plus a small margin.
      EXPECT_NEAR(printed, expected, 0.5e-5 + 1e-6) << body << ": " << line;
      const double a = std::fabs(expected);
      const double shownDegrees = std::atof(line.substr(13, 2).c_str()) + std::atof(line.substr(18, 2).c_str()) / 60.0;
      // Whole minutes allow half a minute of error; the hemisphere letter is N for zero or
      // positive declinations.
      EXPECT_NEAR(shownDegrees, a, 0.5 / 60.0 + 1e-9) << line;
      EXPECT_EQ(line.substr(16, 1), expected >= 0 ? "N" : "S") << line;
    }
    if (body == 9 || body == 14 || body == 16 || body == 20) {
      ASSERT_LT(n, lines.size());
      EXPECT_EQ(lines[n++], "");
    }
  }
  EXPECT_EQ(n, lines.size());
}

// Heliocentric runs drop the angles from the text but name them in the warnings, and they keep
// Earth while dropping the Sun. Bodies absent from the heliocentric layout, such as 0 and 10, are
// not warned about.
TEST(NatalReports, HelioReportLeavesOutTheAnglesAndNamesThem) {
  Quenfar q = StartedProgram();
  q.chkP2Planets_G_or_H = 1;
  const Result o = RunCommand(q, *FindCommand("natal-longitude"));
  ASSERT_TRUE(o.ok);
  EXPECT_EQ(o.text.find("Ascendant"), std::string::npos);
  EXPECT_EQ(o.text.find("Midheaven"), std::string::npos);
  EXPECT_NE(o.warnings.find("Could not compute Ascendant (body 37)"), std::string::npos) << o.warnings;
  EXPECT_NE(o.text.find(Padded(LibraryName(14))), std::string::npos);
  EXPECT_EQ(o.text.find(Padded(LibraryName(0))), std::string::npos);
  // The Sun, Moon, nodes and Liliths are not shown and so not named either.
  EXPECT_EQ(o.warnings.find("(body 0)"), std::string::npos);
  EXPECT_EQ(o.warnings.find("(body 10)"), std::string::npos);
}

// Without UseMinorPlanetsWithoutFiles, the array fills leave no body unavailable. Mars must match
// the library's longitude, speed and declination to within a few units in the last place.
TEST(NatalReports, TheNatalArraysComputeEveryBodyWithoutNotes) {
  Quenfar q = StartedProgram();
  const Request r = RequestOf(q);
  ASSERT_TRUE(r.natalReads);
  Result out;
  Get_Natal_Planets_Longitude(r, out);
  Get_Natal_Planets_Decl_Lat(r, out);
  EXPECT_TRUE(out.unavailableBodies.empty());  // the scans check the bodies they use
  const LibraryPosition mars = LibraryPositionAt(r.natalJd, 4);
  ASSERT_TRUE(mars.ok);
  EXPECT_DOUBLE_EQ(out.natalLongitudes[4], mars.longitude);
  EXPECT_DOUBLE_EQ(out.natalSpeeds[4], mars.speed);
  EXPECT_DOUBLE_EQ(out.natalDeclinations[4], mars.declination);
}

// Month 31 cannot be read, so neither command gets a request, and the run fails with the date text
// in its error, no output and every natal flag left false.
TEST(NatalReports, AnUnreadableNatalDateComputesNothing) {
  Quenfar q = StartedProgram();
  q.txtNatalDate = "31/31/1949";
  EXPECT_FALSE(ReadRequest(q, *FindCommand("natal-longitude")).request);
  EXPECT_FALSE(ReadRequest(q, *FindCommand("natal-decl")).request);
  const Result o = RunCommand(q, *FindCommand("natal-longitude"));
  EXPECT_FALSE(o.ok);
  EXPECT_NE(o.error.find("31/31/1949"), std::string::npos);
  EXPECT_TRUE(o.text.empty());
  EXPECT_FALSE(o.ran);
  EXPECT_FALSE(o.natalRead);
  EXPECT_FALSE(o.natalLongitudesKept);
  EXPECT_FALSE(o.natalDeclinationsKept);
}

// Time text that is not a number reads as zero hours, so the day number is that of midnight on the
// natal date.
TEST(NatalReports, NatalTimeTextThatIsNoNumberIsMidnight) {
  Quenfar q = StartedProgram();
  q.txtNatalTime = "noon";
  const Request r = RequestOf(q);
  ASSERT_TRUE(r.natalReads);
  EXPECT_DOUBLE_EQ(r.natalJd, swe_julday(1949, 9, 22, 0.0, SE_GREG_CAL));
}
