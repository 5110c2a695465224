// The data files: the generic layout, the event-table layout and the named
// ZV, QK, YB and direction-change layouts, each written from a run built by
// hand for the case.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "form/form_request.h"
#include "commands/scan_runs.h"
#include "output/data_output.h"
#include "output/named_layouts.h"
#include "search/common/event_order.h"
#include "support/test_program.h"

using namespace quenfar;
using quenfar::testing::FileLines;

namespace {

// A data-file writer as the commands call it (scan_runs.h).
using Writer = DataFile;

struct NamedWriter {
  const char* name;
  Writer write;
};

const NamedWriter kDataWriters[] = {
    {"WriteDataOutput", {WriteDataOutput, ""}},
    {"WriteIngressDataZV", {WriteIngressDataZV, ""}},
    {"WriteAspectDataZV", {WriteAspectDataZV, ""}},
    {"WriteStationDataZV", {WriteStationDataZV, ""}},
    {"WriteAspectDataQK", {WriteAspectDataQK, ""}},
    {"WriteAspectDataQK2", {WriteAspectDataQK2, ""}},
    {"WriteAspectDataQK3", {WriteAspectDataQK3, ""}},
    {"WriteStationDataQK", {WriteStationDataQK, ""}},
    {"WriteDirectionChangeData", {WriteDirectionChangeData, ""}},
    {"WriteDirectionChangeDataYB", {WriteDirectionChangeDataYB, ""}},
};

long Commas(const std::string& line) { return std::count(line.begin(), line.end(), ','); }

// 5 December 2005, 14:13:00 UT; the fixture's time zone is 0.
constexpr double kJd = 2453710.0923611;
const char* const kIso = "2005-12-05 14:13:00";

class DataFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    q = quenfar::testing::StartedProgram();
    q.txtTZ = "0";
    runs.assign(1, EventPass{});
  }

  // A pair event as the longitude scan records it: slot 9 is the trine (code 4).
  Event& AddPair(int16_t p1, double p1Lon, int16_t slot, int16_t p2, double p2Lon, double p1Speed = 1.23456,
                 double p2Speed = 0.0521) {
    Event e;
    e.kind = EventKind::kAspect;
    e.jd = kJd;
    e.p1 = p1;
    e.slot = slot;
    e.p2 = p2;
    e.lon1 = e.geoLon1 = p1Lon;
    e.lon2 = e.geoLon2 = p2Lon;
    e.geoDecl1 = -21.34;
    e.geoDecl2 = 18.7;
    e.speed1 = e.geoSpeed1 = p1Speed;
    e.speed2 = e.geoSpeed2 = p2Speed;
    return Add(e);
  }

  // An event of one body: a transit to the degree (the sign entered given)
  // or a station (direct before it when speed is 0 or more).
  Event& AddBody(EventKind kind, int16_t body, double lon, int8_t signAfter = 0, double speed = 0.001) {
    Event e;
    e.kind = kind;
    e.jd = kJd;
    e.p1 = body;
    e.lon1 = e.geoLon1 = lon;
    e.geoDecl1 = -21.34;
    e.geoSpeed1 = speed;
    e.signAfter = signAfter;
    return Add(e);
  }

  // Adds an event to the last run; the test may change it until the runs are written.
  Event& Add(const Event& e) {
    added.emplace_back(runs.size() - 1, e);
    return added.back().second;
  }

  // The events added go into their runs, which are put in order by time.
  void PutAddedEvents() {
    for (const auto& [run, e] : added) {
      if (run >= runs.size()) continue;
      runs[run].events.push_back(e);
      runs[run].byTime = OrderByLocalTime(runs[run].events, 0.0);
    }
    added.clear();
  }

  // Writes the fixture's runs with a writer, from the form's setup and
  // captions as a command does: the file's status.
  FileStatus WriteWith(const Writer& writer, const std::string& fileName) {
    PutAddedEvents();
    return writer.write(runs, DataFileSetupOf(RequestOf(q), q.run.threads), CaptionsOf(q), fileName);
  }
  // The event table of the last run (an empty one without a run), into write_to_file/.
  FileStatus WriteEventTable(const std::string& fileName) {
    static const EventPass kNone;
    PutAddedEvents();
    return Print_data_to_file_2(runs.empty() ? kNone : runs.back(), DataFileSetupOf(RequestOf(q), q.run.threads),
                                fileName);
  }

  // Writes the run with a writer and returns the lines of the file.
  std::vector<std::string> Write(const Writer& writer) {
    EXPECT_EQ(WriteWith(writer, "out.txt").error, "");
    return FileLines(q.outputFolder + "/data_output/out.txt");
  }

  Quenfar q;
  // The runs the fixture makes, as a command would have found them.
  std::vector<EventPass> runs;
  std::deque<std::pair<size_t, Event>> added;  // run, event
};

}  // namespace

TEST_F(DataFiles, NoRunGivesAnEmptyFileForEveryLayout) {
  runs.clear();
  for (const auto& w : kDataWriters) {
    const std::string name = std::string(w.name) + ".txt";
    const std::string path = q.outputFolder + "/data_output/" + name;
    EXPECT_EQ(WriteWith(w.write, name).error, "") << w.name;
    EXPECT_TRUE(std::filesystem::exists(path)) << w.name;
    EXPECT_EQ(std::filesystem::file_size(path), 0u) << w.name;
  }
  EXPECT_EQ(WriteEventTable("p2.txt").error, "");
  EXPECT_TRUE(std::filesystem::exists(q.outputFolder + "/write_to_file/p2.txt"));
  EXPECT_EQ(std::filesystem::file_size(q.outputFolder + "/write_to_file/p2.txt"), 0u);
}

TEST_F(DataFiles, GenericLayoutExampleAndItsFifteenFields) {
  AddPair(3, 243.456, 9, 6, 123.456);
  AddPair(3, 359.99996, 9, 6, 123.456).jd = 2453710.5;
  AddBody(EventKind::kDegreeTransit, 0, 269.6, 10);
  const auto lines = Write({WriteDataOutput, ""});
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], std::string("2453710.09236110,") + kIso +
                          ",3,9,4,6,5,,1,243.4560,-21.3400,123.4560,18.7,1.23456,0.0521");
  EXPECT_EQ(lines[1], "2453710.50000000,2005-12-06 00:00:00,3,12,4,6,5,,1,360.0000,-21.3400,123.4560,18.7,1.23456,0.0521");
  EXPECT_EQ(lines[2], std::string("2453710.09236110,") + kIso + ",0,10,,,,,3,270.0000,-21.3400,,,,");
  for (const auto& line : lines) EXPECT_EQ(Commas(line), 14) << line;
  EXPECT_EQ(lines[2].back(), ',');  // the comma belongs to field 14; field 15 is empty
}

// The whole degree of an ingress row is the degree reached: an Aries ingress
// found a moment before 0 degrees is 0 as one found after it, in the generic
// and the ZV layouts; the sign entered stays 1.
TEST_F(DataFiles, AnAriesIngressIsDegreeZeroFromEitherSide) {
  AddBody(EventKind::kDegreeTransit, 0, 359.99998, 1);
  AddBody(EventKind::kDegreeTransit, 1, 0.00002, 1);
  AddBody(EventKind::kDegreeTransit, 2, 29.99998, 2);
  const auto generic = Write({WriteDataOutput, ""});
  ASSERT_EQ(generic.size(), 3u);
  EXPECT_EQ(generic[0], std::string("2453710.09236110,") + kIso + ",0,1,,,,,3,0.0000,-21.3400,,,,");
  EXPECT_EQ(generic[1], std::string("2453710.09236110,") + kIso + ",1,1,,,,,3,0.0000,-21.3400,,,,");
  EXPECT_EQ(generic[2], std::string("2453710.09236110,") + kIso + ",2,2,,,,,3,30.0000,-21.3400,,,,");
  const auto zv = Write({WriteIngressDataZV, ""});
  ASSERT_EQ(zv.size(), 3u);
  EXPECT_EQ(zv[0], std::string(kIso) + ",2453710.09236110,0,1,,,,,4,0.0000,,");
}

TEST_F(DataFiles, TheDateFieldIsTheSameInEveryDateOrder) {
  AddBody(EventKind::kDegreeTransit, 0, 270.0, 10);
  for (int16_t mode = 0; mode <= 2; ++mode) {
    q.dateFormatMode = mode;
    const auto lines = Write({WriteDataOutput, ""});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], std::string("2453710.09236110,") + kIso + ",0,10,,,,,3,270.0000,-21.3400,,,,") << mode;
  }
}

TEST_F(DataFiles, SameNameTwiceOverwrites) {
  AddPair(3, 243.456, 9, 6, 123.456);
  AddPair(3, 243.456, 9, 6, 123.456);
  EXPECT_EQ(Write({WriteDataOutput, ""}).size(), 2u);
  runs.assign(1, EventPass{});
  AddPair(3, 243.456, 9, 6, 123.456);
  EXPECT_EQ(Write({WriteDataOutput, ""}).size(), 1u);
}

// Files of many lines are formatted in blocks on several threads: on any
// number of threads, each line stands once, in its place, whole; the lines
// of a real layout are those of one thread.
TEST_F(DataFiles, ManyLinesOnAnyNumberOfThreadsAreWrittenInTheirOrder) {
  const int32_t rows = 10007;  // several blocks and a short last one
  std::string expected;
  for (int32_t i = 1; i <= rows; ++i) expected += "line " + std::to_string(i) + ",end\r\n";
  for (int threads : {1, 2, 3, 8}) {
    q.run.threads = threads;
    ASSERT_EQ(WriteLinesFile(q.outputFolder, "data_output", "many.txt", rows,
                             [](int32_t i) { return "line " + std::to_string(i) + ",end"; }, q.run.threads)
                  .error,
              "");
    std::ifstream in(q.outputFolder + "/data_output/many.txt", std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, expected) << threads << " threads";
  }

  AddPair(3, 243.456, 9, 6, 123.456);
  PutAddedEvents();
  EventPass& pass = runs.back();
  for (int i = 1; i < 5000; ++i) {
    Event e = pass.events.front();
    e.p1 = static_cast<int16_t>(i % 10);
    e.jd += i * 0.01;
    e.lon1 = e.geoLon1 = std::fmod(i * 7.3, 360.0);
    pass.events.push_back(e);
  }
  pass.byTime = OrderByLocalTime(pass.events, 0.0);
  q.run.threads = 1;
  const std::vector<std::string> one = Write({WriteAspectDataQK2, ""});
  q.run.threads = 3;
  EXPECT_EQ(Write({WriteAspectDataQK2, ""}), one);
  EXPECT_EQ(one.size(), 5000u);
}

TEST_F(DataFiles, EventTableLayoutExampleAndSignNumbers) {
  struct Case {
    double lon;
    const char* line;
  } cases[] = {{30.0, ",030.0000,00.6731,02"}, {300.5, ",300.5000,00.6731,11"}, {60.25, ",060.2500,00.6731,03"}};
  for (const auto& c : cases) {
    Event e;
    e.jd = kJd;
    e.p1 = 4;
    e.lon1 = c.lon;
    e.speed1 = 0.6731;
    Add(e);
  }
  ASSERT_EQ(WriteEventTable("planet_ingress_2_20051201_20051231.txt").error, "");
  const auto lines =
      FileLines(q.outputFolder + "/write_to_file/planet_ingress_2_20051201_20051231.txt");
  ASSERT_EQ(lines.size(), 3u);
  const std::string head = std::string("2453710.09236110,") + kIso + ",4";
  std::vector<std::string> ends;
  for (const auto& line : lines) {
    EXPECT_EQ(line.substr(0, head.size()), head);
    ends.push_back(line.substr(head.size()));
  }
  std::sort(ends.begin(), ends.end());  // equal times: any order after the sort
  EXPECT_EQ(ends, (std::vector<std::string>{cases[0].line, cases[2].line, cases[1].line}));
}

TEST_F(DataFiles, FileNamesWithAFolderPartAreRefused) {
  AddPair(3, 243.456, 9, 6, 123.456);
  for (const char* name : {"../escape.txt", "sub/x.txt", "..", "", "a\\b.txt"}) {
    const FileStatus status = WriteWith({WriteDataOutput, ""}, name);
    EXPECT_FALSE(status.ok()) << name;
    EXPECT_NE(status.error.find(name), std::string::npos) << status.error;
  }
  EXPECT_FALSE(std::filesystem::exists(q.outputFolder + "/escape.txt"));
}

TEST_F(DataFiles, AFolderRemovedIsMadeAgainAndOneThatCannotBeMadeIsNamed) {
  AddPair(3, 243.456, 4, 6, 123.456);
  std::filesystem::remove_all(q.outputFolder + "/data_output");
  ASSERT_EQ(WriteWith({WriteAspectDataQK, ""}, "QK_aspects_20051201_20051231.txt").error, "");
  EXPECT_EQ(quenfar::testing::CrLfLines(
                quenfar::testing::FileText(q.outputFolder + "/data_output/QK_aspects_20051201_20051231.txt"))
                .size(),
            1u);
  // A plain file where the folder should be: named with the cause, not a crash.
  std::filesystem::remove_all(q.outputFolder + "/data_output");
  std::ofstream(q.outputFolder + "/data_output") << "x";
  const std::string message = WriteWith({WriteAspectDataQK, ""}, "QK_aspects_20051201_20051231.txt").error;
  EXPECT_NE(message.find(q.outputFolder + "/data_output/QK_aspects_20051201_20051231.txt"), std::string::npos)
      << message;
  EXPECT_NE(message.find("cannot be made"), std::string::npos) << message;
  EXPECT_EQ(WriteWith({WriteAspectDataQK, ""}, "QK_aspects_20051201_20051231.txt").path,
            q.outputFolder + "/data_output/QK_aspects_20051201_20051231.txt");
}

TEST_F(DataFiles, ZvRecordsOfIngressAspectAndStation) {
  struct Case {
    Writer writer;
    EventKind kind;
    std::string line;
  } cases[] = {
      {{WriteAspectDataZV, ""}, EventKind::kAspect, ",2453710.09236110,3,9,,4,6,5,2,243.4560,123.4560,"},
      {{WriteIngressDataZV, ""}, EventKind::kDegreeTransit, ",2453710.09236110,3,9,,,,,4,243.0000,,"},
      {{WriteStationDataZV, ""}, EventKind::kStation, ",2453710.09236110,3,9,R,,,,3,243.4560,,"},
  };
  for (const auto& c : cases) {
    SetUp();
    if (c.kind == EventKind::kAspect) AddPair(3, 243.456, 9, 6, 123.456);
    if (c.kind == EventKind::kDegreeTransit) AddBody(c.kind, 3, 243.456, 9);  // the whole degree
    if (c.kind == EventKind::kStation) AddBody(c.kind, 3, 243.456).detail = event_detail::kTurnsRetrograde;
    const auto lines = Write(c.writer);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], kIso + c.line);
    EXPECT_EQ(Commas(lines[0]), 11) << lines[0];
    EXPECT_EQ(lines[0].back(), ',');
  }
}

TEST_F(DataFiles, QkAspectLayouts) {
  AddPair(3, 243.456, 9, 6, 123.456, 1.2, -0.05);  // Venus 120 Saturn
  AddPair(1, 267.5, 7, 2, 177.5, 13.0, 0.0);       // Moon 090 Mercury
  ASSERT_EQ(WriteWith({WriteAspectDataQK, ""}, "qk.txt").error, "");
  ASSERT_EQ(WriteWith({WriteAspectDataQK2, ""}, "qk2.txt").error, "");
  ASSERT_EQ(WriteWith({WriteAspectDataQK3, ""}, "qk3.txt").error, "");
  const std::string folder = q.outputFolder + "/data_output/";
  const std::string iso = kIso;
  EXPECT_EQ(FileLines(folder + "qk.txt"),
            (std::vector<std::string>{iso + ",Ven 120 Sat", iso + ",Moo 090 Mer"}));
  EXPECT_EQ(FileLines(folder + "qk2.txt"),
            (std::vector<std::string>{iso + ",Ven 120 Sat,,,,", iso + ",Moo 090 Mer,Sag,27,Vir,27"}));
  EXPECT_EQ(FileLines(folder + "qk3.txt"),
            (std::vector<std::string>{iso + ",Ven 120 Sat,Sag,Leo,D,Rx", iso + ",Moo 090 Mer,Sag,Vir,D,D"}));  // speed 0 is "D"
}

TEST_F(DataFiles, Qk2SignAndWholeDegreeAtASignBoundary) {
  AddPair(1, 270.0, 0, 2, 269.999);  // Moon at 270.0, Mercury at 269.999
  const auto lines = Write({WriteAspectDataQK2, ""});
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], kIso + std::string(",Moo 000 Mer,Cap,0,Sag,29"));
}

TEST_F(DataFiles, QkAngleTextOfEveryCodeIsTheRowsOwn) {
  // Slots in the order of their codes 4, 14, 6 (parallel), 15, 10, 7
  // (contra-parallel), 16, 11, 17, 20 (the custom slot), 1, 5, 13, 9, 12, 8, 2, 3.
  struct Case {
    int16_t slot;
    const char* angle;
  } cases[] = {
      {9, "120"},  {2, "036"},  {16, ""},   {3, "040"},  {6, "072"},  {17, ""},   {8, "108"},  {11, "144"}, {13, "165"},
      {15, ""},    {0, "000"},  {14, "180"}, {10, "135"}, {12, "150"}, {4, "045"}, {1, "030"}, {5, "060"}, {7, "090"},
  };
  q.txtAspectCode = "20";
  for (const auto& c : cases) {
    Event& e = AddPair(3, 243.456, c.slot, 6, 123.456);
    if (c.slot >= kParallelSlot) e.kind = EventKind::kDeclinationAspect;
  }
  const auto lines = Write({WriteAspectDataQK, ""});
  ASSERT_EQ(lines.size(), std::size(cases));
  for (size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(lines[i], kIso + std::string(",Ven ") + cases[i].angle + " Sat") << "row " << i + 1;
}

TEST_F(DataFiles, QkAngleOfASlotFollowsItsCaption) {
  q.chkAspectsCaption[2] = "37.5 deg";  // slot 2 (code 14) from an edited aspect file
  AddPair(3, 243.456, 2, 6, 123.456);
  const auto lines = Write({WriteAspectDataQK3, ""});
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], kIso + std::string(",Ven 038 Sat,Sag,Leo,D,D"));
}

TEST_F(DataFiles, StationAndDirectionChangeLayouts) {
  AddBody(EventKind::kStation, 2, 245.1234).detail = event_detail::kTurnsRetrograde;
  ASSERT_EQ(WriteWith({WriteStationDataQK, ""}, "st.txt").error, "");
  ASSERT_EQ(WriteWith({WriteDirectionChangeData, ""}, "dc.txt").error, "");
  ASSERT_EQ(WriteWith({WriteDirectionChangeDataYB, ""}, "yb.txt").error, "");
  const std::string folder = q.outputFolder + "/data_output/";
  const std::string iso = kIso;
  EXPECT_EQ(FileLines(folder + "st.txt"), (std::vector<std::string>{iso + ",Mer -> R"}));
  EXPECT_EQ(FileLines(folder + "dc.txt"),
            (std::vector<std::string>{iso + ",Mer,Sag,going R,,"}));
  EXPECT_EQ(FileLines(folder + "yb.txt"),
            (std::vector<std::string>{"Mer,2,Sag,9,245.1234," + iso + ",going R,"}));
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
