/*
 * Checks the plan from three sides: the division of chapters over days, the order of the books,
 * and the file's text and messages. The last test walks the verse of the day through a full round
 * of sayings. Dates are compared through day numbers or as whole dates, so month ends are covered
 * too.
 */
#include "settings/reading_plan.h"

#include <gtest/gtest.h>

#include <set>

#include "test_support/temp_dir.h"

namespace settings {
namespace {

TEST(ReadingPlan, GenesisToRevelationIn365DaysReadsEveryChapterOnceInOrder) {
  std::vector<int> books;
  std::string problem;
  ASSERT_TRUE(BooksInOrder("GEN-REV", books, problem)) << problem;
  ASSERT_EQ(ChapterCount(books), 1189);
  const std::vector<PlanDay> plan = MakePlan(books, 365, platform::Date{2027, 1, 1});
  ASSERT_EQ(plan.size(), 365u);
  int book = 1;
  // Chapter 0 of Genesis stands for nothing read yet, so the first run has to begin at GEN 1.
  int chapter = 0;
  // Starts at the total, which no day can exceed, so the first day's count replaces it.
  int fewest = 1189;
  int most = 0;
  for (std::size_t d = 0; d < plan.size(); ++d) {
    EXPECT_EQ(platform::DayNumber(plan[d].date),
              platform::DayNumber(platform::Date{2027, 1, 1}) + static_cast<std::int64_t>(d));
    int count = 0;
    for (const ChapterRun& run : plan[d].chapters) {
      // Each run goes on from the chapter after the last one read.
      if (chapter == ChaptersOf(book)) {
        ++book;
        chapter = 0;
      }
      ASSERT_EQ(run.book, book) << "day " << d;
      ASSERT_EQ(run.first, chapter + 1) << "day " << d;
      chapter = run.last;
      count += run.last - run.first + 1;
    }
    fewest = std::min(fewest, count);
    most = std::max(most, count);
  }
  EXPECT_EQ(book, 66);
  EXPECT_EQ(chapter, 22);
  // 1189 is 3 times 365 and 94 over, so 94 days hold four chapters and the others three.
  EXPECT_LE(most - fewest, 1);
  EXPECT_EQ(plan.back().date, (platform::Date{2027, 12, 31}));
}

TEST(ReadingPlan, BooksComeInTheOrderGivenEachOnce) {
  std::vector<int> books;
  std::string problem;
  ASSERT_TRUE(BooksInOrder("Gospels,PSA,John,GEN", books, problem)) << problem;
  // The Gospels already brought in John, so naming it again adds nothing, and Genesis comes last
  // because it was named last.
  EXPECT_EQ(books, (std::vector<int>{40, 41, 42, 43, 19, 1}));
  EXPECT_FALSE(BooksInOrder("GEN,XYZ", books, problem));
  EXPECT_EQ(problem, "no book or group called 'XYZ'");
  // Two books of one chapter each, one a day. 2027 is no leap year, so the day after 28 February
  // is 1 March.
  const std::vector<PlanDay> plan = MakePlan({57, 64}, 2, platform::Date{2027, 2, 28});
  ASSERT_EQ(plan.size(), 2u);
  EXPECT_EQ(ChaptersText(plan[0].chapters), "PHM 1");
  EXPECT_EQ(ChaptersText(plan[1].chapters), "JO3 1");
  EXPECT_EQ(plan[1].date, (platform::Date{2027, 3, 1}));
}

TEST(ReadingPlan, TheFileComesBackAsWrittenAndADamagedLineIsPassedOverAlone) {
  test_support::TempDir dir;
  const std::string name = (dir.path() / "veradyne.plan").string();
  std::vector<PlanDay> plan = MakePlan({1, 2}, 30, platform::Date{2027, 1, 4});
  plan[0].read = true;
  ASSERT_EQ(WritePlan(name, plan), 0);
  // The first 48 characters are the two whole lines and the start of a third. Genesis and Exodus
  // have 90 chapters, three for each of the 30 days.
  EXPECT_EQ(dir.Read("veradyne.plan").substr(0, 48),
            "2027-01-04\tGEN 1-3\tread\n2027-01-05\tGEN 4-6\n2027-");
  Plan read = ReadPlan(name);
  EXPECT_EQ(read.days, plan);
  EXPECT_TRUE(read.problems.empty());
  // The plan runs from 4 January to 2 February, so the first date lies inside it and the second
  // outside.
  ASSERT_NE(DayOf(read.days, platform::Date{2027, 1, 20}), nullptr);
  EXPECT_EQ(DayOf(read.days, platform::Date{2027, 3, 1}), nullptr);

  dir.Write("veradyne.plan",
            "2027-01-04\tGEN 1-3\tread\n"
            "2027-02-30\tGEN 4\n"
            "2027-01-06\tGEN 51\n"
            "2027-01-07\n"
            "2027-01-08\tGEN 4; EXO 1-2\tdone\n"
            "2027-01-09\tGEN 50; EXO 1-2\r\n");
  read = ReadPlan(name);
  ASSERT_EQ(read.days.size(), 2u);
  EXPECT_EQ(ChaptersText(read.days[1].chapters), "GEN 50; EXO 1-2");
  const std::vector<std::string> problems = {
      "veradyne.plan: line 2: '2027-02-30' is no date of the form 2027-01-04; passed over",
      "veradyne.plan: line 3: 'GEN 51' is no book's chapters such as GEN 1-3; passed over",
      "veradyne.plan: line 4: no chapters after the date; passed over",
      "veradyne.plan: line 5: 'done' is not \"read\"; passed over",
  };
  EXPECT_EQ(read.problems, problems);
}

TEST(ReadingPlan, TheVerseOfTheDayIsTheDatesAndEverySayingComesOnceIn375Days) {
  std::set<std::pair<int, int>> seen;
  const std::int64_t first = platform::DayNumber(platform::Date{2027, 1, 1});
  // 375 days in a row give each remainder once, wherever the count begins.
  for (std::int64_t day = first; day < first + 375; ++day) {
    const text::VerseSpan verse = VerseOfTheDay(platform::DateOfDay(day));
    EXPECT_EQ(verse, VerseOfTheDay(platform::DateOfDay(day)));
    EXPECT_EQ(verse.book, 20);
    EXPECT_EQ(verse.firstChapter, verse.lastChapter);
    EXPECT_EQ(verse.firstVerse, verse.lastVerse);
    EXPECT_GE(verse.firstChapter, 10);
    // Chapter 22 is drawn on only as far as verse 16.
    EXPECT_TRUE(verse.firstChapter < 22 || verse.firstVerse <= 16);
    seen.insert({verse.firstChapter, verse.firstVerse});
  }
  // A set keeps a repeated verse once, so a full count means none came twice.
  EXPECT_EQ(seen.size(), 375u);
  EXPECT_EQ(text::SpanText(VerseOfTheDay(platform::Date{1970, 1, 1})), "PRO 10:1");
  // One day before day number 0, where the remainder is negative and must wrap round to the last
  // saying.
  EXPECT_EQ(text::SpanText(VerseOfTheDay(platform::Date{1969, 12, 31})), "PRO 22:16");
}

}  // namespace
}  // namespace settings
