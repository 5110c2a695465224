// Reading files from outside: regular files only and to a bound (a named
// pipe, a device or a folder is never read), line ends of every system,
// byte-order marks, and UTF-16 or binary content told apart from text.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "astro/comma_items.h"
#include "support/test_program.h"

namespace quenfar {
namespace {

using quenfar::testing::MakeTempFolder;
using Lines = std::vector<std::string>;

TEST(TextLines, CrLfLfAndCrAloneAllEndALine) {
  struct Case {
    std::string text;
    Lines lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\n", {"a"}},
      {"a\r\nb", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\rb\rc\r", {"a", "b", "c"}},          // CR alone, as old Mac files
      {"a\r\r\nb", {"a", "", "b"}},            // CR, then CR LF
      {"\n\n", {"", ""}},
      {"a\n\rb", {"a", "", "b"}},              // LF CR is two ends
      {std::string("x\0y\r\nz", 6), {std::string("x\0y", 3), "z"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitTextLines(c.text), c.lines) << c.text;
}

TEST(TextLines, CommaItemsOfACrOnlyFile) {
  EXPECT_EQ(SplitCommaItems("000,030\r036\r\"a,b\""), (Lines{"000", "030", "036", "a,b"}));
}

TEST(TextContent, Utf16AndBinaryAreNoText) {
  struct Case {
    std::string text;
    bool plain;
  } cases[] = {
      {"plain\r\n", true},
      {"\xEF\xBB\xBFwith a UTF-8 mark", true},
      {"Latin-1 caption \xE9\xE8", true},
      {"", true},
      {std::string("\xFF\xFEo\0p\0t\0", 8), false},  // UTF-16 LE with its mark
      {std::string("\xFE\xFF\0o\0p", 6), false},     // UTF-16 BE with its mark
      {std::string("o\0p\0t\0", 6), false},          // UTF-16 without a mark
      {std::string("\x89PNG\r\n\x1a\n\0\0", 10), false},
  };
  for (const Case& c : cases) EXPECT_EQ(TextContentProblem(c.text).empty(), c.plain) << c.text;
}

TEST(ReadFileHead, RegularFilesOnlyAndNeverMoreThanTheBound) {
  const std::string folder = MakeTempFolder();
  const std::string pipe = folder + "/pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);  // no writer: an ordinary open would wait for good
  struct Case {
    std::string path, cause;
  } cases[] = {
      {pipe, "it is not a regular file"},
      {"/dev/zero", "it is not a regular file"},  // endless
      {folder, "it is a folder"},
      {folder + "/absent.opt", "No such file or directory"},
  };
  for (const Case& c : cases) {
    std::string problem;
    EXPECT_FALSE(ReadFileHead(c.path, 1 << 20, &problem)) << c.path;
    EXPECT_EQ(problem, "The file " + c.path + " cannot be read: " + c.cause + ".");
  }
  const std::string big = folder + "/big.txt";
  std::ofstream(big, std::ios::binary) << std::string(3 << 20, 'b');
  for (size_t bound : {size_t{0}, size_t{1}, size_t{4096}, size_t{1} << 20, size_t{8} << 20}) {
    const auto text = ReadFileHead(big, bound);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->size(), std::min(bound, size_t{3} << 20));
  }
}

TEST(ReadTextFile, TheMarkIsSkippedAndUtf16IsRefusedWithItsName) {
  const std::string folder = MakeTempFolder();
  const std::string marked = folder + "/marked.opt";
  std::ofstream(marked, std::ios::binary) << "\xEF\xBB\xBF" "12/01/2005\r\n";
  std::string problem;
  EXPECT_EQ(ReadTextFile(marked, 1 << 20, &problem), "12/01/2005\r\n");
  EXPECT_EQ(problem, "");

  const std::string wide = folder + "/wide.opt";
  std::ofstream(wide, std::ios::binary) << std::string("\xFF\xFE" "1\0" "2\0", 6);
  EXPECT_FALSE(ReadTextFile(wide, 1 << 20, &problem));
  EXPECT_EQ(problem, "The file " + wide + " is not read: it is UTF-16 or UTF-32 text, not plain text. Nothing was changed.");
}

}  // namespace
}  // namespace quenfar
