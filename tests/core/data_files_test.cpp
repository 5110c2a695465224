// The data files: the generic layout, the event-table layout and the named
// ZV, QK, YB and direction-change layouts, each written from a data-output
// array or event table built by hand for the case.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "output/data_output.h"
#include "output/named_layouts.h"
#include "search/common/event_table.h"
#include "support/test_program.h"

using namespace quenfar;

namespace {

using Writer = std::string (*)(Quenfar&, const std::string&, const std::string&);

struct NamedWriter {
  const char* name;
  Writer write;
};

const NamedWriter kDataWriters[] = {
    {"WriteDataOutput", WriteDataOutput},
    {"WriteIngressDataZV", WriteIngressDataZV},
    {"WriteAspectDataZV", WriteAspectDataZV},
    {"WriteStationDataZV", WriteStationDataZV},
    {"WriteAspectDataQK", WriteAspectDataQK},
    {"WriteAspectDataQK2", WriteAspectDataQK2},
    {"WriteAspectDataQK3", WriteAspectDataQK3},
    {"WriteStationDataQK", WriteStationDataQK},
    {"WriteDirectionChangeData", WriteDirectionChangeData},
    {"WriteDirectionChangeDataYB", WriteDirectionChangeDataYB},
};

// Lines of a file written with CR LF ends; fails when a line lacks its CR LF.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << "line without CR LF";
    if (end == std::string::npos) break;
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

long Commas(const std::string& line) { return std::count(line.begin(), line.end(), ','); }

class DataFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    q = quenfar::testing::StartedProgram();
    ResetDataOutput(q);
    ResetEventTable(q);
  }

  // A pair row (kind 1) as the longitude scan writes it.
  void AddPairRow(int16_t p1, double p1Lon, int16_t code, int16_t p2, double p2Lon, double p1Speed = 1.23456,
                  double p2Speed = 0.0521) {
    DataRow& r = CurrentDataRow(q);
    r[0] = 2453710.0923611;
    r[1] = std::string("12/05/2005 14:23:05");
    r[2] = p1;
    r[3] = static_cast<double>(SignNumber(p1Lon));
    r[4] = code;
    r[5] = p2;
    r[6] = static_cast<double>(SignNumber(p2Lon));
    r[7] = std::string();
    r[8] = int16_t{1};
    r[9] = p1Lon;
    r[10] = -21.34;
    r[11] = p2Lon;
    r[12] = 18.7;
    r[13] = p1Speed;
    r[14] = p2Speed;
    AppendDataOutputRow(q);
  }

  // A single-body row: ingress (kind 3) or change of direction (kind 2).
  void AddBodyRow(int16_t body, double lon, int16_t kind, const std::string& mark) {
    DataRow& r = CurrentDataRow(q);
    r[0] = 2453710.0923611;
    r[1] = std::string("12/05/2005 14:23:05");
    r[2] = body;
    r[3] = static_cast<double>(SignNumber(lon));
    r[4] = std::string();
    r[5] = std::string();
    r[6] = std::string();
    r[7] = mark;
    r[8] = kind;
    r[9] = lon;
    r[10] = -21.34;
    AppendDataOutputRow(q);
  }

  // Writes the array with a writer and returns the lines of the file.
  std::vector<std::string> Write(Writer writer) {
    FinishDataOutput(q);
    EXPECT_EQ(writer(q, "not used", "out.txt"), "");
    return LinesOf(quenfar::testing::FileText(q.outputFolder + "/data_output/out.txt"));
  }

  Quenfar q;
};

}  // namespace

TEST_F(DataFiles, EmptyArrayGivesAnEmptyFileForEveryLayout) {
  FinishDataOutput(q);
  FinishEventTable(q);
  for (const auto& w : kDataWriters) {
    const std::string name = std::string(w.name) + ".txt";
    const std::string path = q.outputFolder + "/data_output/" + name;
    EXPECT_EQ(w.write(q, "t", name), "") << w.name;
    EXPECT_TRUE(std::filesystem::exists(path)) << w.name;
    EXPECT_EQ(std::filesystem::file_size(path), 0u) << w.name;
  }
  EXPECT_EQ(Print_data_to_file_2(q, "Planet Ingresses 2", "p2.txt"), "");
  EXPECT_TRUE(std::filesystem::exists(q.outputFolder + "/write_to_file/p2.txt"));
  EXPECT_EQ(std::filesystem::file_size(q.outputFolder + "/write_to_file/p2.txt"), 0u);
}

TEST_F(DataFiles, GenericLayoutExampleAndItsFifteenFields) {
  AddPairRow(3, 243.456, 4, 6, 123.456);
  AddPairRow(3, 359.99996, 4, 6, 123.456);
  q.dataOutput[2][0] = 2453710.5;
  q.dataOutput[2][14] = DataCell{};  // an empty last field
  int yields = 0;
  q.yieldToWindow = [&] { ++yields; };
  const auto lines = Write(WriteDataOutput);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "2453710.09236110,2005-12-05 14:23:05,3,9,4,6,5,,1,243.4560,-21.3400,123.4560,18.7,1.23456,0.0521");
  EXPECT_EQ(lines[1], "2453710.50000000,2005-12-05 14:23:05,3,12,4,6,5,,1,360.0000,-21.3400,123.4560,18.7,1.23456,");
  for (const auto& line : lines) EXPECT_EQ(Commas(line), 14) << line;
  EXPECT_EQ(lines[1].back(), ',');  // the comma belongs to field 14; field 15 is empty
  EXPECT_EQ(yields, 2);
}

TEST_F(DataFiles, GenericLayoutReadsDatesInTheCurrentOrder) {
  q.dateFormatMode = 2;
  AddBodyRow(0, 270.0, 3, "");
  q.dataOutput[1][1] = std::string("2005/12/05 14:23:05");
  q.dataOutput[1][9] = int16_t{270};
  const auto lines = Write(WriteDataOutput);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "2453710.09236110,2005-12-05 14:23:05,0,10,,,,,3,270.0000,-21.3400,,,,");
}

TEST_F(DataFiles, SameNameTwiceOverwrites) {
  AddPairRow(3, 243.456, 4, 6, 123.456);
  AddPairRow(3, 243.456, 4, 6, 123.456);
  EXPECT_EQ(Write(WriteDataOutput).size(), 2u);
  ResetDataOutput(q);
  AddPairRow(3, 243.456, 4, 6, 123.456);
  EXPECT_EQ(Write(WriteDataOutput).size(), 1u);
}

TEST_F(DataFiles, EventTableLayoutExampleAndSignNumbers) {
  struct Case {
    const char* sign;
    const char* end;
  } cases[] = {{"2", ",02"}, {"11", ",11"}, {"3", ",03"}};
  for (const auto& c : cases) {
    EventRow& row = CurrentEventRow(q);
    row[0] = "4";
    row[3] = "12/05/2005 14:23:05";
    row[5] = "30";
    row[8] = "0.6731";
    row[12] = c.sign;
    row[13] = "2453710.0923611";
    AppendEventRow(q);
  }
  FinishEventTable(q);
  ASSERT_EQ(Print_data_to_file_2(q, "Planet Ingresses 2", "planet_ingress_2_20051201_20051231.txt"), "");
  const auto lines =
      LinesOf(quenfar::testing::FileText(q.outputFolder + "/write_to_file/planet_ingress_2_20051201_20051231.txt"));
  ASSERT_EQ(lines.size(), 3u);
  const std::string head = "2453710.09236110,2005-12-05 14:23:05,4,030.0000,00.6731";
  std::vector<std::string> ends;
  for (const auto& line : lines) {
    EXPECT_EQ(line.substr(0, head.size()), head);
    ends.push_back(line.substr(head.size()));
  }
  std::sort(ends.begin(), ends.end());  // equal times: any order after the sort
  EXPECT_EQ(ends, (std::vector<std::string>{",02", ",03", ",11"}));
}

TEST_F(DataFiles, FileNamesWithAFolderPartAreRefused) {
  AddPairRow(3, 243.456, 4, 6, 123.456);
  FinishDataOutput(q);
  for (const char* name : {"../escape.txt", "sub/x.txt", "..", "", "a\\b.txt"}) {
    const std::string message = WriteDataOutput(q, "t", name);
    EXPECT_NE(message, "") << name;
    EXPECT_NE(message.find(name), std::string::npos) << message;
  }
  EXPECT_FALSE(std::filesystem::exists(q.outputFolder + "/escape.txt"));
  EXPECT_EQ(q.unwrittenFiles.size(), 5u);
}

TEST_F(DataFiles, AFolderRemovedIsMadeAgainAndOneThatCannotBeMadeIsNamed) {
  AddPairRow(3, 243.456, 4, 6, 123.456);
  FinishDataOutput(q);
  std::filesystem::remove_all(q.outputFolder + "/data_output");
  ASSERT_EQ(WriteAspectDataQK(q, "t", "QK_aspects_20051201_20051231.txt"), "");
  EXPECT_EQ(quenfar::testing::CrLfLines(
                quenfar::testing::FileText(q.outputFolder + "/data_output/QK_aspects_20051201_20051231.txt"))
                .size(),
            1u);
  // A plain file where the folder should be: named with the cause, not a crash.
  std::filesystem::remove_all(q.outputFolder + "/data_output");
  std::ofstream(q.outputFolder + "/data_output") << "x";
  const std::string message = WriteAspectDataQK(q, "t", "QK_aspects_20051201_20051231.txt");
  EXPECT_NE(message.find(q.outputFolder + "/data_output/QK_aspects_20051201_20051231.txt"), std::string::npos)
      << message;
  EXPECT_NE(message.find("cannot be made"), std::string::npos) << message;
  ASSERT_EQ(q.unwrittenFiles.size(), 1u);
  EXPECT_EQ(q.unwrittenFiles[0], q.outputFolder + "/data_output/QK_aspects_20051201_20051231.txt");
}

TEST_F(DataFiles, StaleRowCountWritesEmptyFieldsInsteadOfReadingPastTheArray) {
  AddPairRow(3, 243.456, 4, 6, 123.456);
  FinishDataOutput(q);
  q.dataOutputRowCount = 3;  // two rows more than the array holds
  ASSERT_EQ(WriteAspectDataZV(q, "t", "out.txt"), "");
  const auto lines = LinesOf(quenfar::testing::FileText(q.outputFolder + "/data_output/out.txt"));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2], ",,,,,,,,2,,,");
}

TEST_F(DataFiles, ZvRecordsOfIngressAspectAndStation) {
  struct Case {
    Writer writer;
    int kind;
    std::string line;
  } cases[] = {
      {WriteAspectDataZV, 1, "2005-12-05 14:23:05,2453710.09236110,3,9,,4,6,5,2,243.4560,123.4560,"},
      {WriteIngressDataZV, 3, "2005-12-05 14:23:05,2453710.09236110,3,9,,,,,4,243.0000,,"},
      {WriteStationDataZV, 2, "2005-12-05 14:23:05,2453710.09236110,3,9,R,,,,3,243.4560,,"},
  };
  for (const auto& c : cases) {
    SetUp();
    if (c.kind == 1) AddPairRow(3, 243.456, 4, 6, 123.456);
    if (c.kind == 3) {
      AddBodyRow(3, 243.456, 3, "");
      q.dataOutput[1][9] = int16_t{243};  // ingress rows hold the whole degree
    }
    if (c.kind == 2) AddBodyRow(3, 243.456, 2, "R");
    const auto lines = Write(c.writer);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], c.line);
    EXPECT_EQ(Commas(lines[0]), 11) << lines[0];
    EXPECT_EQ(lines[0].back(), ',');
  }
}

TEST_F(DataFiles, QkAspectLayouts) {
  AddPairRow(3, 243.456, 4, 6, 123.456, 1.2, -0.05);  // Venus 120 Saturn
  AddPairRow(1, 267.5, 3, 2, 177.5, 13.0, 0.0);       // Moon 090 Mercury
  FinishDataOutput(q);
  ASSERT_EQ(WriteAspectDataQK(q, "t", "qk.txt"), "");
  ASSERT_EQ(WriteAspectDataQK2(q, "t", "qk2.txt"), "");
  ASSERT_EQ(WriteAspectDataQK3(q, "t", "qk3.txt"), "");
  const std::string folder = q.outputFolder + "/data_output/";
  EXPECT_EQ(LinesOf(quenfar::testing::FileText(folder + "qk.txt")),
            (std::vector<std::string>{"2005-12-05 14:23:05,Ven 120 Sat", "2005-12-05 14:23:05,Moo 090 Mer"}));
  EXPECT_EQ(LinesOf(quenfar::testing::FileText(folder + "qk2.txt")),
            (std::vector<std::string>{"2005-12-05 14:23:05,Ven 120 Sat,,,,",
                                      "2005-12-05 14:23:05,Moo 090 Mer,Sag,27,Vir,27"}));
  EXPECT_EQ(LinesOf(quenfar::testing::FileText(folder + "qk3.txt")),
            (std::vector<std::string>{"2005-12-05 14:23:05,Ven 120 Sat,Sag,Leo,D,Rx",
                                      "2005-12-05 14:23:05,Moo 090 Mer,Sag,Vir,D,D"}));  // speed 0 is "D"
}

TEST_F(DataFiles, Qk2SignAndWholeDegreeAtASignBoundary) {
  AddPairRow(1, 270.0, 1, 2, 269.999);  // Moon at 270.0, Mercury at 269.999
  const auto lines = Write(WriteAspectDataQK2);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "2005-12-05 14:23:05,Moo 000 Mer,Cap,0,Sag,29");
}

TEST_F(DataFiles, QkAngleTextOfEveryCodeIsTheRowsOwn) {
  struct Case {
    DataCell code;
    const char* angle;
  } cases[] = {
      {int16_t{4}, "120"},  {int16_t{14}, "036"}, {int16_t{6}, ""},    {int16_t{15}, "040"}, {int16_t{10}, "072"},
      {int16_t{7}, ""},     {int16_t{16}, "108"}, {int16_t{11}, "144"}, {int16_t{17}, "165"}, {20.0, ""},
      {int16_t{1}, "000"},  {int16_t{5}, "180"},  {int16_t{13}, "135"}, {int16_t{9}, "150"},  {int16_t{12}, "045"},
      {int16_t{8}, "030"},  {int16_t{2}, "060"},  {int16_t{3}, "090"},
  };
  for (const auto& c : cases) {
    AddPairRow(3, 243.456, 0, 6, 123.456);
    q.dataOutput[static_cast<size_t>(q.dataOutputRowCount - 1)][4] = c.code;
  }
  const auto lines = Write(WriteAspectDataQK);
  ASSERT_EQ(lines.size(), std::size(cases));
  for (size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(lines[i], std::string("2005-12-05 14:23:05,Ven ") + cases[i].angle + " Sat") << "row " << i + 1;
}

TEST_F(DataFiles, QkAngleOfASlotFollowsItsCaption) {
  q.chkAspectsCaption[2] = "37.5 deg";  // slot 2 (code 14) from an edited aspect file
  AddPairRow(3, 243.456, 14, 6, 123.456);
  const auto lines = Write(WriteAspectDataQK3);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "2005-12-05 14:23:05,Ven 038 Sat,Sag,Leo,D,D");
}

TEST_F(DataFiles, StationAndDirectionChangeLayouts) {
  AddBodyRow(2, 245.1234, 2, "R");
  FinishDataOutput(q);
  ASSERT_EQ(WriteStationDataQK(q, "t", "st.txt"), "");
  ASSERT_EQ(WriteDirectionChangeData(q, "t", "dc.txt"), "");
  ASSERT_EQ(WriteDirectionChangeDataYB(q, "t", "yb.txt"), "");
  const std::string folder = q.outputFolder + "/data_output/";
  EXPECT_EQ(LinesOf(quenfar::testing::FileText(folder + "st.txt")),
            (std::vector<std::string>{"2005-12-05 14:23:05,Mer -> R"}));
  EXPECT_EQ(LinesOf(quenfar::testing::FileText(folder + "dc.txt")),
            (std::vector<std::string>{"2005-12-05 14:23:05,Mer,Sag,going R,,"}));
  EXPECT_EQ(LinesOf(quenfar::testing::FileText(folder + "yb.txt")),
            (std::vector<std::string>{"Mer,2,Sag,9,245.1234,2005-12-05 14:23:05,going R,"}));
}

TEST(DegreeInSign, WithinTheSignForAnyFiniteLongitude) {
  struct Case {
    double x, expected;
  } cases[] = {{45.7, 15.7}, {0.0, 0.0}, {30.0, 0.0}, {359.9, 29.9}, {360.0, 0.0}, {-10.0, 20.0}, {-360.0, 0.0},
               {725.25, 5.25}};
  for (const auto& c : cases) EXPECT_NEAR(DegreeInSign(c.x), c.expected, 1e-9) << c.x;
  for (double x : {-1e-17, -1e-300, 1e300, -1e300, 29.999999999999996}) {
    const double r = DegreeInSign(x);
    EXPECT_GE(r, 0.0) << x;
    EXPECT_LT(r, 30.0) << x;
  }
  EXPECT_EQ(DegreeInSign(std::nan("")), 0.0);
  EXPECT_EQ(DegreeInSign(INFINITY), 0.0);
}

TEST(ThreeLetterName, FirstThreeCharactersOfACaption) {
  struct Case {
    const char *caption, *name;
  } cases[] = {{"Sun      ", "Sun"}, {"Moon     ", "Moo"}, {"Mean Lilith", "Mea"}, {"Tr Node  ", "Tr "},
               {"G!kun||ho", "G!k"}, {"Io", "Io"},          {"", ""},                {"\xC3\x84rl\xC3\xB6k", "\xC3\x84rl"},
               {"Ce\xC3\xA9x", "Ce\xC3\xA9"}};
  for (const auto& c : cases) EXPECT_EQ(ThreeLetterName(c.caption), c.name) << c.caption;
}

TEST(SignAbbreviation, TwelveSignsAndNothingOutside) {
  const char* expected[] = {"Ari", "Tau", "Gem", "Can", "Leo", "Vir", "Lib", "Sco", "Sag", "Cap", "Aqu", "Pis"};
  for (int n = 1; n <= 12; ++n) EXPECT_EQ(SignAbbreviation(n), expected[n - 1]);
  EXPECT_EQ(SignAbbreviation(0), "");
  EXPECT_EQ(SignAbbreviation(13), "");
}
