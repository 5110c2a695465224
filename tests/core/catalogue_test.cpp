// The body and aspect catalogues, their two files and body resolution.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "form/form_readers.h"
#include "form/settings_files.h"
#include "form/startup.h"
#include "astro/aspect_catalogue.h"
#include "astro/body_catalogue.h"
#include "astro/comma_items.h"
#include "support/test_program.h"

using namespace quenfar;
using quenfar::testing::MakeTempFolder;
using quenfar::testing::StartedProgram;

namespace {

// The heading line of the catalogue layout. Each test that builds records puts it first, so the
// table's row 0 holds this heading and the first record lands in row 1, which is why the checks
// below read asteroidTable[1] for the first record.
const char* kHeader = "\"Lookup name\",\"Body index\",\"Minor planet number\",\"Caption\"\r\n";

// Writes a file into a fresh folder and returns its path.
std::string WriteFile(const std::string& name, const std::string& text) {
  // Each call makes a new folder, so two files written under the same name in one test never
  // overwrite each other.
  const std::string path = MakeTempFolder() + "/" + name;
  // Binary mode writes the text's "\r\n" line ends byte for byte, so the reader sees exactly the
  // line ends a test supplies.
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// A started program that has read the given asteroid specification text.
Quenfar WithAsteroidFile(const std::string& text) {
  // The file's read replaces what StartedProgram loaded. EXPECT_TRUE makes a failed read fail the
  // calling test, instead of leaving the shipped table quietly in place.
  Quenfar q = StartedProgram();
  q.asteroidFilePath = WriteFile("asteroids.txt", text);
  EXPECT_TRUE(Get_asteroid_data(q));
  return q;
}

// Every field is quoted and the record ends in CRLF: Record("Isis", 21, "42", "Isis") gives
// "Isis","21","42","Isis" plus CRLF. The number stays text so that tests can pass "42.5", "junk"
// or "1e300".
std::string Record(const std::string& name, int index, const std::string& number, const std::string& caption) {
  return "\"" + name + "\",\"" + std::to_string(index) + "\",\"" + number + "\",\"" + caption + "\"\r\n";
}

}  // namespace

TEST(BodyCatalogue, CaptionsAndFrameClasses) {
  // Most captions of indices 0..20 are padded with blanks to nine characters, and the loop below
  // checks this. Indices 12 and 13 are exempt: "Mean Lilith" is eleven characters.
  EXPECT_EQ(DefaultBodyCaption(0), "Sun      ");
  EXPECT_EQ(DefaultBodyCaption(12), "Mean Lilith");
  EXPECT_EQ(DefaultBodyCaption(20), "Vesta    ");
  EXPECT_EQ(DefaultBodyCaption(22), "G!kun||ho");
  EXPECT_EQ(DefaultBodyCaption(37), "Ascendant");
  EXPECT_EQ(DefaultBodyCaption(38), "Midheaven");
  // Indices past 38 and below 0 both give an empty caption rather than failing.
  EXPECT_EQ(DefaultBodyCaption(39), "");
  EXPECT_EQ(DefaultBodyCaption(-1), "");
  for (int16_t i = 0; i <= 20; ++i) {
    if (i != 12 && i != 13) { EXPECT_EQ(DefaultBodyCaption(i).size(), 9u) << i; }
  }
  for (int16_t i = 0; i <= kLastBodyIndex; ++i) {
    // Frame class 1 is expected to reject 0, 1 and 10 to 13. Frame class 0 is expected to reject
    // only 14, across every index up to kLastBodyIndex.
    const bool geoOnly = i == 0 || i == 1 || (i >= 10 && i <= 13);
    EXPECT_EQ(PassesFrameClass(i, 0), i != 14) << i;
    EXPECT_EQ(PassesFrameClass(i, 1), !geoOnly) << i;
  }
}

TEST(AsteroidFile, TheShippedFileDefinesSixteenBodiesAndFourStars) {
  Quenfar q = StartedProgram();
  for (int16_t i = 21; i <= 36; ++i) {
    // Both caption arrays for 21..36 must equal DefaultBodyCaption after reading the shipped file,
    // so the default captions and the shipped file have to change together.
    EXPECT_EQ(q.chkP1PlanetsCaption[static_cast<size_t>(i)], DefaultBodyCaption(i)) << i;
    EXPECT_EQ(q.chkP2PlanetsCaption[static_cast<size_t>(i)], DefaultBodyCaption(i)) << i;
  }
  // The shipped number 9499 plus the offset of 10000 that every minor planet number gets.
  EXPECT_EQ(ResolveBody(q.asteroidTable, 21).number, 10000 + 9499);  // Excalibur
  EXPECT_FALSE(ResolveBody(q.asteroidTable, 21).fixedStar);
  // With the shipped file, indices 33..36 resolve as fixed stars with no problem text.
  for (int16_t i = 33; i <= 36; ++i) {
    const BodyIdentity id = ResolveBody(q.asteroidTable, i);
    EXPECT_TRUE(id.fixedStar) << i;
    EXPECT_TRUE(id.problem.empty()) << i;
  }
  EXPECT_EQ(ResolveBody(q.asteroidTable, 35).lookupName, "regulus");
  // With the shipped file, the first 21 indices resolve to their own index as number. A row naming
  // one of them could change that, as a later test shows.
  for (int16_t i = 0; i <= 20; ++i) {
    EXPECT_EQ(ResolveBody(q.asteroidTable, i).number, i);
    EXPECT_FALSE(ResolveBody(q.asteroidTable, i).fixedStar);
  }
}

TEST(AsteroidFile, FewRecordsLeaveEmptyCaptionsAndOwnNumbers) {
  Quenfar q = WithAsteroidFile(std::string(kHeader) + Record("Isis", 21, "42", "Isis") +
                               Record("Odin", 22, "3989", "Odin") + Record("Huya", 23, "38628", "Huya"));
  // Captions are assigned by row order: row 1 goes to slot 21 and row 3 goes to slot 23.
  EXPECT_EQ(q.chkP1PlanetsCaption[21], "Isis");
  EXPECT_EQ(q.chkP2PlanetsCaption[23], "Huya");
  // Slots that no row reaches get an empty caption, yet still resolve to their own index: slot 30
  // resolves to number 30.
  for (size_t i = 24; i <= 36; ++i) {
    EXPECT_EQ(q.chkP1PlanetsCaption[i], "") << i;
    EXPECT_EQ(ResolveBody(q.asteroidTable, static_cast<int16_t>(i)).number, static_cast<int32_t>(i));
  }
  // The table keeps the number already shifted: the text "42" of row 1 is stored as "10042" in
  // column 2.
  EXPECT_EQ(q.asteroidTable[1][2], "10042");
  // 3989 + 10000 = 13989.
  EXPECT_EQ(ResolveBody(q.asteroidTable, 22).number, 13989);
  // The empty rows read as body index 0 in the old program; the Sun keeps number 0.
  EXPECT_EQ(ResolveBody(q.asteroidTable, 0).number, 0);
  // Besides keeping number 0, the Sun must carry no problem text.
  EXPECT_TRUE(ResolveBody(q.asteroidTable, 0).problem.empty());
  EXPECT_EQ(q.chkP1PlanetsCaption[0], "Sun      ");  // the file never touches 0..20
}

TEST(AsteroidFile, RecordsBeyondTheSixteenthAreIgnored) {
  std::string text = kHeader;
  // Sixteen records fill slots 21..36. Record r has caption "C<r>" and number r, so slot 20+r must
  // resolve to 10000+r, for example slot 21 to 10001.
  for (int r = 1; r <= 16; ++r) text += Record("N" + std::to_string(r), 20 + r, std::to_string(r), "C" + std::to_string(r));
  text += Record("Extra", 5, "42", "Extra");  // would take Jupiter if it were read
  text += Record("More", 37, "7", "More");    // and the Ascendant
  Quenfar q = WithAsteroidFile(text);
  for (int r = 1; r <= 16; ++r) {
    EXPECT_EQ(q.chkP1PlanetsCaption[static_cast<size_t>(20 + r)], "C" + std::to_string(r));
    EXPECT_EQ(ResolveBody(q.asteroidTable, static_cast<int16_t>(20 + r)).number, 10000 + r);
  }
  // Jupiter's slot 5 keeps number 5, because the seventeenth row is never read.
  EXPECT_EQ(ResolveBody(q.asteroidTable, 5).number, 5);
  // The Ascendant's slot 37 keeps its default caption for the same reason.
  EXPECT_EQ(q.chkP1PlanetsCaption[37], "Ascendant");
}

TEST(AsteroidFile, NumberOneIsLibraryBody10001AndAStarRowIsAStar) {
  Quenfar q = WithAsteroidFile(std::string(kHeader) + Record("Ceres", 21, "1", "Ceres#1") +
                               Record("Regulus", 22, "999999", "Regulus") + Record("Spica", 23, "545551", "Spica") +
                               Record("Edge", 24, "545550", "Edge"));
  // The offset applies from the first minor planet on: 1 + 10000 = 10001.
  EXPECT_EQ(ResolveBody(q.asteroidTable, 21).number, 10001);
  EXPECT_FALSE(ResolveBody(q.asteroidTable, 21).fixedStar);
  const BodyIdentity regulus = ResolveBody(q.asteroidTable, 22);
  EXPECT_TRUE(regulus.fixedStar);
  // 999999 + 10000 = 1009999, well past 555551, so the row resolves as a star.
  EXPECT_EQ(regulus.number, 1009999);
  EXPECT_EQ(regulus.lookupName, "regulus");  // lower case before the lookup
  EXPECT_TRUE(ResolveBody(q.asteroidTable, 23).fixedStar);   // 545551 + 10000 = 555551: the first star number
  EXPECT_FALSE(ResolveBody(q.asteroidTable, 24).fixedStar);  // 555550: still a minor planet
}

TEST(AsteroidFile, ARowNamingAnotherIndexTakesThatBodysIdentityButNotItsCaption) {
  Quenfar q = WithAsteroidFile(std::string(kHeader) + Record("Isis", 5, "42", "Isis") +
                               Record("Odin", 22, "3989", "Odin"));
  // The row naming index 5 carries its number onto Jupiter: 42 + 10000 = 10042.
  EXPECT_EQ(ResolveBody(q.asteroidTable, 5).number, 10042);
  // Jupiter's caption keeps its default, because this row's caption went to slot 21.
  EXPECT_EQ(q.chkP1PlanetsCaption[5], "Jupiter  ");
  EXPECT_EQ(q.chkP1PlanetsCaption[21], "Isis");   // the caption goes by row
  EXPECT_EQ(ResolveBody(q.asteroidTable, 21).number, 21);       // the identity by the index column
  EXPECT_EQ(ResolveBody(q.asteroidTable, 22).number, 13989);
}

TEST(AsteroidFile, HalfNumbersRoundToEven) {
  // Halves round to the even neighbour: 42.5 → 42 → 10042 and 43.5 → 44 → 10044. Rounding halves
  // up would give 10043 for the first.
  Quenfar q = WithAsteroidFile(std::string(kHeader) + Record("A", 21, "42.5", "A") + Record("B", 22, "43.5", "B"));
  EXPECT_EQ(ResolveBody(q.asteroidTable, 21).number, 10042);
  EXPECT_EQ(ResolveBody(q.asteroidTable, 22).number, 10044);
}

TEST(AsteroidFile, EmptyFileClearsTheCaptions) {
  // An empty file still reads successfully, since WithAsteroidFile expects true. It empties the
  // captions of 21..36, and every index up to kLastBodyIndex then resolves to itself.
  Quenfar q = WithAsteroidFile("");
  for (size_t i = 21; i <= 36; ++i) EXPECT_EQ(q.chkP1PlanetsCaption[i], "");
  for (int16_t i = 0; i <= kLastBodyIndex; ++i) EXPECT_EQ(ResolveBody(q.asteroidTable, i).number, i);
}

TEST(AsteroidFile, AMissingFileChangesNothing) {
  Quenfar q = StartedProgram();
  // A copy of the table taken before the failed read, compared whole afterwards.
  const auto tableBefore = q.asteroidTable;
  q.asteroidFilePath = MakeTempFolder() + "/no_such_file.txt";
  // A path that does not exist returns false and leaves both the table and the captions as they
  // were.
  EXPECT_FALSE(Get_asteroid_data(q));
  EXPECT_EQ(q.asteroidTable, tableBefore);
  EXPECT_EQ(q.chkP1PlanetsCaption[21], DefaultBodyCaption(21));
  // A folder passed as the path is also refused with false.
  q.asteroidFilePath = MakeTempFolder();  // a folder is no file
  EXPECT_FALSE(Get_asteroid_data(q));
}

TEST(AsteroidFile, QuotedItemsKeepTheirCommasAndBlanks) {
  // The first line stands in for the heading. The second mixes quoted fields with blanks around
  // the separators. The third has unquoted fields with blanks on both sides.
  Quenfar q = WithAsteroidFile(
      "a,b,c,d\n"
      "\"Name, with comma\" , 21 ,\"42\",\"Cap, tion \"\n"
      "  Plain name  ,22,3989,  Odin  \n");
  // A comma inside quotes stays part of the item.
  EXPECT_EQ(q.asteroidTable[1][0], "Name, with comma");
  // A trailing blank inside quotes is kept.
  EXPECT_EQ(q.chkP1PlanetsCaption[21], "Cap, tion ");
  EXPECT_EQ(ResolveBody(q.asteroidTable, 21).number, 10042);
  // Blanks around an unquoted item are trimmed.
  EXPECT_EQ(q.asteroidTable[2][0], "Plain name");
  EXPECT_EQ(q.chkP1PlanetsCaption[22], "Odin");
}

TEST(AsteroidFile, ARecordCutShortKeepsWhatWasReadAndIsNotTheSun) {
  // The last record stops after two fields.
  Quenfar q = WithAsteroidFile(std::string(kHeader) + Record("Isis", 21, "42", "Isis") + "\"Odin\",\"22\"\r\n");
  EXPECT_EQ(q.asteroidTable[2][0], "Odin");
  EXPECT_EQ(q.asteroidTable[2][1], "22");
  // Fields missing from a short record read as empty strings.
  EXPECT_EQ(q.asteroidTable[2][2], "");
  EXPECT_EQ(q.chkP1PlanetsCaption[22], "");
  const BodyIdentity odin = ResolveBody(q.asteroidTable, 22);
  EXPECT_NE(odin.number, 0);  // the empty number would have made it the Sun
  // An empty number gives a problem text rather than a silent number.
  EXPECT_FALSE(odin.problem.empty());
  EXPECT_EQ(ResolveBody(q.asteroidTable, 21).number, 10042);
}

TEST(AsteroidFile, NumbersThatNameNoMinorPlanetAreAProblem) {
  // -10001, 0 and "junk" name no minor planet. The last row has a star-sized number but an empty
  // lookup name, and it must be a problem too.
  Quenfar q = WithAsteroidFile(std::string(kHeader) + Record("Neg", 21, "-10001", "Neg") +
                               Record("Zero", 22, "0", "Zero") + Record("Junk", 23, "junk", "Junk") +
                               Record("", 24, "999999", "Nameless star"));
  for (int16_t i = 21; i <= 24; ++i) EXPECT_FALSE(ResolveBody(q.asteroidTable, i).problem.empty()) << i;
  // Slot 25 has no row at all and resolves with no problem.
  EXPECT_TRUE(ResolveBody(q.asteroidTable, 25).problem.empty());
}

TEST(AsteroidFile, GarbageAndHeadingRowsCannotTakeTheSun) {
  // The text mixes stray bytes, an unclosed quote, lines of bare commas and a 300-character item
  // before a "Body index" heading.
  std::string garbage = "\x01\x02\xff binary, \"unclosed\n";
  garbage += ",,,\n,,,,,,,,\n" + std::string(300, 'x') + ",Body index,42,Z\n";
  Quenfar q = WithAsteroidFile(garbage);
  // Whatever rows this text yields, the Sun keeps number 0 with no problem text, and every other
  // index keeps its own number.
  EXPECT_EQ(ResolveBody(q.asteroidTable, 0).number, 0);
  EXPECT_TRUE(ResolveBody(q.asteroidTable, 0).problem.empty());
  for (int16_t i = 1; i <= kLastBodyIndex; ++i) EXPECT_EQ(ResolveBody(q.asteroidTable, i).number, i);
}

// A lookup name longer than the library's 256-character star names.
TEST(AsteroidFile, LongLookupNamesAndBigNumbersNeverOverrun) {
  const std::string longName(300, 'R');
  // "1e300" reads as a number large enough to make its row a star. "-1e300" and the 400 nines each
  // give a problem.
  Quenfar q = WithAsteroidFile(std::string(kHeader) + Record(longName, 21, "1e300", "Far") +
                               Record("x", 22, "-1e300", "Neg") + Record("y", 23, std::string(400, '9'), "Many"));
  const BodyIdentity far = ResolveBody(q.asteroidTable, 21);
  EXPECT_TRUE(far.fixedStar);
  // The whole 300-character name is kept and lowered, not cut to a fixed buffer.
  EXPECT_EQ(far.lookupName, std::string(300, 'r'));
  EXPECT_FALSE(ResolveBody(q.asteroidTable, 22).problem.empty());
  EXPECT_FALSE(ResolveBody(q.asteroidTable, 23).problem.empty());  // too large for a number: reads as 0
}

TEST(CommaItems, SeparatorsQuotesAndLineEnds) {
  const std::vector<std::string> expected = {"a", "b c", "d,e", "", "", "f", "g", "h", "", "i"};
  // Traced: "a"; " b c " trimmed to "b c"; quoted "d,e"; a comma at a line end gives an empty
  // item; a blank line gives none; ",f" gives "" and "f"; a newline separates "g"; text after the
  // closing quote of "h" is dropped; the trailing comma gives ""; an unclosed quote runs to the
  // end as "i".
  EXPECT_EQ(SplitCommaItems("a, b c ,\"d,e\",\r\n\r\n,f\ng\r\n\"h\" junk,\n  \"i"), expected);
  // The three leading bytes are dropped and do not join the first item.
  EXPECT_EQ(SplitCommaItems("\xEF\xBB\xBF" "000,030"), (std::vector<std::string>{"000", "030"}));
  EXPECT_TRUE(SplitCommaItems("").empty());
  // Line ends and blanks alone yield no items.
  EXPECT_TRUE(SplitCommaItems("\r\n\n   \n").empty());
}

TEST(AspectFile, TheEighteenCaptionsReproduceTheWindowsOwn) {
  Quenfar q = StartedProgram();
  // After startup, the eighteen aspect captions already equal the defaults.
  for (int16_t k = 0; k <= kLastAspectIndex; ++k) EXPECT_EQ(q.chkAspectsCaption[static_cast<size_t>(k)], DefaultAspectCaption(k));
  q.programFolder = MakeTempFolder();
  std::ofstream(q.programFolder + "/aspect_definitions.txt")
      << "000,030,036,040,045,060,072,090,108,120,135,144,150,165,180,51.43,par,c.p\r\n";
  // Overwriting every caption first shows that the read sets all eighteen, rather than leaving
  // startup values in place.
  for (auto& c : q.chkAspectsCaption) c = "?";
  ASSERT_TRUE(Get_aspect_data(q));
  for (int16_t k = 0; k <= kLastAspectIndex; ++k) EXPECT_EQ(q.chkAspectsCaption[static_cast<size_t>(k)], DefaultAspectCaption(k));
  // Slot 15's caption text "51.43" is parsed as the angle.
  EXPECT_FLOAT_EQ(AspectAngle(q.chkAspectsCaption, 15), 51.43f);
  // Captions that are not numbers, such as "par" and "c.p", give an angle of 0.
  EXPECT_FLOAT_EQ(AspectAngle(q.chkAspectsCaption, 16), 0.0f);
  EXPECT_FLOAT_EQ(AspectAngle(q.chkAspectsCaption, 17), 0.0f);
}

TEST(AspectFile, ShortLongQuotedAndEmptyFiles) {
  struct Case {
    const char* text;
    std::vector<std::string> captions;  // first captions expected; the rest keep the defaults
  } cases[] = {
      {"0", {"0"}},
      {"1,2,3,4,5,6,7,8,9,10", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
      {"\" 045 \",\"par\"\n 90 \r\n", {"045", "par", "90"}},
      {"", {}},
      {"\r\n\r\n", {}},
  };
  for (const auto& c : cases) {
    Quenfar q = StartedProgram();
    q.programFolder = MakeTempFolder();
    std::ofstream(q.programFolder + "/aspect_definitions.txt") << c.text;
    ASSERT_TRUE(Get_aspect_data(q));
    for (size_t k = 0; k < kAspectCount; ++k) {
      // Slots past the items in the file keep their default captions.
      const std::string want = k < c.captions.size() ? c.captions[k] : DefaultAspectCaption(static_cast<int16_t>(k));
      EXPECT_EQ(q.chkAspectsCaption[k], want) << '"' << c.text << "\" slot " << k;
    }
  }
  // More than eighteen items: the rest is ignored.
  Quenfar q = StartedProgram();
  q.programFolder = MakeTempFolder();
  {
    std::ofstream f(q.programFolder + "/aspect_definitions.txt");
    // Writes the 25 items "0".."24" with a newline after every seventh. Items carry on across
    // lines, and only the first eighteen are used.
    for (int k = 0; k < 25; ++k) f << k << (k % 7 == 6 ? "\n" : ",");
  }
  ASSERT_TRUE(Get_aspect_data(q));
  for (size_t k = 0; k < kAspectCount; ++k) EXPECT_EQ(q.chkAspectsCaption[k], std::to_string(k));
  // Slot 0 now holds "0", whose angle is 0.
  EXPECT_FLOAT_EQ(AspectAngle(q.chkAspectsCaption, 0), 0.0f);
}

TEST(AspectFile, MissingFileIsReported) {
  Quenfar q = StartedProgram();
  q.programFolder = MakeTempFolder();
  // A folder without aspect_definitions.txt returns false.
  EXPECT_FALSE(Get_aspect_data(q));
  // The startup captions stay, so slot 0 still reads "000".
  EXPECT_EQ(q.chkAspectsCaption[0], "000");
}

TEST(AspectCatalogue, CustomAngleFollowsItsBox) {
  Quenfar q = StartedProgram();
  q.txtUserDefinedAngle = "25.7";
  // The box text becomes slot 15's caption, and AspectAngle then parses it.
  SyncCustomAspectCaption(q);
  EXPECT_EQ(q.chkAspectsCaption[15], "25.7");
  EXPECT_FLOAT_EQ(AspectAngle(q.chkAspectsCaption, 15), 25.7f);
  q.txtUserDefinedAngle = "abc";
  SyncCustomAspectCaption(q);
  // A box text that is not a number gives angle 0.
  EXPECT_FLOAT_EQ(AspectAngle(q.chkAspectsCaption, 15), 0.0f);
  // On a started program, the orb read for slot 0 is 3.
  EXPECT_DOUBLE_EQ(AspectOrb(q.txtAspOrb, 0), 3.0);
  q.txtAspectCode = "33";
  EXPECT_DOUBLE_EQ(AspectCode(q.txtAspectCode, 15), 33.0);
}

// A catalogue saved as UTF-16 (or holding NUL bytes) would give captions full
// of NULs: at the start it is a fatal error that names the file, and "Load
// new asteroid file" refuses it and changes nothing.
TEST(Startup, CatalogueFilesThatAreNoPlainTextAreNamed) {
  // The explicit lengths keep the embedded zero bytes, which a plain literal would cut off at the
  // first one.
  const std::string utf16 = std::string("\xFF\xFE", 2) + std::string("1\0,\0002\0", 6);
  const std::string folder = MakeTempFolder();
  // Binary mode writes the zero bytes unchanged.
  std::ofstream(folder + "/asteroid_specification.txt", std::ios::binary) << utf16;
  Quenfar q;
  // The fatal message names the full path of the offending file.
  EXPECT_EQ(StartProgram(q, folder, MakeTempFolder(), false),
            "The file " + folder + "/asteroid_specification.txt is not read: it is UTF-16 or UTF-32 text, not plain "
            "text. Nothing was changed.");
  // A heading-only asteroid file passes, so startup goes on to the aspect file.
  std::ofstream(folder + "/asteroid_specification.txt") << kHeader;
  // Eleven bytes with three zero bytes in the middle. The length argument keeps all of them in the
  // string.
  std::ofstream(folder + "/aspect_definitions.txt", std::ios::binary) << std::string("000,\0\0\0,090", 11);
  Quenfar r;
  // Only the part of the message that names the file is matched.
  EXPECT_NE(StartProgram(r, folder, MakeTempFolder(), false).find(folder + "/aspect_definitions.txt is not read"),
            std::string::npos);

  Quenfar s = StartedProgram();
  const auto tableBefore = s.asteroidTable;
  s.asteroidFilePath = WriteFile("wide_asteroids.txt", utf16);
  // The refusal is returned as text naming the file.
  EXPECT_NE(LoadNewAsteroidFile(s).find("wide_asteroids.txt is not read: it is UTF-16"), std::string::npos);
  // A refused load leaves the table and the captions untouched.
  EXPECT_EQ(s.asteroidTable, tableBefore);
  EXPECT_EQ(s.chkP1PlanetsCaption[21], DefaultBodyCaption(21));
  s.asteroidFilePath = MakeTempFolder() + "/no_such_file.txt";
  // Unlike startup, a missing file here returns an empty message.
  EXPECT_EQ(LoadNewAsteroidFile(s), "");
}

TEST(Startup, MissingCatalogueFilesGiveTheFatalMessages) {
  const std::string folder = MakeTempFolder();
  Quenfar q;
  // The asteroid file is checked first, so its message comes even though the aspect file is
  // missing too.
  EXPECT_EQ(StartProgram(q, folder, MakeTempFolder(), false), "I cannot find your asteroid definition file");
  std::ofstream(folder + "/asteroid_specification.txt") << kHeader;
  Quenfar r;
  // Once the asteroid file exists, the missing aspect file gives the second message.
  EXPECT_EQ(StartProgram(r, folder, MakeTempFolder(), false), "I cannot find your 'aspect_definitions.txt' file");
}
