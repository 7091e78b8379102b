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
    EXPECT_EQ(SearchCriterion(library, selection, String255(criterion), n, records).outcome,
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

// Keeps every report of a search as a line of text, the matches in the found list.
class RecordedProgress : public SearchSink {
 public:
  explicit RecordedProgress(FoundList& head) : records_(head) {}
  bool BookStarted(int book) override {
    const std::string title = text::BookCatalogue()[book].Title.str();
    reports.push_back("start " + title);
    return title != refused;
  }
  MatchTaken WindowMatched(const VerseWindow& window) override {
    return records_.WindowMatched(window);
  }
  bool CountsLines() const override { return true; }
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
                              progress)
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
    result =
        SearchCriterion(library, SelectionOf({"GEN", "EXO", "LEV"}), String255("x"), 1, progress);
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
                             progress);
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
  MatchTaken WindowMatched(const VerseWindow& window) override {
    ShortString<11> reference;
    WindowReference(window, reference);
    found.push_back(reference.str());
    return atLines_ ? MatchTaken::kTaken : MatchTaken::kStop;
  }
  bool CountsLines() const override { return atLines_; }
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
      outcome =
          SearchCriterion(LibraryIn(dir), SelectionOf({"GEN", "EXO"}), String255("x"), 1, sink)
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
    answered =
        SearchCriterion(LibraryIn(dir), SelectionOf({code}), String255("x"), 1, records).outcome;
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

// Every report a run gives, in order, with what the found list answered; of a window only
// what a sink that reads only the reference may look at.
class ReportLog final : public SearchSink {
 public:
  ReportLog(FoundList& head, bool referenceOnly) : records_(head), referenceOnly_(referenceOnly) {}
  bool ReadsReferenceOnly() const override { return referenceOnly_; }
  bool BookStarted(int book) override {
    log.push_back("start " + std::to_string(book));
    return records_.BookStarted(book);
  }
  MatchTaken WindowMatched(const VerseWindow& window) override {
    ShortString<11> reference;
    WindowReference(window, reference);
    const MatchTaken taken = records_.WindowMatched(window);
    log.push_back(reference.str() + " " + std::to_string(static_cast<int>(taken)) + " " +
                  std::to_string(window.LineCount) + " " + std::to_string(window.HeldVerses));
    return taken;
  }
  bool CountsLines() const override { return true; }
  bool LinesRead(std::uint32_t linesRead, std::uint32_t matchCount) override {
    log.push_back("line " + std::to_string(linesRead) + " " + std::to_string(matchCount));
    return true;
  }
  bool BookFinished() override {
    log.emplace_back("finish");
    return true;
  }
  std::vector<std::string> log;

 private:
  FoundListSink records_;
  bool referenceOnly_;
};

// On several threads a run reports exactly what it reports on one, in the same order: with
// memory for everything, with the found list filling in the middle of a book (the rest of the
// run then left out), and with too little memory for any book. A book of many matches fills
// many of a thread's pieces; a missing book ends the run. A sink that reads only the reference
// is given the same, with memory for everything and with the found list filling.
TEST(SearchRun, OnSeveralThreadsReportsWhatOneThreadReports) {
  TempDir dir;
  WriteBook(dir, "GEN", Verses("GEN", std::vector<std::string>(20000, "x y")));
  for (const char* code : {"EXO", "LEV", "NUM", "DEU", "JOS", "RTH"}) {
    std::vector<std::string> texts(3000, "y");
    for (std::size_t i = 0; i < texts.size(); i += 7) texts[i] = "x";
    WriteBook(dir, code, Verses(code, texts));
  }
  const text::BookSelection selection =
      SelectionOf({"GEN", "EXO", "LEV", "NUM", "DEU", "JOS", "JDG", "RTH"});
  const std::pair<std::uint32_t, bool> memories[] = {{platform::kConventionalBytes, false},
                                                     {330000, false},
                                                     {200000, false},
                                                     {kTokenListBytes + 4096, false},
                                                     {platform::kConventionalBytes, true},
                                                     {330000, true}};
  for (const auto& setting : memories) {
    // Plain names: a lambda does not capture the names of a structured binding under clang.
    const std::uint32_t bytes = setting.first;
    const bool referenceOnly = setting.second;
    std::vector<std::string> logs[2];
    SearchResult results[2];
    for (const unsigned threads : {1u, 4u}) {
      BookReaderSettings().threads = threads;
      platform::HeadlessBackend screen;
      RunFresh(screen, "", [&] {
        platform::ConventionalMemory().Reset(bytes);
        FoundList head = memory::kNil;
        ReportLog log(head, referenceOnly);
        results[threads == 1 ? 0 : 1] =
            SearchCriterion(LibraryIn(dir), selection, String255("x"), 1, log);
        logs[threads == 1 ? 0 : 1] = log.log;
        FreeFoundList(head);
      });
    }
    BookReaderSettings() = ReaderSettings();
    // Left out in GEN, in EXO, nowhere; no book read at all.
    EXPECT_EQ(results[0].matchesLeftOut, bytes != platform::kConventionalBytes) << bytes;
    EXPECT_EQ(logs[0].empty(), bytes < 8192) << bytes;
    EXPECT_TRUE(logs[0] == logs[1])
        << bytes << ": " << logs[0].size() << " and " << logs[1].size() << " reports";
    EXPECT_EQ(results[0].outcome, results[1].outcome) << bytes;
    EXPECT_EQ(results[0].unopenedBook, results[1].unopenedBook) << bytes;
    EXPECT_EQ(results[0].matchesLeftOut, results[1].matchesLeftOut) << bytes;
  }
}

}  // namespace
}  // namespace search
