#include "search/search_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/arena.h"
#include "test_support/books.h"
#include "test_support/fresh_machine.h"

namespace search {
namespace {

using test_support::BookTableOf;
using test_support::References;
using test_support::RunFresh;
using test_support::TempDir;
using test_support::Verses;
using test_support::WriteBook;

const std::string kMark(1, VerseMark);

// Searches the table without dialogs and gives the references found (-1 list on an end).
std::vector<std::string> Search(const BookTable& table, const std::string& criterion,
                                std::uint8_t n) {
  platform::HeadlessBackend screen;
  std::vector<std::string> found;
  const int code = RunFresh(screen, "", [&] {
    FoundList head = memory::kNil;
    EXPECT_EQ(SearchCriterion(table, String255(criterion), n, head).outcome,
              SearchOutcome::kSearched);
    found = References(head);
    FreeFoundList(head);
  });
  EXPECT_EQ(code, 0) << criterion;
  return found;
}

TEST(SearchBook, FindsWordsAsTheWindowHoldsThem) {
  TempDir dir;
  WriteBook(dir, "GEN",
            kMark + "GEN 1:1  love is here\r\nand a brother too\r\n" + kMark +
                "GEN 1:2  love alone\r\n" + kMark + "GEN 1:3  BROTHER alone\r\n" + kMark +
                "GEN 1:4  brother again\r\n" + kMark + "GEN 1:5  the sisters\r\n" + kMark +
                "GEN 1:6  Gloves\r\n");
  const BookTable table = BookTableOf(dir, {{"GEN", "Genesis"}});
  const struct {
    const char* criterion;
    std::uint8_t n;
    std::vector<std::string> references;
  } cases[] = {
      // One verse over two lines.
      {"love & brother", 1, {"GEN 1:1"}},
      // Two verses: the match takes the first verse's reference; the verse after a match
      // is never paired with the verse that matched.
      {"love & brother", 2, {"GEN 1:1", "GEN 1:2"}},
      {"sist", 1, {"GEN 1:5"}},
      {"LOVE", 1, {"GEN 1:1", "GEN 1:2", "GEN 1:6"}},
      {"Love", 1, {"GEN 1:1", "GEN 1:2", "GEN 1:6"}},
      // A word inside the reference.
      {"1:4", 1, {"GEN 1:4"}},
      {"gen", 1, {"GEN 1:1", "GEN 1:2", "GEN 1:3", "GEN 1:4", "GEN 1:5", "GEN 1:6"}},
      {"love | brother & sister", 9, {"GEN 1:1"}},
      {"zebra", 9, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Search(table, c.criterion, c.n), c.references) << c.criterion << " at " << +c.n;
  }
}

TEST(SearchBook, SearchesTheTableInItsOrderAndStopsAtAnEmptyTitle) {
  TempDir dir;
  WriteBook(dir, "GEN", Verses("GEN", {"faith", "hope"}));
  WriteBook(dir, "EXO", Verses("EXO", {"hope", "faith"}));
  BookTable table =
      BookTableOf(dir, {{"GEN", "Genesis"}, {"EXO", "Exodus"}, {"LEV", ""}, {"NUM", "Numbers"}});
  // Row 4 names a missing file: it is never reached.
  EXPECT_EQ(Search(table, "faith", 1), (std::vector<std::string>{"GEN 1:1", "EXO 1:2"}));
}

// Keeps every report of a search as a line of text.
class RecordedProgress : public SearchProgress {
 public:
  bool BookStarted(const ShortString<30>& title) override {
    reports.push_back("start " + title.str());
    return title.str() != refused;
  }
  void LinesRead(std::uint32_t linesRead, std::uint32_t matchCount) override {
    reports.push_back(std::to_string(linesRead) + " " + std::to_string(matchCount));
  }
  void BookFinished() override { reports.push_back("finish"); }
  std::vector<std::string> reports;
  std::string refused;  // the title of a book whose progress cannot be shown
};

TEST(SearchBook, ReportsTheProgressEveryThirtyTwoLines) {
  TempDir dir;
  std::vector<std::string> texts(100, "text");
  texts[39] = "zebra";  // line 40
  texts[63] = "zebra";  // line 64: not yet counted in the report for it
  WriteBook(dir, "GEN", Verses("GEN", texts));
  // Forty lines passed over before the first verse: line 32 is not reported.
  std::string headed(40 * 2, ' ');
  for (int i = 0; i < 40; ++i) headed[i * 2 + 1] = '\n';
  WriteBook(dir, "EXO", headed + Verses("EXO", std::vector<std::string>(30, "text")));
  const BookTable table = BookTableOf(dir, {{"GEN", "Genesis"}, {"EXO", "Exodus"}});
  RecordedProgress progress;
  platform::HeadlessBackend screen;
  RunFresh(screen, "", [&] {
    FoundList head = memory::kNil;
    EXPECT_EQ(SearchCriterion(table, String255("zebra"), 1, head, &progress).outcome,
              SearchOutcome::kSearched);
    FreeFoundList(head);
  });
  const std::vector<std::string> expected = {"start Genesis", "32 0",         "64 1", "96 2",
                                             "finish",        "start Exodus", "64 0", "finish"};
  EXPECT_EQ(progress.reports, expected);
}

TEST(SearchBook, ABookThatCannotBeOpenedEndsTheSearchAndIsNamed) {
  TempDir dir;
  WriteBook(dir, "GEN", Verses("GEN", {"x"}));
  WriteBook(dir, "LEV", Verses("LEV", {"x"}));
  const BookTable table =
      BookTableOf(dir, {{"GEN", "Genesis"}, {"EXO", "Exodus"}, {"LEV", "Leviticus"}});
  RecordedProgress progress;
  platform::HeadlessBackend screen;
  SearchResult result;
  std::vector<std::string> found;
  std::int32_t freeBefore = 0;
  std::int32_t freeAfter = 0;
  const int code = RunFresh(screen, "", [&] {
    platform::ConventionalMemory().Reset(platform::kConventionalBytes);
    freeBefore = memory::LargestFreeBlock();
    FoundList head = memory::kNil;
    result = SearchCriterion(table, String255("x"), 1, head, &progress);
    found = References(head);
    FreeFoundList(head);
    freeAfter = memory::LargestFreeBlock();
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(result.outcome, SearchOutcome::kBookNotOpened);
  EXPECT_EQ(result.unopenedFile.view(), table[2].FileName.view());
  EXPECT_EQ(result.openError, platform::kFileNotFound);
  // Genesis was searched; Leviticus, after the missing book, was not.
  EXPECT_EQ(found, std::vector<std::string>{"GEN 1:1"});
  // Exodus was started and never finished.
  EXPECT_EQ(progress.reports,
            (std::vector<std::string>{"start Genesis", "finish", "start Exodus"}));
  // The search gave back every block it took.
  EXPECT_EQ(freeAfter, freeBefore);
}

TEST(SearchBook, AProgressThatCannotBeShownStopsTheRunBeforeTheBook) {
  TempDir dir;
  WriteBook(dir, "GEN", Verses("GEN", {"x"}));
  WriteBook(dir, "EXO", Verses("EXO", {"x"}));
  WriteBook(dir, "LEV", Verses("LEV", {"x"}));
  const BookTable table =
      BookTableOf(dir, {{"GEN", "Genesis"}, {"EXO", "Exodus"}, {"LEV", "Leviticus"}});
  RecordedProgress progress;
  progress.refused = "Exodus";
  platform::HeadlessBackend screen;
  SearchResult result;
  std::vector<std::string> found;
  std::int32_t freeBefore = 0;
  std::int32_t freeAfter = 0;
  RunFresh(screen, "", [&] {
    platform::ConventionalMemory().Reset(platform::kConventionalBytes);
    freeBefore = memory::LargestFreeBlock();
    FoundList head = memory::kNil;
    result = SearchCriterion(table, String255("x"), 1, head, &progress);
    found = References(head);
    FreeFoundList(head);
    freeAfter = memory::LargestFreeBlock();
  });
  EXPECT_EQ(result.outcome, SearchOutcome::kProgressFailed);
  EXPECT_EQ(found, std::vector<std::string>{"GEN 1:1"});
  EXPECT_EQ(progress.reports,
            (std::vector<std::string>{"start Genesis", "finish", "start Exodus"}));
  EXPECT_EQ(freeAfter, freeBefore);
}

// Memory that a run holds before its first book: the token list's block.
constexpr std::uint32_t kTokenListBytes = (sizeof(TokenList) + 15) / 16 * 16;
constexpr std::uint32_t kWindowBytes = (sizeof(VerseWindow) + 15) / 16 * 16;

std::vector<std::string> SearchWithMemory(const BookTable& table, std::uint32_t bytes,
                                          SearchOutcome* outcome = nullptr) {
  platform::HeadlessBackend screen;
  std::vector<std::string> found;
  SearchOutcome answered = SearchOutcome::kSearched;
  RunFresh(screen, "", [&] {
    platform::ConventionalMemory().Reset(bytes);
    FoundList head = memory::kNil;
    answered = SearchCriterion(table, String255("x"), 1, head).outcome;
    found = References(head);
    FreeFoundList(head);
  });
  if (outcome != nullptr) *outcome = answered;
  return found;
}

TEST(SearchRun, SkipsABookWithoutMoreThanFourKilobytesFree) {
  // A missing book file: trying to open it ends the search.
  TempDir dir;
  const BookTable table = BookTableOf(dir, {{"EXO", "Exodus"}});
  SearchOutcome outcome = SearchOutcome::kBookNotOpened;
  SearchWithMemory(table, kTokenListBytes + 4096, &outcome);
  EXPECT_EQ(outcome, SearchOutcome::kSearched);
  SearchWithMemory(table, kTokenListBytes + 4112, &outcome);
  EXPECT_EQ(outcome, SearchOutcome::kBookNotOpened);
}

TEST(SearchRun, StopsRecordingWithoutMoreThanTwoKilobytesFree) {
  TempDir dir;
  WriteBook(dir, "GEN", Verses("GEN", {"x", "x", "x", "x", "x"}));
  const BookTable table = BookTableOf(dir, {{"GEN", "Genesis"}});
  // Two nodes fit before the free memory is down to 2,048 bytes; then nothing more is recorded,
  // and the book is still read to its end.
  EXPECT_EQ(SearchWithMemory(table, kTokenListBytes + kWindowBytes + 2048 + 32),
            (std::vector<std::string>{"GEN 1:1", "GEN 1:2"}));
}

}  // namespace
}  // namespace search
