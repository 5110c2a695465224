// The "Adjust Dates" steps (F1-F6) in the three date orders, and the
// date-format boxes switching the order at once.
#include <gtest/gtest.h>

#include "form/date_format.h"
#include "form/date_navigation.h"
#include "support/test_program.h"

namespace quenfar {
namespace {

struct StepCase {
  int16_t mode;
  const char* start;
  const char* end;
  DateStep step;
  const char* wantStart;
  const char* wantEnd;
};

// A case prints as its mode, its dates and its key in the test output.
void PrintTo(const StepCase& c, std::ostream* os) {
  static const char* const kKeys[] = {"F1", "F2", "F3", "F4", "F5", "F6"};
  *os << "mode " << c.mode << ", " << c.start << " to " << c.end << ", " << kKeys[static_cast<int>(c.step)];
}

class AdjustDatesTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(AdjustDatesTest, WritesTheDatesInTheModesOrder) {
  const StepCase& c = GetParam();
  Quenfar q;
  q.dateFormatMode = c.mode;
  q.dateSeparator = '/';
  q.txtStartdate = c.start;
  q.txtEndDate = c.end;
  EXPECT_EQ(AdjustDates(q, c.step), "");
  EXPECT_EQ(q.txtStartdate, c.wantStart);
  EXPECT_EQ(q.txtEndDate, c.wantEnd);
}

INSTANTIATE_TEST_SUITE_P(
    AllModes, AdjustDatesTest,
    ::testing::Values(
        // month/day/year
        StepCase{0, "12/15/2005", "12/20/2005", DateStep::kNextMonth, "01/01/2006", "01/31/2006"},
        StepCase{0, "03/10/2004", "03/11/2004", DateStep::kPreviousMonth, "02/01/2004", "02/29/2004"},
        StepCase{0, "01/01/2005", "12/31/2005", DateStep::kPreviousStartDate, "12/31/2004", "12/31/2005"},
        StepCase{0, "02/28/2005", "12/31/2005", DateStep::kNextStartDate, "03/01/2005", "12/31/2005"},
        StepCase{0, "12/01/2005", "12/31/2005", DateStep::kNextEndDate, "12/01/2005", "01/01/2006"},
        StepCase{0, "12/01/2005", "03/01/2000", DateStep::kPreviousEndDate, "12/01/2005", "02/29/2000"},
        StepCase{0, "01/20/2005", "garbage", DateStep::kPreviousMonth, "12/01/2004", "12/31/2004"},
        // the change of calendar: 4 October 1582 (Julian) is followed by 15 October 1582
        StepCase{0, "10/04/1582", "10/31/1582", DateStep::kNextStartDate, "10/15/1582", "10/31/1582"},
        StepCase{0, "10/15/1582", "10/31/1582", DateStep::kPreviousStartDate, "10/04/1582", "10/31/1582"},
        StepCase{0, "10/01/1582", "10/15/1582", DateStep::kPreviousEndDate, "10/01/1582", "10/04/1582"},
        StepCase{0, "09/10/1582", "09/11/1582", DateStep::kNextMonth, "10/01/1582", "10/31/1582"},
        StepCase{0, "02/28/1000", "03/01/1000", DateStep::kNextStartDate, "02/29/1000", "03/01/1000"},  // Julian leap day
        StepCase{0, "03/10/1500", "03/01/1500", DateStep::kPreviousEndDate, "03/10/1500", "02/29/1500"},
        StepCase{0, "03/10/1500", "03/11/1500", DateStep::kPreviousMonth, "02/01/1500", "02/29/1500"},
        // an ISO 8601 date is read in any order and written back in the box's order
        StepCase{0, "2005-12-15", "2005-12-31", DateStep::kNextEndDate, "2005-12-15", "01/01/2006"},
        StepCase{1, "2005-12-15", "2005-12-31", DateStep::kNextMonth, "01/01/2006", "31/01/2006"},
        // day/month/year
        StepCase{1, "03/01/2005", "31/01/2005", DateStep::kPreviousMonth, "01/12/2004", "31/12/2004"},  // 3 January
        StepCase{1, "15/12/2005", "31/12/2005", DateStep::kNextMonth, "01/01/2006", "31/01/2006"},
        StepCase{1, "31/12/1999", "31/12/1999", DateStep::kNextStartDate, "01/01/2000", "31/12/1999"},
        StepCase{1, "01/01/2000", "01/03/2100", DateStep::kPreviousEndDate, "01/01/2000", "28/02/2100"},
        StepCase{1, "01/01/2000", "30/04/2000", DateStep::kNextEndDate, "01/01/2000", "01/05/2000"},
        StepCase{1, "01/01/2000", "30/04/2000", DateStep::kPreviousStartDate, "31/12/1999", "30/04/2000"},
        // year/month/day
        StepCase{2, "2005/12/15", "2005/12/31", DateStep::kNextMonth, "2006/01/01", "2006/01/31"},
        StepCase{2, "2005/01/15", "2005/01/31", DateStep::kPreviousMonth, "2004/12/01", "2004/12/31"},
        StepCase{2, "2024/01/31", "2024/02/28", DateStep::kNextMonth, "2024/02/01", "2024/02/29"},
        StepCase{2, "2005/12/31", "2005/12/31", DateStep::kNextEndDate, "2005/12/31", "2006/01/01"},
        StepCase{2, "2006/01/01", "2006/01/01", DateStep::kPreviousStartDate, "2005/12/31", "2006/01/01"},
        StepCase{2, "2006/03/01", "2006/03/01", DateStep::kPreviousEndDate, "2006/03/01", "2006/02/28"},
        StepCase{2, "2006/02/28", "2006/03/01", DateStep::kNextStartDate, "2006/03/01", "2006/03/01"}));

TEST(AdjustDates, AcceptsTheOtherSeparatorsAndWritesTheLocalesOne) {
  Quenfar q;
  q.dateFormatMode = 1;
  q.dateSeparator = '.';
  q.txtStartdate = "31-12-2005";
  q.txtEndDate = "31/12/2005";
  EXPECT_EQ(AdjustDates(q, DateStep::kNextStartDate), "");
  EXPECT_EQ(q.txtStartdate, "01.01.2006");
  EXPECT_EQ(AdjustDates(q, DateStep::kPreviousEndDate), "");
  EXPECT_EQ(q.txtEndDate, "30.12.2005");
}

TEST(AdjustDates, ABoxWithoutADateIsNamedAndNothingChanges) {
  struct Case {
    DateStep step;
    const char* start;
    const char* end;
    const char* named;
    const char* says;
  } cases[] = {
      {DateStep::kNextStartDate, "soon", "12/31/2005", "start date \"soon\"", "type it as month/day/year"},
      {DateStep::kPreviousEndDate, "12/01/2005", "13/40/2005", "end date \"13/40/2005\"",
       "does not exist: a year has no month 13 (in the order month/day/year)"},
      {DateStep::kNextMonth, "", "12/31/2005", "start date \"\"", "type it as month/day/year"},
      {DateStep::kPreviousMonth, "31/12/2005", "12/31/2005", "start date \"31/12/2005\"",
       "does not exist: a year has no month 31 (in the order month/day/year)"},
      {DateStep::kNextStartDate, "02/30/2005", "12/31/2005", "start date \"02/30/2005\"",
       "does not exist: February 2005 has 28 days"},
  };
  for (const Case& c : cases) {
    Quenfar q;
    q.dateFormatMode = 0;
    q.txtStartdate = c.start;
    q.txtEndDate = c.end;
    const std::string message = AdjustDates(q, c.step);
    EXPECT_NE(message.find(c.named), std::string::npos) << message;
    EXPECT_NE(message.find(c.says), std::string::npos) << message;
    EXPECT_EQ(q.txtStartdate, c.start);
    EXPECT_EQ(q.txtEndDate, c.end);
  }
}

// The order and separator taken from a locale's short-date pattern.
TEST(DateFormatDetection, OrderAndSeparatorOfTheLocalesPattern) {
  struct Case {
    const char* pattern;
    int16_t mode;
    char separator;
  } cases[] = {
      {"%m/%d/%y", 0, '/'},  {"%D", 0, '/'},          {"%d/%m/%Y", 1, '/'}, {"%d.%m.%Y", 1, '.'},
      {"%e.%m.%Y", 1, '.'},  {"%d-%m-%y", 1, '-'},    {"%Y-%m-%d", 2, '-'}, {"%F", 2, '-'},
      {"%Y. %m. %d.", 2, '.'}, {"%d %m %Y", 1, '/'},  {"", 0, '/'},
      // Separators that are no single character of their own: the program writes "/".
      {"%Y\xe5\xb9\xb4%m\xe6\x9c\x88%d\xe6\x97\xa5", 2, '/'},
      {"%Y\xeb\x85\x84 %m\xec\x9b\x94 %d\xec\x9d\xbc", 2, '/'},
  };
  for (const Case& c : cases) {
    int16_t mode = -1;
    char separator = 0;
    DateOrderFromPattern(c.pattern, mode, separator);
    EXPECT_EQ(mode, c.mode) << c.pattern;
    EXPECT_EQ(separator, c.separator) << c.pattern;
  }
}

// The C locale of the test reads dates month/day/year.
TEST(DateFormatBoxes, TickingABoxSwitchesTheOrderAndRewritesTheDates) {
  Quenfar q;
  DetectDateFormat(q);
  ASSERT_EQ(q.dateFormatMode, 0);
  q.txtStartdate = "12/01/2005";
  q.txtEndDate = "12/31/2005";
  q.txtNatalDate = "09/22/1949";

  ClickDateFormatBox(q, false, 1);  // "Use dd/mm/yyyy date formatting"
  EXPECT_EQ(q.dateFormatMode, 1);
  EXPECT_EQ(q.txtStartdate, "01/12/2005");
  EXPECT_EQ(q.txtEndDate, "31/12/2005");
  EXPECT_EQ(q.txtNatalDate, "22/09/1949");

  ClickDateFormatBox(q, true, 1);  // "Use yyyy-mm-dd date formatting" clears the other
  EXPECT_EQ(q.chkUse_ddmmyyyy_formatting, 0);
  EXPECT_EQ(q.chkUse_yyyymmdd_formatting, 1);
  EXPECT_EQ(q.dateFormatMode, 2);
  EXPECT_EQ(q.txtStartdate, "2005/12/01");
  EXPECT_EQ(q.txtEndDate, "2005/12/31");
  EXPECT_EQ(q.txtNatalDate, "1949/09/22");

  ClickDateFormatBox(q, true, 0);  // back to the locale's order
  EXPECT_EQ(q.dateFormatMode, 0);
  EXPECT_EQ(q.txtStartdate, "12/01/2005");
  EXPECT_EQ(q.txtNatalDate, "09/22/1949");
}

TEST(DateFormatBoxes, ABoxWithoutADateKeepsItsText) {
  Quenfar q;
  DetectDateFormat(q);
  q.txtStartdate = "12/01/2005";
  q.txtEndDate = "whenever";
  q.txtNatalDate = "";
  ClickDateFormatBox(q, false, 1);
  EXPECT_EQ(q.txtStartdate, "01/12/2005");
  EXPECT_EQ(q.txtEndDate, "whenever");
  EXPECT_EQ(q.txtNatalDate, "");
}

TEST(DateFormatBoxes, AGreyedBoxSelectsNoOrder) {
  Quenfar q;
  DetectDateFormat(q);
  q.txtStartdate = "12/01/2005";
  ClickDateFormatBox(q, false, 2);
  EXPECT_EQ(q.chkUse_ddmmyyyy_formatting, 2);
  EXPECT_EQ(q.dateFormatMode, 0);
  EXPECT_EQ(q.txtStartdate, "12/01/2005");
}

}  // namespace
}  // namespace quenfar
