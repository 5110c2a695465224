// The aspect listing of the event table: standard layout, Velmira columns and
// the Dorsek layout, each built from a small event table written by hand.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "output/aspect_listing.h"
#include "output/data_output.h"
#include "search/common/event_table.h"
#include "support/test_program.h"

using namespace quenfar;

namespace {

const std::string CRLF = "\r\n";

// Event columns by index; cells not named stay empty.
using Cells = std::vector<std::pair<int, std::string>>;

// Appends one event row through the table's own protocol, linked to data row
// dataRow (0: no link).
void AddEvent(Quenfar& q, const Cells& cells, int32_t dataRow = 0) {
  EventRow& row = CurrentEventRow(q);
  for (const auto& [c, text] : cells) row[c] = text;
  row.dataRow = dataRow;
  AppendEventRow(q);
}

// Appends one data-output row holding P1 and P2 longitudes (columns 9, 11).
void AddLongitudes(Quenfar& q, double p1, double p2) {
  DataRow& row = CurrentDataRow(q);
  row[9] = p1;
  row[11] = p2;
  AppendDataOutputRow(q);
}

// Venus (3) 120 (slot 9) Saturn (6) at 12/05/2005 14:23:05, as the longitude scan writes it.
Cells VenusTrineSaturn() {
  return {{0, "3"}, {1, "9"}, {2, "6"}, {3, "12/05/2005 14:23:05"}, {5, "123.456"}, {6, "3.456"},
          {7, "1"}, {8, "1.2"},  {9, "-0.05"}};
}

class AspectListing : public ::testing::Test {
 protected:
  void SetUp() override {
    q = quenfar::testing::StartedProgram();
    q.calcMode = 1;
    q.pairMode = 1;
    ResetEventTable(q);
    ResetDataOutput(q);
    q.txtResults = {"left box before", "right box before"};
  }
  void Finish() {
    FinishEventTable(q);
    FinishDataOutput(q);
  }
  Quenfar q;
};

}  // namespace

TEST_F(AspectListing, EmptyTableGivesASingleLineEndInEitherLayout) {
  Finish();
  Display_Aspects(q);
  EXPECT_EQ(q.txtResults[1], CRLF);
  EXPECT_EQ(q.txtResults[0], "left box before");
  q.mnuUseDorsekDisplaySettings = true;
  q.txtResults[1] = "x";
  Display_Aspects(q);
  EXPECT_EQ(q.txtResults[1], CRLF);
  q.pairMode = 0;
  Display_Aspects(q);
  EXPECT_EQ(q.txtResults[0], CRLF);
}

TEST_F(AspectListing, StandardLayoutPairEventsOnConsecutiveLines) {
  AddEvent(q, VenusTrineSaturn());
  AddEvent(q, {{0, "1"}, {1, "0"}, {2, "0"}, {3, "12/06/2005 01:02:03"}, {7, "1"}});
  Finish();
  Display_Aspects(q);
  EXPECT_EQ(q.txtResults[1], CRLF + "Venus     120 Saturn    12/05/2005 14:23:05" + CRLF +
                                 "Moon      000 Sun       12/06/2005 01:02:03" + CRLF);
  EXPECT_EQ(q.txtResults[0], "left box before");
}

TEST_F(AspectListing, VelmiraColumnsAndTheirMarks) {
  q.mnuUseVelmiraDisplaySettings = true;
  AddEvent(q, VenusTrineSaturn());
  Finish();
  Display_Aspects(q);
  EXPECT_EQ(q.txtResults[1],
            CRLF + "Venus     120 Saturn    12/05/2005 14:23:05   123.46   3.46   1   1   -1" + CRLF + CRLF);

  // Marks of columns 7, 8 and 9 read as numbers.
  struct Case {
    const char *c7, *c8, *c9, *marks;
  } cases[] = {
      {"1", "1.2", "-0.05", "   1   1   -1"},  {"0", "1.2", "0.3", "       1   1"},
      {"-1", "-0.2", "0", "   -1   -1   1"},   {"0.0", "0", "-1E-05", "       1   -1"},
  };
  for (const auto& c : cases) {
    EventRow& row = q.eventTable[1];
    row[7] = c.c7;
    row[8] = c.c8;
    row[9] = c.c9;
    Display_Aspects(q);
    EXPECT_EQ(q.txtResults[1], CRLF + "Venus     120 Saturn    12/05/2005 14:23:05   123.46   3.46" + c.marks + CRLF +
                                   CRLF)
        << c.c7 << " " << c.c8 << " " << c.c9;
  }
}

TEST_F(AspectListing, VelmiraSeparatesEventsByEmptyLines) {
  q.mnuUseVelmiraDisplaySettings = true;
  AddEvent(q, VenusTrineSaturn());
  AddEvent(q, VenusTrineSaturn());
  Finish();
  Display_Aspects(q);
  const std::string line = "Venus     120 Saturn    12/05/2005 14:23:05   123.46   3.46   1   1   -1";
  EXPECT_EQ(q.txtResults[1], CRLF + line + CRLF + CRLF + line + CRLF + CRLF);
}

TEST_F(AspectListing, IngressZodiacDegreeMirrorAndInfluenceRows) {
  struct Case {
    int16_t calcMode, pairMode;
    Cells cells;
    std::string line;
  } cases[] = {
      // Ingress: the P1 longitude as "000", no second body, no degree.
      {2, 0, {{0, "0"}, {1, "1"}, {2, "0"}, {3, "12/05/2005 14:23:05"}, {5, "30.0"}}, "Sun       030 12/05/2005 14:23:05"},
      {2, 0, {{0, "4"}, {1, "0"}, {2, "0"}, {3, "12/05/2005 14:23:05"}, {5, "359.7"}}, "Mars      360 12/05/2005 14:23:05"},
      // Transit to a zodiac degree: the degree box as "0.000".
      {9, 0, {{0, "0"}, {1, "7"}, {2, "0"}, {3, "12/05/2005 14:23:05"}, {5, "269.33"}},
       "Sun       090 179.331 12/05/2005 14:23:05"},
      // A row of the 30-degree mirror scan.
      {7, 1, {{0, "1"}, {1, "c30"}, {2, "3"}, {3, "12/05/2005 14:23:05"}}, "Moon      c30 Venus     12/05/2005 14:23:05"},
      // Influence window: start, exact, end, three blanks apart.
      {8, 1, {{0, "3"}, {1, "9"}, {2, "6"}, {3, "12/05/2005 14:23:05"}, {10, "12/01/2005 00:00:01"}, {11, "12/09/2005 23:59:59"}},
       "Venus     120 Saturn    12/01/2005 00:00:01   12/05/2005 14:23:05   12/09/2005 23:59:59"},
  };
  for (const auto& c : cases) {
    SetUp();
    q.calcMode = c.calcMode;
    q.pairMode = c.pairMode;
    AddEvent(q, c.cells);
    Finish();
    Display_Aspects(q);
    EXPECT_EQ(q.txtResults[static_cast<size_t>(c.pairMode)], CRLF + c.line + CRLF) << c.line;
    EXPECT_EQ(q.txtResults[static_cast<size_t>(1 - c.pairMode)], c.pairMode ? "left box before" : "right box before");
  }
}

TEST_F(AspectListing, DorsekLayoutAndItsSeparation) {
  q.mnuUseDorsekDisplaySettings = true;
  AddEvent(q, VenusTrineSaturn(), 1);
  AddLongitudes(q, 123.456, 3.456);
  AddEvent(q, VenusTrineSaturn(), 2);
  AddLongitudes(q, 3.456, 123.456);
  Finish();
  const std::string expected = CRLF + "2005-12-05 14:23:05, Ven 120 Sat, 123.46, 3.46, 120" + CRLF +
                               "2005-12-05 14:23:05, Ven 120 Sat, 3.46, 123.46, 240" + CRLF;
  Display_Aspects(q);
  // Equal times may swap in the sort; each line keeps its own longitudes.
  const std::string swapped = CRLF + "2005-12-05 14:23:05, Ven 120 Sat, 3.46, 123.46, 240" + CRLF +
                              "2005-12-05 14:23:05, Ven 120 Sat, 123.46, 3.46, 120" + CRLF;
  EXPECT_TRUE(q.txtResults[1] == expected || q.txtResults[1] == swapped) << q.txtResults[1];

  // Both menu entries ticked: Dorsek wins and the Velmira columns do not appear.
  const std::string dorsek = q.txtResults[1];
  q.mnuUseVelmiraDisplaySettings = true;
  q.txtResults[1].clear();
  Display_Aspects(q);
  EXPECT_EQ(q.txtResults[1], dorsek);
}

TEST_F(AspectListing, DorsekKeepsEachEventsOwnLongitudesAfterTheSort) {
  q.mnuUseDorsekDisplaySettings = true;
  // Found pair by pair: the later event first, then an earlier one of another pair.
  AddEvent(q, {{0, "3"}, {1, "9"}, {2, "6"}, {3, "12/20/2005 08:00:00"}}, 1);
  AddLongitudes(q, 250.0, 130.0);
  AddEvent(q, {{0, "2"}, {1, "14"}, {2, "4"}, {3, "12/03/2005 10:30:00"}}, 2);
  AddLongitudes(q, 245.5, 65.5);
  Finish();
  ASSERT_EQ(q.eventTable[1][3], "12/03/2005 10:30:00");  // the sort moved the earlier event up
  Display_Aspects(q);
  EXPECT_EQ(q.txtResults[1], CRLF + "2005-12-03 10:30:00, Mer 180 Mar, 245.50, 65.50, 180" + CRLF +
                                 "2005-12-20 08:00:00, Ven 120 Sat, 250.00, 130.00, 120" + CRLF);
}

TEST_F(AspectListing, DorsekWithoutLinkUsesTheRowOfTheSameIndex) {
  q.mnuUseDorsekDisplaySettings = true;
  AddEvent(q, VenusTrineSaturn());
  AddLongitudes(q, 10.0, 350.0);
  Finish();
  Display_Aspects(q);
  EXPECT_EQ(q.txtResults[1], CRLF + "2005-12-05 14:23:05, Ven 120 Sat, 10.00, 350.00, 020" + CRLF);

  // A link to a data row that is not there leaves the three fields empty.
  q.eventTable[1].dataRow = 9;
  Display_Aspects(q);
  EXPECT_EQ(q.txtResults[1], CRLF + "2005-12-05 14:23:05, Ven 120 Sat, , , " + CRLF);
}

TEST_F(AspectListing, DorsekFixedDegreeIngressAndInfluence) {
  struct Case {
    int16_t calcMode, pairMode;
    Cells cells;
    std::string line;
  } cases[] = {
      {9, 0, {{0, "0"}, {1, "7"}, {2, "0"}, {3, "12/05/2005 14:23:05"}}, "2005-12-05 14:23:05, Sun 090 179.331, 269.33, 179.33, 090"},
      {2, 0, {{0, "0"}, {1, "1"}, {2, "0"}, {3, "12/05/2005 14:23:05"}, {5, "269.33"}}, "2005-12-05 14:23:05, Sun 269 269.33, 179.33, 090"},
      {8, 1, {{0, "3"}, {1, "9"}, {2, "6"}, {3, "12/05/2005 14:23:05"}, {10, "12/01/2005 00:00:01"}, {11, "12/09/2005 23:59:59"}},
       "2005-12-05 14:23:05, Ven 120 Sat, 12/01/2005 00:00:01   12/05/2005 14:23:05   12/09/2005 23:59:59, 269.33, 179.33, 090"},
  };
  for (const auto& c : cases) {
    SetUp();
    q.mnuUseDorsekDisplaySettings = true;
    q.calcMode = c.calcMode;
    q.pairMode = c.pairMode;
    AddEvent(q, c.cells, 1);
    AddLongitudes(q, 269.33, 179.33);
    Finish();
    Display_Aspects(q);
    EXPECT_EQ(q.txtResults[static_cast<size_t>(c.pairMode)], CRLF + c.line + CRLF) << c.line;
  }
}

TEST_F(AspectListing, DorsekReadsTheDateInTheCurrentOrder) {
  q.mnuUseDorsekDisplaySettings = true;
  q.dateFormatMode = 1;
  AddEvent(q, {{0, "3"}, {1, "9"}, {2, "6"}, {3, "05/12/2005 14:23:05"}}, 1);
  AddLongitudes(q, 123.456, 3.456);
  Finish();
  Display_Aspects(q);
  EXPECT_EQ(q.txtResults[1], CRLF + "2005-12-05 14:23:05, Ven 120 Sat, 123.46, 3.46, 120" + CRLF);
}

TEST_F(AspectListing, IndicesOutsideTheCaptionsGiveEmptyNamesNotACrash) {
  AddEvent(q, {{0, "99"}, {1, "-3"}, {2, "garbage"}, {3, "12/05/2005 14:23:05"}});
  Finish();
  Display_Aspects(q);
  EXPECT_EQ(q.txtResults[1], CRLF + "  Sun       12/05/2005 14:23:05" + CRLF);  // "garbage" reads as 0
}
