// Reading a series file: the layouts of price exports and plain date,value
// files, the dates of every form the reader takes, the bad files refused
// with their line and cause, and the bar each event falls on.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "research/series_file.h"
#include "support/test_program.h"

namespace quenfar {
namespace {

SeriesFormat Format(const std::string& column = "", int16_t mode = 0, char separator = '/') {
  SeriesFormat f;
  f.column = column;
  f.dateFormatMode = mode;
  f.dateSeparator = separator;
  return f;
}

const char* const kPriceExport =
    "Date,Open,High,Low,Close,Volume,Adj Close\r\n"
    "2005-01-03,10.5,11,10,10.75,1200,10.7\r\n"
    "2005-01-04,10.75,12.25,10.5,12,1500,11.9\r\n"
    "2005-01-05,null,null,null,null,null,null\r\n"
    "2005-01-06,12,12.5,11.5,-0.5e1,900,11.5\r\n";

TEST(SeriesFile, PriceExportTakesCloseUnlessAnotherColumnIsNamed) {
  struct Case {
    std::string column;
    std::string name;
    std::vector<double> values;
  } cases[] = {
      {"", "Close", {10.75, 12, -5}},
      {"adj close", "Adj Close", {10.7, 11.9, 11.5}},
      {"  Volume ", "Volume", {1200, 1500, 900}},
      {"2", "Open", {10.5, 10.75, 12}},  // by number, the date column counting as 1
      {"7", "Adj Close", {10.7, 11.9, 11.5}},
  };
  for (const Case& c : cases) {
    const SeriesRead r = ReadSeriesText(kPriceExport, Format(c.column), "prices.csv");
    ASSERT_TRUE(r.series) << c.column << ": " << r.problem;
    EXPECT_EQ(r.series->column, c.name);
    EXPECT_EQ(r.series->value, c.values) << c.column;
    EXPECT_EQ(r.series->line, (std::vector<int32_t>{2, 3, 5}));
    EXPECT_EQ(r.series->skippedLines, 1);  // the holiday row of nulls
    EXPECT_FALSE(r.series->withTimes);
    ASSERT_EQ(r.series->when.size(), 3u);
    EXPECT_EQ(r.series->when[2].date.day, 6);
  }
}

TEST(SeriesFile, PlainDateValueWithAndWithoutHeading) {
  struct Case {
    std::string text;
    SeriesFormat format;
    std::string column;
  } cases[] = {
      {"1749-01-01,58.0\n1749-02-01,62.6\n", Format(), "column 2"},
      {"Date,Sunspots\n1749-01-01,58.0\n1749-02-01,62.6\n", Format(), "Sunspots"},
      {"\xEF\xBB\xBF\"Date\",\"Sunspots\"\r\"1749-01-01\",\"58.0\"\r\r\"1749-02-01\",\" 62.6 \"\r", Format(), "Sunspots"},
      {"01/02/1749,5,58.0\n02/02/1749,6,62.6\n", Format("3", 1, '/'), "column 3"},  // day/month/year
      {"1749.01.01;x,58.0\n", Format(), ""},  // (refused below: the date does not read)
  };
  for (size_t i = 0; i + 1 < std::size(cases); ++i) {
    const Case& c = cases[i];
    const SeriesRead r = ReadSeriesText(c.text, c.format, "s.csv");
    ASSERT_TRUE(r.series) << c.text << ": " << r.problem;
    EXPECT_EQ(r.series->column, c.column);
    EXPECT_EQ(r.series->value, (std::vector<double>{58.0, 62.6})) << c.text;
    EXPECT_EQ(r.series->when[1].date.month, 2) << c.text;
    EXPECT_EQ(r.series->when[1].date.year, 1749) << c.text;
  }
  EXPECT_FALSE(ReadSeriesText(cases[4].text, cases[4].format, "s.csv").series);
}

TEST(SeriesFile, DatesOfEveryFormTheReaderTakes) {
  struct Case {
    std::string text;
    int16_t mode;
    char separator;
    int y, m, d, hh, mm, ss;  // y 0: does not read
  } cases[] = {
      {"2005-01-03", 0, '/', 2005, 1, 3, 0, 0, 0},
      {"2005-01-03 14:30", 0, '/', 2005, 1, 3, 14, 30, 0},
      {"2005-01-03T14:30:59", 1, '.', 2005, 1, 3, 14, 30, 59},
      {"2005-01-03T14:30:59.250Z", 0, '/', 2005, 1, 3, 14, 30, 59},
      {"20050103", 1, '.', 2005, 1, 3, 0, 0, 0},
      {"01/03/2005", 0, '/', 2005, 1, 3, 0, 0, 0},   // month/day/year
      {"03.01.2005", 1, '.', 2005, 1, 3, 0, 0, 0},   // day/month/year
      {"03/01/05", 1, '/', 2005, 1, 3, 0, 0, 0},     // two-digit years 1930..2029
      {"03/01/45", 1, '/', 1945, 1, 3, 0, 0, 0},
      {"2005/1/3", 1, '/', 2005, 1, 3, 0, 0, 0},     // four digits first: always the year
      {"05/01/03", 2, '/', 2005, 1, 3, 0, 0, 0},     // year/month/day
      {"2005-02-29", 0, '/', 0, 0, 0, 0, 0, 0},      // no such day
      {"2005-13-01", 0, '/', 0, 0, 0, 0, 0, 0},
      {"2005-01-03 24:00", 0, '/', 0, 0, 0, 0, 0, 0},
      {"2005-01-03x", 0, '/', 0, 0, 0, 0, 0, 0},
      {"Jan 3 2005", 0, '/', 0, 0, 0, 0, 0, 0},
      {"2005-01-03+01:00", 0, '/', 0, 0, 0, 0, 0, 0},
      {"", 0, '/', 0, 0, 0, 0, 0, 0},
      {"12345-01-01", 0, '/', 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const auto dt = ReadSeriesDate(c.text, c.mode, c.separator);
    if (c.y == 0) {
      EXPECT_FALSE(dt) << c.text;
      continue;
    }
    ASSERT_TRUE(dt) << c.text;
    EXPECT_EQ(dt->date.year, c.y) << c.text;
    EXPECT_EQ(dt->date.month, c.m) << c.text;
    EXPECT_EQ(dt->date.day, c.d) << c.text;
    EXPECT_EQ(dt->hour * 3600 + dt->minute * 60 + dt->second, c.hh * 3600 + c.mm * 60 + c.ss) << c.text;
  }
  std::string why;
  EXPECT_FALSE(ReadSeriesDate("2005-02-29", 0, '/', &why));
  EXPECT_EQ(why, "February 2005 has 28 days");
}

TEST(SeriesFile, BadFilesNameTheLineAndTheCause) {
  struct Case {
    std::string text;
    std::string column;
    std::string message;  // the message holds this
  } cases[] = {
      {"Date,Close\n2005-01-03,1\n2005-01-04,abc\n", "", "line 3: \"abc\" in the column Close is not a number"},
      {"Date,Close\n2005-01-03,1\n2005-01-04,\"1,5\"\n", "", "line 3: \"1,5\" in the column Close is not a number"},  // a decimal comma
      {"Date,Close\n2005-01-03,1\n2005-01-04,inf\n", "", "line 3: \"inf\" in the column Close is not a number"},
      {"Date,Close\n2005-01-03,1\nsoon,2\n", "", "line 3: the date \"soon\" does not read"},
      {"Date,Close\n2005-01-03,1\n2005-02-30,2\n", "", "line 3: the date \"2005-02-30\" does not exist: February 2005 has 28 days"},
      {"Date,Close\n2005-01-04,1\n2005-01-03,2\n", "", "line 3: the date 2005-01-03 comes before the date of line 2: the dates are out of order"},
      {"Date,Close\n2005-01-03,1\n\n2005-01-03,2\n", "", "line 4: the date 2005-01-03 is repeated (line 2 has it too)"},
      {"Date,Close\n2005-01-03 10:00,1\n2005-01-03T10:00,2\n", "", "line 3: the date 2005-01-03 10:00:00 is repeated"},
      {"Date,Open,Close\n2005-01-03,1\n", "", "line 2: it has 2 columns, and the values are in column 3"},
      {"Date,Open,High\n2005-01-03,1,2\n", "Last", "line 1: the heading has no column \"Last\" (it has Open, High)"},
      {"2005-01-03,1\n2005-01-04,2\n", "Close", "it has no heading row, so the column \"Close\" is given by its number"},
      {"2005-01-03,1\n2005-01-04,2\n", "1", "column 1 holds the dates, which cannot be the values"},
      {"Date,Close\n2005-01-03,1\n2005-01-04,2\n", "1", "column 1 (\"Date\") holds the dates, which cannot be the values"},
      {"2005-01-03,1\n2005-01-04,2\n", "0", "columns are counted from 1"},
      {"Date,Close\n2005-01-03,1\n2005-01-04,2\n", "9", "the heading has no column \"9\" (it has Close; by number, 2 to 2)"},
      // A quote opened and not closed is no number; nor is text after a closing quote.
      {"Date,Close\n2005-01-03,1\n2005-01-04,\"101.0\n", "", "line 3: field 2 opens a quote that is not closed (\"101.0)"},
      {"Date,Close\n2005-01-03,1\n2005-01-04,\"101\"5\n", "", "line 3: field 2 has \"5\" after its closing quote"},
      // A decimal comma makes a row longer than the heading.
      {"Date,Close\n2005-01-03,100,5\n2005-01-04,101\n", "", "line 2: it has 3 fields, more than the 2 of the heading (a decimal comma?"},
      {"2005-01-03,100\n2005-01-04,101,23\n", "", "line 2: it has 3 fields, more than the 2 of line 1"},
      // The ten days the calendar skipped do not exist; they are not out of order.
      {"Date,Close\n1582-10-04,1\n1582-10-05,2\n", "", "line 3: the date \"1582-10-05\" does not exist: the days 5 to 14 October 1582"},
      {"Date,Close\n1582-10-04,1\n10/14/1582,2\n", "", "line 3: the date \"10/14/1582\" does not exist"},
      {"Date\n2005-01-03\n", "", "line 1: the heading names no column after the date"},
      {"", "", "it is empty"},
      {"\r\n  \r\n", "", "it is empty"},
      {"Date,Close\n", "", "it holds fewer than two bars with a value"},
      // A first row of data is no heading, whatever its date.
      {"2005-02-30,1\n2005-03-01,2\n2005-03-02,3\n", "", "line 1: the date \"2005-02-30\" does not exist"},
      {"3rd of May,1\n2005-03-01,2\n2005-03-02,3\n", "", "line 1: the date \"3rd of May\" does not read"},
      {"Date,Close\n2005-01-03,1\n2005-01-04,null\n", "", "it holds fewer than two bars with a value"},
      {"Date,Close\n2005-01-03,1\n" + std::string(kMaxSeriesLineBytes + 1, '9') + "\n", "", "line 3: the line is longer than 64 KB"},
  };
  for (const Case& c : cases) {
    const SeriesRead r = ReadSeriesText(c.text, Format(c.column), "bad.csv");
    EXPECT_FALSE(r.series) << c.text;
    EXPECT_NE(r.problem.find(c.message), std::string::npos) << c.text.substr(0, 80) << "\n  gave: " << r.problem;
    EXPECT_EQ(r.problem.rfind("The series file bad.csv is not read: ", 0), 0u) << r.problem;
    EXPECT_NE(r.problem.find("Nothing was changed."), std::string::npos) << r.problem;
  }
}

TEST(SeriesFile, MissingValuesAreSkippedAndCounted) {
  const SeriesRead r = ReadSeriesText(
      "Date,Close\n1582-10-04,1\n1582-10-15,NaN\n1582-10-16,nan\n1582-10-17,NA\n1582-10-18,\n1582-10-19,null\n"
      "1582-10-20,N/A\n1582-10-21,2\n",
      Format(), "gaps.csv");
  ASSERT_TRUE(r.series) << r.problem;
  EXPECT_EQ(r.series->value, (std::vector<double>{1, 2}));
  EXPECT_EQ(r.series->skippedLines, 6);
  EXPECT_EQ(r.series->when[1].date.day, 21);
}

TEST(SeriesFile, FilesThatAreNoSeriesAreRefusedWithTheirCause) {
  const std::string folder = testing::MakeTempFolder();
  const auto write = [&](const std::string& name, const std::string& bytes) {
    std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
    return folder + "/" + name;
  };
  struct Case {
    std::string path;
    std::string message;
  } cases[] = {
      {folder + "/missing.csv", "cannot be read: No such file or directory"},
      {folder, "cannot be read: it is a folder"},
      {write("utf16.csv", std::string("\xFF\xFE" "D\0a\0t\0e\0", 10)), "is not read: it is UTF-16 or UTF-32 text"},
      {write("binary.csv", std::string("2005-01-03,1\n\0\0\0", 16)), "is not read: it holds NUL bytes"},
      // A file whose size at its opening is not what could be read (as one
      // cut short while it is read): here a file of the system that says 0.
      {"/proc/self/status", "is not read: it changed while it was read (0 bytes when opened, "},
  };
  for (const Case& c : cases) {
    const SeriesRead r = ReadSeriesFile(c.path, Format());
    EXPECT_FALSE(r.series) << c.path;
    EXPECT_NE(r.problem.find(c.message), std::string::npos) << r.problem;
    EXPECT_NE(r.problem.find(c.path), std::string::npos) << r.problem;
  }
  const SeriesRead good = ReadSeriesFile(write("good.csv", "Date,Close\r\n2005-01-03,1.5\r\n2005-01-04,2.5\r\n"), Format());
  ASSERT_TRUE(good.series) << good.problem;
  EXPECT_EQ(good.series->value, (std::vector<double>{1.5, 2.5}));
}

TEST(SeriesFile, TheShippedSunspotSeriesReads) {
  const SeriesRead r = ReadSeriesFile(QUENFAR_SOURCE_DATA_FOLDER "/sunspots_monthly.csv", Format());
  ASSERT_TRUE(r.series) << r.problem;
  const Series& s = *r.series;
  EXPECT_EQ(s.column, "Sunspots");
  ASSERT_EQ(s.size(), 3177u);  // January 1749 to September 2013
  EXPECT_EQ(s.when.front().date.year, 1749);
  EXPECT_EQ(s.value.front(), 58.0);
  EXPECT_EQ(s.when.back().date.year, 2013);
  EXPECT_EQ(s.when.back().date.month, 9);
  EXPECT_EQ(s.value.back(), 37.0);
  EXPECT_EQ(s.skippedLines, 0);
}

// Julian day (UT) of a calendar date and an hour of Universal Time.
double Jd(int y, int m, int d, double hours) {
  return GetJulianDay(static_cast<int16_t>(m), static_cast<int16_t>(d), static_cast<int16_t>(y)) + hours / 24.0;
}

// The base bar of an event: the last bar whose period had ended at its local
// moment. Daily closes: a bar's period is its day, and a weekend lies
// between Friday's and Monday's; monthly values dated the 1st: a bar's
// period is its month; bars with a time: values at that moment.
TEST(SeriesFile, AnEventStandsOnTheLastBarWhosePeriodHadEnded) {
  // Thursday 6 and Friday 7 January 2005, Monday 10 and Tuesday 11.
  const SeriesRead daily = ReadSeriesText("2005-01-06,1\n2005-01-07,2\n2005-01-10,3\n2005-01-11,4\n", Format(), "d.csv");
  ASSERT_TRUE(daily.series) << daily.problem;
  struct Case {
    double jd, zone;  // zone: hours, positive west
    int32_t base;
  } cases[] = {
      {Jd(2005, 1, 8, 12.0), 0, 1},   // Saturday: Friday; its bar (horizon 1) is Monday
      {Jd(2005, 1, 10, 10.0), 0, 1},  // Monday 10:00: Friday; Monday's own move is horizon 1
      {Jd(2005, 1, 10, 0.0), 0, 1},   // Monday at 0:00
      {Jd(2005, 1, 9, 23.99), 0, 1},
      {Jd(2005, 1, 7, 23.99), 0, 0},  // Friday itself: Thursday
      {Jd(2005, 1, 11, 0.0), 0, 2},   // Tuesday: Monday
      {Jd(2005, 1, 10, 2.0), 5, 1},   // 21:00 on Sunday in the zone five hours west: Friday
      {Jd(2005, 1, 10, 23.0), -2, 2}, // 01:00 on Tuesday two hours east: Monday
      {Jd(2005, 1, 6, 12.0), 0, -1},  // in the first bar's period: no base before it
      {Jd(2005, 1, 11, 12.0), 0, 2},  // in the last bar's period
      {Jd(2005, 1, 12, 0.0), 0, -1},  // after the last bar's period: off the series
  };
  for (const Case& c : cases)
    EXPECT_EQ(BaseBarsOfMoments(*daily.series, {c.jd}, c.zone), std::vector<int32_t>{c.base}) << c.jd << " zone " << c.zone;

  // Monthly values dated the 1st: an event of 11 March stands on February.
  std::string months = "Date,Mean\n";
  for (int m = 1; m <= 12; ++m) months += "2005-" + std::string(m < 10 ? "0" : "") + std::to_string(m) + "-01," + std::to_string(m) + "\n";
  const SeriesRead monthly = ReadSeriesText(months, Format(), "m.csv");
  ASSERT_TRUE(monthly.series) << monthly.problem;
  EXPECT_EQ(BaseBarsOfMoments(*monthly.series, {Jd(2005, 3, 11, 12.0), Jd(2005, 3, 1, 0.0), Jd(2005, 2, 28, 23.9),
                                                Jd(2005, 3, 31, 23.9), Jd(2005, 1, 31, 12.0), Jd(2005, 12, 31, 12.0)},
                              0.0),
            (std::vector<int32_t>{1, 1, 0, 1, -1, 10}));

  // Bars with a time of day: values at their moments.
  const SeriesRead hourly =
      ReadSeriesText("2005-01-07 09:00,1\n2005-01-07 17:00,2\n2005-01-10 09:00,3\n", Format(), "h.csv");
  ASSERT_TRUE(hourly.series) << hourly.problem;
  EXPECT_TRUE(hourly.series->withTimes);
  EXPECT_EQ(BaseBarsOfMoments(*hourly.series, {Jd(2005, 1, 7, 9.0), Jd(2005, 1, 7, 9.5), Jd(2005, 1, 7, 17.5),
                                               Jd(2005, 1, 7, 8.0), Jd(2005, 1, 10, 9.5), Jd(2005, 1, 7, 12.0)},
                              0.0),
            (std::vector<int32_t>{0, 0, 1, -1, -1, 0}));
  EXPECT_EQ(BaseBarsOfMoments(*hourly.series, {Jd(2005, 1, 7, 12.0)}, -6.0), (std::vector<int32_t>{1}));  // 18:00, six hours east
}

// Where a bar is drawn on a time axis: the moment it begins, local 0:00 of
// its day or its time, in UT; each such moment falls on its own bar.
TEST(SeriesFile, EachBarBeginsAtItsLocalMoment) {
  const SeriesRead daily = ReadSeriesText("2005-01-07,1\n2005-01-10,2\n2005-01-11,3\n", Format(), "d.csv");
  const SeriesRead hourly =
      ReadSeriesText("2005-01-07 09:00,1\n2005-01-07 17:30,2\n2005-01-10 09:00,3\n", Format(), "h.csv");
  ASSERT_TRUE(daily.series && hourly.series);
  for (double zone : {0.0, 5.0, -9.5}) {
    EXPECT_EQ(BarMoments(*daily.series, zone),
              (std::vector<double>{Jd(2005, 1, 7, zone), Jd(2005, 1, 10, zone), Jd(2005, 1, 11, zone)}));
    const std::vector<double> timed = BarMoments(*hourly.series, zone);
    ASSERT_EQ(timed.size(), 3u);
    EXPECT_NEAR(timed[1], Jd(2005, 1, 7, 17.5 + zone), 1e-9);
    // A bar's own moment lies in its period: its base is the bar before.
    for (const Series* s : {&*daily.series})
      EXPECT_EQ(BaseBarsOfMoments(*s, BarMoments(*s, zone), zone), (std::vector<int32_t>{-1, 0, 1})) << zone;
  }
}

}  // namespace
}  // namespace quenfar
