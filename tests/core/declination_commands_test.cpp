// The declination command buttons: their captions, modes, passes, headings,
// data files and file names.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <variant>

#include "commands/commands.h"
#include "base/number_text.h"
#include "astro/positions.h"
#include "astro/time_conversions.h"
#include "output/data_output.h"
#include "commands/declination_commands.h"
#include "commands/scan_runs.h"
#include "output/event_views.h"
#include "search/declination/declination_scan.h"
#include "commands/longitude_commands.h"
#include "support/test_program.h"

using namespace quenfar;
using quenfar::testing::Click;
using quenfar::testing::FileLines;

namespace {

using Command = CommandFunction;

class DeclinationCommands : public ::testing::Test {
 protected:
  Quenfar q = quenfar::testing::StartedProgram();

  void SetUp() override {
    q.chkP1Planets.fill(0);
    q.chkP2Planets.fill(0);
    q.chkP1Planets[1] = 1;  // Moon
    q.chkP2Planets[3] = 1;  // Venus
    q.chkP2Planets[4] = 1;  // Mars
    q.chkAspects[kParallelSlot] = 1;
    q.chkAspects[kContraParallelSlot] = 1;
  }

  std::string DataFile(const std::string& name) const { return q.outputFolder + "/data_output/" + name; }
  bool Exists(const std::string& name) const { return std::filesystem::exists(DataFile(name)); }
  size_t DataFileCount() const {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(q.outputFolder + "/data_output")) ++n;
    return n;
  }
  std::vector<std::string> Lines(const std::string& name) const { return FileLines(DataFile(name)); }

  // The listing a single scan gives in one mode, on a copy of the form.
  std::string ListingOf(bool natal) const {
    Quenfar copy = q;
    copy.optNatal_Transit_Progressed = {natal, !natal};
    copy.chkIgnoreDups = natal ? 0 : 1;
    const Result scan = quenfar::testing::ScanResult(copy, Start_Calcs_Declination,
                                                     {CalcMode::kDeclinationAspects, 1, true}, false);
    EXPECT_FALSE(scan.cancelled);
    EXPECT_EQ(scan.resultsBox, 1);
    return scan.text;
  }
};

// The command searched transit to transit (its first run), whatever the
// user chose, listed into the second box and gave it the focus.
void ExpectRunAsTransitToTransit(const Result& r) {
  ASSERT_FALSE(r.runs.empty());
  EXPECT_FALSE(r.runs.front().natal);
  EXPECT_EQ(r.resultsBox, 1);
  EXPECT_EQ(r.focusResults, 1);
}

}  // namespace

TEST_F(DeclinationCommands, EachCommandSetsItsCaptionModeAndFile) {
  struct Case {
    Command run;
    int16_t calcMode;
    const char* caption;
    const char* file;
  } cases[] = {
      {cmdAspectarian_Declination_Click, 4, "v5.54 - Declination Aspectarian", "declination_aspects_20051201_20051231.txt"},
      {cmdCalcDeclinations_ZV_Click, 4, "v5.54 - Declination Aspectarian for ZV",
       "declination_aspects_ZV_20051201_20051231.txt"},
      {cmdDecl_Zero_Cross_Click, 5, "v5.54 - Declination Zero Crossing",
       "declination_zero_crossing_20051201_20051231.txt"},
      {cmdMaxDecl_Click, 6, "v5.54 - Max Declination", "declination_direction_change_20051201_20051231.txt"},
      {cmdDecl_30_Click, 7, "v5.54 - Declination (30) Aspectarian", "declination_30_aspects_20051201_20051231.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    q.optNatal_Transit_Progressed = {true, false};  // the user had chosen transit to natal
    q.chkIgnoreDups = 0;
    const Result o = Click(q, c.run);
    ASSERT_TRUE(o.ok) << o.error;
    EXPECT_EQ(o.warnings, "");
    EXPECT_EQ(o.calcMode, static_cast<CalcMode>(c.calcMode));
    EXPECT_EQ(o.caption, c.caption);
    ASSERT_TRUE(Exists(c.file));
    const auto lines = Lines(c.file);
    EXPECT_EQ(lines.size(), DataOutputEvents(o).size());
    EXPECT_GT(lines.size(), 0u);
    EXPECT_NE(o.text, "");
    ExpectRunAsTransitToTransit(o);
    // The user's choice is the user's: the command changed its own request.
    EXPECT_EQ(q.optNatal_Transit_Progressed, (std::array<bool, 2>{true, false}));
    EXPECT_EQ(q.chkIgnoreDups, 0);
  }
}

TEST_F(DeclinationCommands, TheExtremeFileIsNamedByTheHelioBoxAlone) {
  struct Case {
    CheckValue helio, latitudes;
    const char* prefix;
  } cases[] = {{1, 0, "latitude_direction_change_"},
               {1, 1, "latitude_direction_change_"},
               {0, 0, "declination_direction_change_"},
               {0, 1, "declination_direction_change_"}};
  for (const auto& c : cases) {
    q.chkP1Planets_G_or_H = c.helio;
    q.chkUseLatitudes = c.latitudes;
    q.chkP1Planets[14] = 1;  // Earth, for the heliocentric runs
    ASSERT_TRUE(Click(q, cmdMaxDecl_Click).ok);
    EXPECT_TRUE(Exists(std::string(c.prefix) + "20051201_20051231.txt")) << c.prefix << c.latitudes;
  }
}

TEST_F(DeclinationCommands, BothPassesGoIntoOneDataFileUnderTheirHeadings) {
  q.chkDoTransitTONatalToo = 1;
  const std::string transitListing = ListingOf(false);
  const std::string natalListing = ListingOf(true);
  const Result o = Click(q, cmdAspectarian_Declination_Click);
  ASSERT_TRUE(o.ok);
  EXPECT_EQ(o.text, "Transit to Transit Aspects" + q.lineEnd + transitListing + q.lineEnd + "Transit to Natal Aspects" +
                        q.lineEnd + natalListing + q.lineEnd);
  // Rows of the transit pass first, then those of the natal pass.
  const auto lines = Lines("declination_aspects_20051201_20051231.txt");
  const size_t transitRows = static_cast<size_t>(std::count(transitListing.begin(), transitListing.end(), '\n'));
  const size_t natalRows = static_cast<size_t>(std::count(natalListing.begin(), natalListing.end(), '\n'));
  ASSERT_GT(transitRows, 0u);
  ASSERT_GT(natalRows, 0u);
  EXPECT_EQ(lines.size(), transitRows + natalRows);
  EXPECT_EQ(EventTableRows(o).size(), natalRows);  // the table holds the last pass
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_FALSE(lines[i].empty()) << i;
  ExpectRunAsTransitToTransit(o);
}

TEST_F(DeclinationCommands, NatalPassAloneFillsTheFileWhenTheTransitPassFindsNothing) {
  q.chkP2Planets.fill(0);
  q.chkP2Planets[1] = 1;  // the Moon against itself: no transit pair, but its natal place
  q.chkDoTransitTONatalToo = 1;
  const Result o = Click(q, cmdAspectarian_Declination_Click);
  ASSERT_TRUE(o.ok);
  const auto lines = Lines("declination_aspects_20051201_20051231.txt");
  ASSERT_GT(lines.size(), 0u);
  EXPECT_EQ(lines.size(), EventTableRows(o).size());
  EXPECT_EQ(DataOutputEvents(o).size(), EventTableRows(o).size());
  EXPECT_EQ(o.text.rfind("Transit to Transit Aspects" + q.lineEnd + q.lineEnd + "Transit to Natal Aspects", 0),
            0u);  // an empty listing is one line end
  for (const Event* e : DataOutputEvents(o)) EXPECT_EQ(e->p2, 1);
}

TEST_F(DeclinationCommands, OnePassWithoutTheNatalBox) {
  const std::string listing = ListingOf(false);
  const Result o = Click(q, cmdAspectarian_Declination_Click);
  ASSERT_TRUE(o.ok);
  EXPECT_EQ(o.text, "Transit to Transit Aspects" + q.lineEnd + listing + q.lineEnd);
  ExpectRunAsTransitToTransit(o);
}

TEST_F(DeclinationCommands, TheOtherCommandsLeaveTheListingAsTheScanWroteIt) {
  const std::string listing = ListingOf(false);
  const Result o = Click(q, cmdCalcDeclinations_ZV_Click);
  ASSERT_TRUE(o.ok);
  EXPECT_EQ(o.resultsBox, 1);
  EXPECT_EQ(o.text, listing);
}

TEST_F(DeclinationCommands, ButtonsOneAndFourListBothSearchesAndWriteBothFiles) {
  Quenfar first = q;
  const Result longitude = Click(first, cmdAspectarian_Click);
  ASSERT_TRUE(longitude.ok) << longitude.error;
  EXPECT_EQ(longitude.resultsBox, 1);
  const std::string longitudeText = longitude.text;
  Quenfar second = first;
  const Result declination = Click(second, cmdAspectarian_Declination_Click);
  ASSERT_TRUE(declination.ok) << declination.error;
  EXPECT_EQ(declination.resultsBox, 1);
  const std::string declinationText = declination.text;

  q.outputFolder = quenfar::testing::MakeTempFolder();
  std::filesystem::create_directories(q.outputFolder + "/data_output");
  std::filesystem::create_directories(q.outputFolder + "/write_to_file");
  const Result o = Click(q, cmd_buttons_1_and_4_Click);
  ASSERT_TRUE(o.ok) << o.error;
  EXPECT_EQ(o.text, longitudeText + declinationText);
  EXPECT_EQ(o.resultsBox, 1);
  EXPECT_TRUE(Exists("longitude_aspects_20051201_20051231.txt"));
  EXPECT_TRUE(Exists("declination_aspects_20051201_20051231.txt"));
  EXPECT_EQ(o.calcMode, CalcMode::kDeclinationAspects);
  ExpectRunAsTransitToTransit(o);
}
