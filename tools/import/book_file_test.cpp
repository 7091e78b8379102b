/*
 * Pins down which ids name a book, how a reference is spelled and where verse text is wrapped or
 * cut. The wrapping cases compare exact lines after a short reference; the last test checks the
 * general rules on a long text.
 */
#include "tools/import/book_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace importer {
namespace {

// "Genesis" gives 0 because the whole id has to match, not just its beginning.
TEST(BookNumberOfOsisId, MapsTheSixtySixAndNothingElse) {
  const struct {
    const char* id;
    int book;
  } cases[] = {{"Gen", 1},    {"1Sam", 9}, {"Ps", 19},    {"Song", 22}, {"Matt", 40},
               {"Phlm", 57},  {"Rev", 66}, {"gen", 1},    {"REV", 66},  {"Tob", 0},
               {"EsthGr", 0}, {"", 0},     {"Genesis", 0}};
  for (const auto& c : cases) EXPECT_EQ(BookNumberOfOsisId(c.id), c.book) << "id: " << c.id;
}

TEST(VerseReference, UsesTheCatalogueCode) {
  EXPECT_EQ(VerseReference(1, 1, 1), "GEN 1:1");
  EXPECT_EQ(VerseReference(19, 119, 176), "PSA 119:176");
  // The code differs from the OSIS id of the same book, which is 1Sam.
  EXPECT_EQ(VerseReference(9, 3, 10), "SA1 3:10");
}

// No space follows the last word, so count words of n letters take count * (n + 1) - 1 characters.
std::string Words(int count, const std::string& word) {
  std::string text;
  for (int i = 0; i < count; ++i) text += (i > 0 ? " " : "") + word;
  return text;
}

// Of the twenty four-letter words fourteen fit on the first line: 10 characters of opening and 14
// * 5 - 1 = 69 of words make 79.
TEST(VerseLines, WrapsAtSpacesWithinSeventyNineColumns) {
  const struct {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"In the beginning.", {"\x1FGEN 1:1  In the beginning."}},
      // 10 + 69 = 79 fills the first line exactly.
      {std::string(69, 'a'), {"\x1FGEN 1:1  " + std::string(69, 'a')}},
      {std::string(69, 'a') + " b", {"\x1FGEN 1:1  " + std::string(69, 'a'), "b"}},
      {std::string(70, 'a'), {"\x1FGEN 1:1  ", std::string(70, 'a')}},
      {Words(20, "word"), {"\x1FGEN 1:1  " + Words(13, "word") + " word", Words(6, "word")}},
      // A word longer than a line is cut: it fills the rest of the line and goes on.
      {"x " + std::string(100, 'y'),
       {"\x1FGEN 1:1  x " + std::string(67, 'y'), std::string(33, 'y')}},
      {"x " + std::string(67 + 79 + 1, 'y'),
       {"\x1FGEN 1:1  x " + std::string(67, 'y'), std::string(79, 'y'), "y"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(VerseLines("GEN 1:1", c.text), c.lines) << "text: " << c.text;
  }
}

TEST(VerseLines, NoLineIsLongerThanSeventyNineAndOnlyTheFirstIsAVerseStart) {
  std::string text;
  // Word lengths run from 1 to 13, so the lines break at varying columns.
  for (int i = 1; i < 400; ++i)
    text += std::string(static_cast<std::size_t>(i % 13 + 1), 'w') + " ";
  const auto lines = VerseLines("PSA 119:176", text);
  ASSERT_GT(lines.size(), 3u);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_LE(lines[i].size(), kLineWidth) << "line " << i;
    EXPECT_EQ(lines[i][0] == text::VerseMark, i == 0) << "line " << i;
    // The text itself ends in a space, which must not reach the last line.
    EXPECT_NE(lines[i].back(), ' ') << "line " << i;
  }
}

}  // namespace
}  // namespace importer
