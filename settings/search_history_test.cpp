/*
 * Puts the search history through a search turned into its line and back, a file with damaged
 * lines among good ones, and a file recorded into past its cap. The first test works on strings
 * alone. The other two use a temporary directory and judge the outcome through ReadHistory, so
 * they cover the file's reading along with the parsing or writing.
 */
#include "settings/search_history.h"

#include <gtest/gtest.h>

#include "test_support/temp_dir.h"

namespace settings {
namespace {

// Books are numbered from 1 and flags from 0: book 40 sets flag[39], and a 0 here would write
// before the array.
text::BookSelection Books(std::initializer_list<int> books) {
  text::BookSelection selection;
  for (const int book : books) selection.flag[book - 1] = 1;
  return selection;
}

// In the second case books 1 to 3 close up to GEN-LEV, 5 stands alone as DEU and 40 to 43 give
// MAT-JOH. The third has a tab inside its criterion, which must survive because the criterion is
// the last field.
TEST(SearchHistory, EachSearchComesBackFromItsLine) {
  const struct {
    PastSearch search;
    const char* line;
  } kCases[] = {
      {{false, false, 1, 2, Books({1}), "/bibles/kjv/", "love"},
       "plain\t1\t2\tGEN\t/bibles/kjv/\tlove"},
      {{true, false, 3, 50, Books({1, 2, 3, 5, 40, 41, 42, 43}), "C:\\QORVEX\\KJV\\",
        "\"love of money\" & !faith"},
       "extended\t3\t50\tGEN-LEV,DEU,MAT-JOH\tC:\\QORVEX\\KJV\\\t\"love of money\" & !faith"},
      {{true, true, 9, 0, Books({}), "web/", "=LORD\tx"},
       "extended-case\t9\t0\tnone\tweb/\t=LORD\tx"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(FormatPastSearch(c.search), c.line);
    std::string problem;
    const std::optional<PastSearch> back = ParsePastSearch(c.line, problem);
    ASSERT_TRUE(back.has_value()) << c.line << ": " << problem;
    EXPECT_TRUE(*back == c.search) << c.line;
  }
  // A run that reaches the last book has no unmarked book after it to end it.
  text::BookSelection all;
  for (auto& flag : all.flag) flag = 1;
  EXPECT_EQ(BooksText(all), "GEN-REV");
}

TEST(SearchHistory, ADamagedLineIsPassedOverAloneWithWhatIsWrong) {
  test_support::TempDir dir;
  const std::string name = (dir.path() / "veradyne.history").string();
  dir.Write("veradyne.history",
            "plain\t1\t2\tGEN\tdata/\tlove\n"
            "plain\t1\t2\tGEN\n"
            "fuzzy\t1\t2\tGEN\tdata/\tlove\r\n"
            "plain\t0\t2\tGEN\tdata/\tlove\n"
            "plain\t1\tmany\tGEN\tdata/\tlove\n"
            "plain\t1\t2\tXYZ\tdata/\tlove\n"
            "\n"
            "extended\t2\t7\tGEN-EXO\tdata/\tlight\r\n");
  const History history = ReadHistory(name);
  ASSERT_EQ(history.searches.size(), 2u);
  EXPECT_EQ(history.searches[0].criterion, "love");
  EXPECT_EQ(history.searches[1].criterion, "light");
  const std::vector<std::string> problems = {
      "veradyne.history: line 2: not the 6 fields of a search; passed over",
      std::string("veradyne.history: line 3: 'fuzzy' is none of plain, extended and ") +
          "extended-case; passed over",
      "veradyne.history: line 4: the verse count '0' is not 1 to 9; passed over",
      "veradyne.history: line 5: the count 'many' is no number; passed over",
      "veradyne.history: line 6: no book or group called 'XYZ'; passed over",
  };
  EXPECT_EQ(history.problems, problems);
  EXPECT_TRUE(ReadHistory((dir.path() / "none").string()).problems.empty());
}

TEST(SearchHistory, RecordingKeepsTheNewestUpToTheCapInTheirOrder) {
  test_support::TempDir dir;
  // Nothing here makes the directory "sub", so the first recording has to.
  const std::string name = (dir.path() / "sub" / "veradyne.history").string();
  std::vector<std::string> problems;
  for (std::size_t i = 1; i <= kHistoryCap + 5; ++i) {
    ASSERT_EQ(
        RecordSearch(name, {false, false, 1, 0, Books({1}), "d/", std::to_string(i)}, problems), 0);
    EXPECT_TRUE(problems.empty());
  }
  // 205 searches went in and 200 stay: 1 to 5 are dropped and "6" is the oldest.
  const History history = ReadHistory(name);
  ASSERT_EQ(history.searches.size(), kHistoryCap);
  EXPECT_EQ(history.searches.front().criterion, "6");
  EXPECT_EQ(history.searches.back().criterion, std::to_string(kHistoryCap + 5));
}

}  // namespace
}  // namespace settings
