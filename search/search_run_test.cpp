#include "search/search_run.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/arena.h"
#include "search/book_reader.h"
#include "search/found_list_sink.h"
#include "test_support/books.h"
#include "test_support/fresh_machine.h"

namespace search {
namespace {

using test_support::LibraryIn;
using test_support::References;
using test_support::RunFresh;
using test_support::SelectionOf;
using test_support::TempDir;
using test_support::Verses;
using test_support::WriteBook;

const std::string kMark(1, text::VerseMark);

// Searches the selected books of the library without dialogs and gives the references found.
std::vector<std::string> Search(const text::Library& library, const text::BookSelection& selection,
                                const std::string& criterion, std::uint8_t n) {
  platform::HeadlessBackend screen;
  std::vector<std::string> found;
  const int code = RunFresh(screen, "", [&] {
    FoundList head = memory::kNil;
    FoundListSink records(head);
    EXPECT_EQ(
        SearchCriterion(library, selection, String255(criterion), n, SearchPlan(), records).outcome,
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
  const text::Library library = LibraryIn(dir);
  const text::BookSelection genesis = SelectionOf({"GEN"});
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
    EXPECT_EQ(Search(library, genesis, c.criterion, c.n), c.references)
        << c.criterion << " at " << +c.n;
  }
}

TEST(SearchBook, SearchesTheSelectedBooksInCatalogueOrderAndNoOthers) {
  TempDir dir;
  WriteBook(dir, "GEN", Verses("GEN", {"faith", "hope"}));
  WriteBook(dir, "EXO", Verses("EXO", {"hope", "faith"}));
  WriteBook(dir, "LEV", Verses("LEV", {"faith"}));
  // Numbers has no file: not being selected, it is never reached. Any flag but 0 selects.
  text::BookSelection selection = SelectionOf({"EXO"});
  selection.flag[0] = 7;
  EXPECT_EQ(Search(LibraryIn(dir), selection, "faith", 1),
            (std::vector<std::string>{"GEN 1:1", "EXO 1:2"}));
}

// The plan of a run whose lines are counted.
constexpr SearchPlan kCounting{.countLines = true};

// Keeps every report of a search as a line of text, the matches in the found list.
class RecordedProgress : public SearchSink {
 public:
  explicit RecordedProgress(FoundList& head) : records_(head) {}
  bool BookStarted(int book) override {
    const std::string title = text::BookCatalogue()[book].Title.str();
    reports.push_back("start " + title);
    return title != refused;
  }
  MatchTaken WindowMatched(const Match& match, const MatchLines& lines) override {
    return records_.WindowMatched(match, lines);
  }
  bool LinesRead(std::uint32_t linesRead, std::uint32_t matchCount) override {
    reports.push_back(std::to_string(linesRead) + " " + std::to_string(matchCount));
    return true;
  }
  bool BookFinished() override {
    reports.push_back("finish");
    return true;
  }
  std::vector<std::string> reports;
  std::string refused;  // the title of a book whose progress cannot be shown

 private:
  FoundListSink records_;
};

TEST(SearchBook, ReportsTheProgressEveryThirtyTwoLines) {
  TempDir dir;
  std::vector<std::string> texts(100, "text");
  texts[39] = "zebra";  // line 40
  texts[63] = "zebra";  // line 64: not yet counted in the report for it
  WriteBook(dir, "GEN", Verses("GEN", texts));
  // Forty lines passed over before the first verse: line 32 is not reported.
  std::string headed(40 * 2, ' ');
  for (std::size_t i = 0; i < 40; ++i) headed[i * 2 + 1] = '\n';
  WriteBook(dir, "EXO", headed + Verses("EXO", std::vector<std::string>(30, "text")));
  FoundList head = memory::kNil;
  RecordedProgress progress(head);
  platform::HeadlessBackend screen;
  RunFresh(screen, "", [&] {
    EXPECT_EQ(SearchCriterion(LibraryIn(dir), SelectionOf({"GEN", "EXO"}), String255("zebra"), 1,
                              kCounting, progress)
                  .outcome,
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
  const text::Library library = LibraryIn(dir);
  FoundList head = memory::kNil;
  RecordedProgress progress(head);
  platform::HeadlessBackend screen;
  SearchResult result;
  std::vector<std::string> found;
  std::int32_t freeBefore = 0;
  std::int32_t freeAfter = 0;
  const int code = RunFresh(screen, "", [&] {
    platform::ConventionalMemory().Reset(platform::kConventionalBytes);
    freeBefore = memory::LargestFreeBlock();
    result = SearchCriterion(library, SelectionOf({"GEN", "EXO", "LEV"}), String255("x"), 1,
                             kCounting, progress);
    found = References(head);
    FreeFoundList(head);
    freeAfter = memory::LargestFreeBlock();
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(result.outcome, SearchOutcome::kBookNotOpened);
  EXPECT_EQ(library.FileOf(result.unopenedBook), (dir.path() / "EXO.TXT").string());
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
  FoundList head = memory::kNil;
  RecordedProgress progress(head);
  progress.refused = "Exodus";
  platform::HeadlessBackend screen;
  SearchResult result;
  std::vector<std::string> found;
  std::int32_t freeBefore = 0;
  std::int32_t freeAfter = 0;
  RunFresh(screen, "", [&] {
    platform::ConventionalMemory().Reset(platform::kConventionalBytes);
    freeBefore = memory::LargestFreeBlock();
    result = SearchCriterion(LibraryIn(dir), SelectionOf({"GEN", "EXO", "LEV"}), String255("x"), 1,
                             kCounting, progress);
    found = References(head);
    FreeFoundList(head);
    freeAfter = memory::LargestFreeBlock();
  });
  EXPECT_EQ(result.outcome, SearchOutcome::kStopped);
  EXPECT_EQ(found, std::vector<std::string>{"GEN 1:1"});
  EXPECT_EQ(progress.reports,
            (std::vector<std::string>{"start Genesis", "finish", "start Exodus"}));
  EXPECT_EQ(freeAfter, freeBefore);
}

// A sink that stops the run at its first match, or at its first progress line.
class StoppingSink : public SearchSink {
 public:
  explicit StoppingSink(bool atLines) : atLines_(atLines) {}
  MatchTaken WindowMatched(const Match& match, const MatchLines& /*lines*/) override {
    found.push_back(match.reference.str());
    return atLines_ ? MatchTaken::kTaken : MatchTaken::kStop;
  }
  bool LinesRead(std::uint32_t linesRead, std::uint32_t) override {
    found.push_back("line " + std::to_string(linesRead));
    return false;
  }
  bool BookFinished() override {
    found.emplace_back("finish");
    return true;
  }
  std::vector<std::string> found;

 private:
  bool atLines_;
};

TEST(SearchBook, ASinkThatSaysStopEndsTheRunThere) {
  TempDir dir;
  WriteBook(dir, "GEN", Verses("GEN", std::vector<std::string>(40, "x")));
  WriteBook(dir, "EXO", Verses("EXO", {"x"}));
  for (const bool atLines : {false, true}) {
    StoppingSink sink(atLines);
    platform::HeadlessBackend screen;
    SearchOutcome outcome = SearchOutcome::kSearched;
    RunFresh(screen, "", [&] {
      outcome = SearchCriterion(LibraryIn(dir), SelectionOf({"GEN", "EXO"}), String255("x"), 1,
                                SearchPlan{.countLines = atLines}, sink)
                    .outcome;
    });
    EXPECT_EQ(outcome, SearchOutcome::kStopped);
    // The book is not read on, not finished, and no book follows.
    EXPECT_EQ(sink.found.size(), atLines ? 32u : 1u);
    EXPECT_EQ(sink.found.front(), "GEN 1:1");
    EXPECT_EQ(sink.found.back(), atLines ? "line 32" : "GEN 1:1");
  }
}

// Memory that a run holds before its first book: the token list's block.
constexpr std::uint32_t kTokenListBytes = (sizeof(TokenList) + 15) / 16 * 16;
constexpr std::uint32_t kWindowBytes = (sizeof(VerseWindow) + 15) / 16 * 16;

std::vector<std::string> SearchWithMemory(const TempDir& dir, const std::string& code,
                                          std::uint32_t bytes, SearchOutcome* outcome = nullptr) {
  platform::HeadlessBackend screen;
  std::vector<std::string> found;
  SearchOutcome answered = SearchOutcome::kSearched;
  RunFresh(screen, "", [&] {
    platform::ConventionalMemory().Reset(bytes);
    FoundList head = memory::kNil;
    FoundListSink records(head);
    answered = SearchCriterion(LibraryIn(dir), SelectionOf({code}), String255("x"), 1, SearchPlan(),
                               records)
                   .outcome;
    found = References(head);
    FreeFoundList(head);
  });
  if (outcome != nullptr) *outcome = answered;
  return found;
}

TEST(SearchRun, SkipsABookWithoutMoreThanFourKilobytesFree) {
  // A missing book file: trying to open it ends the search.
  TempDir dir;
  SearchOutcome outcome = SearchOutcome::kBookNotOpened;
  SearchWithMemory(dir, "EXO", kTokenListBytes + 4096, &outcome);
  EXPECT_EQ(outcome, SearchOutcome::kSearched);
  SearchWithMemory(dir, "EXO", kTokenListBytes + 4112, &outcome);
  EXPECT_EQ(outcome, SearchOutcome::kBookNotOpened);
}

// Without a block for the token list nothing is searched, and the run says why instead of
// answering with an empty list.
TEST(SearchRun, WithoutMemoryForTheTokenListSaysSo) {
  TempDir dir;
  WriteBook(dir, "GEN", Verses("GEN", {"x"}));
  SearchOutcome outcome = SearchOutcome::kSearched;
  EXPECT_EQ(SearchWithMemory(dir, "GEN", kTokenListBytes - 16, &outcome),
            std::vector<std::string>{});
  EXPECT_EQ(outcome, SearchOutcome::kNoMemory);
}

TEST(SearchRun, StopsRecordingWithoutMoreThanTwoKilobytesFree) {
  TempDir dir;
  WriteBook(dir, "GEN", Verses("GEN", {"x", "x", "x", "x", "x"}));
  // Two nodes fit before the free memory is down to 2,048 bytes; then nothing more is recorded,
  // and the book is still read to its end.
  EXPECT_EQ(SearchWithMemory(dir, "GEN", kTokenListBytes + kWindowBytes + 2048 + 32),
            (std::vector<std::string>{"GEN 1:1", "GEN 1:2"}));
}

// What a sink is told of each match, and the lines of its window when it asks.
class MatchLog final : public SearchSink {
 public:
  MatchTaken WindowMatched(const Match& match, const MatchLines& lines) override {
    std::string entry = std::to_string(match.book) + " " + match.reference.str() + " to " +
                        match.completing.str() + ", line " + std::to_string(match.firstLine) +
                        ", " + std::to_string(match.lineCount) + " lines, " +
                        std::to_string(match.verses) + " verses";
    const VerseWindow& window = lines.Window();
    EXPECT_EQ(window.LineCount, match.lineCount);
    entry += ": " + window.Lines[0].str().substr(0, 12) + " ... " +
             window.Lines[window.LineCount - 1].str();
    log.push_back(entry);
    return MatchTaken::kTaken;
  }
  std::vector<std::string> log;
};

std::vector<std::string> MatchesOf(const TempDir& dir, const std::string& criterion, std::uint8_t n,
                                   const SearchPlan& plan) {
  MatchLog log;
  platform::HeadlessBackend screen;
  RunFresh(screen, "", [&] {
    EXPECT_EQ(
        SearchCriterion(LibraryIn(dir), SelectionOf({"EXO"}), String255(criterion), n, plan, log)
            .outcome,
        SearchOutcome::kSearched);
  });
  return log.log;
}

// A match is the window's facts: its book, the verse it records and the one whose line made the
// criterion true, its first line (when lines are counted), its lines and verses; and the lines
// themselves on asking.
TEST(SearchBook, AMatchSaysWhereItsWindowStands) {
  TempDir dir;
  WriteBook(dir, "EXO",
            "Heading\r\n" + Verses("EXO", {"love", "and then", "the brother", "alone", "love"}) +
                "brother on\r\n");
  const std::vector<std::string> expected = {
      "2 EXO 1:1 to EXO 1:3, line 2, 3 lines, 3 verses: \x1f"
      "EXO 1:1  lo ... \x1f"
      "EXO 1:3  the brother",
      "2 EXO 1:4 to EXO 1:5, line 5, 3 lines, 2 verses: \x1f"
      "EXO 1:4  al ... brother on"};
  EXPECT_EQ(MatchesOf(dir, "love & brother", 3, {.countLines = true}), expected);
  // Without counted lines the rest is the same.
  std::vector<std::string> uncounted = expected;
  for (std::string& entry : uncounted) entry.replace(entry.find("line ") + 5, 1, "0");
  EXPECT_EQ(MatchesOf(dir, "love & brother", 3, SearchPlan()), uncounted);
}

// A verse of 45 lines with the criterion's words at both ends, read in small pieces: the window
// keeps its last 40 lines, so its first and last lines are together only up to line 40, and a
// window of the verse's tail holds no verse start and records nothing.
TEST(SearchBook, AVerseLongerThanTheWindowIsSeenFortyLinesAtATime) {
  TempDir dir;
  std::string bytes = kMark + "EXO 1:1  alpha begins\r\n";
  for (int line = 2; line <= 44; ++line) {
    bytes += "line " + std::to_string(line) + (line == 40 ? " omega" : "") + "\r\n";
  }
  bytes += "line 45 zeta\r\n" + kMark + "EXO 1:2  two\r\n";
  WriteBook(dir, "EXO", bytes);
  const struct {
    const char* criterion;
    std::uint8_t n;
    std::vector<std::string> matches;
  } cases[] = {
      {"alpha & omega",
       1,
       {"2 EXO 1:1 to EXO 1:1, line 1, 40 lines, 1 verses: " + kMark +
        "EXO 1:1  al ... line 40 omega"}},
      {"alpha & zeta", 1, {}},
      {"zeta", 1, {"2  to , line 6, 40 lines, 0 verses: line 6 ... line 45 zeta"}},
      {"alpha & two", 2, {}},
      {"zeta & two",
       2,
       {"2 EXO 1:2 to EXO 1:2, line 7, 40 lines, 1 verses: line 7 ... " + kMark + "EXO 1:2  two"}},
  };
  for (const std::size_t piece : {256u, 301u, 4096u}) {
    const SearchPlan plan{.countLines = true, .pieceBytes = piece};
    for (const auto& c : cases) {
      EXPECT_EQ(MatchesOf(dir, c.criterion, c.n, plan), c.matches)
          << c.criterion << ", pieces of " << piece;
    }
  }
  // The found list records no reference for the window without a verse start.
  EXPECT_EQ(Search(LibraryIn(dir), SelectionOf({"EXO"}), "zeta", 1), std::vector<std::string>{});
}

}  // namespace
}  // namespace search
