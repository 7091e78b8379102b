#include "search_screens/run_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/arena.h"
#include "search/book_reader.h"
#include "search/found_list_sink.h"
#include "search/search_run.h"
#include "search_screens/progress_window.h"
#include "test_support/books.h"
#include "test_support/fresh_kit.h"
#include "test_support/recording_backend.h"

namespace search_screens {
namespace {

using search::FoundList;
using test_support::LibraryIn;
using test_support::Page;
using test_support::RecordingBackend;
using test_support::References;
using test_support::RunOnKit;
using test_support::SelectionOf;
using test_support::TempDir;
using test_support::Verses;
using test_support::WriteBook;

const std::string kMark(1, text::VerseMark);

TEST(SearchRun, AsksTheCountThenTheCriterionAndSearches) {
  TempDir dir;
  WriteBook(dir, "GEN", Verses("GEN", {"love", "brother", "love brother"}));
  const text::Library library = LibraryIn(dir);
  const text::BookSelection selection = SelectionOf({"GEN"});
  platform::HeadlessBackend screen;
  std::vector<std::string> found;
  RunResult result;
  String255 remembered;
  RunOnKit(screen, "2<Enter>love & brother<Enter>", [&] {
    FoundList head = memory::kNil;
    result = RunSearch(library, selection, head, remembered);
    found = References(head);
    search::FreeFoundList(head);
  });
  EXPECT_FALSE(screen.ranOutOfKeys());
  EXPECT_EQ(found, (std::vector<std::string>{"GEN 1:1", "GEN 1:3"}));
  EXPECT_EQ(result.verseCount, 2);
  EXPECT_FALSE(result.refused);
  EXPECT_EQ(result.search.outcome, search::SearchOutcome::kSearched);
  EXPECT_EQ(remembered, "love & brother");
}

TEST(SearchRun, EndsQuietlyAtEachAbandonedQuestion) {
  TempDir dir;  // no book files: nothing may be opened
  const text::Library library = LibraryIn(dir);
  const text::BookSelection selection = SelectionOf({"GEN"});
  const struct {
    const char* keys;
    int verseCount;
    int waits;  // keys read
  } cases[] = {
      {"<Esc>", 0, 1},
      {"0<Enter>", 0, 2},
      {"3<Enter><Esc>", 3, 3},
      {"3<Enter><Enter>", 3, 3},
  };
  for (const auto& c : cases) {
    RecordingBackend screen;
    const std::vector<Page>& waits = screen.waits;
    RunResult result;
    result.verseCount = 99;
    String255 remembered;
    const int code = RunOnKit(screen, c.keys, [&] {
      FoundList head = memory::kNil;
      result = RunSearch(library, selection, head, remembered);
      EXPECT_EQ(head, memory::kNil) << c.keys;
    });
    EXPECT_EQ(code, 0) << c.keys;
    EXPECT_EQ(result.verseCount, c.verseCount) << c.keys;
    EXPECT_EQ(result.search.outcome, search::SearchOutcome::kSearched) << c.keys;
    EXPECT_EQ(static_cast<int>(waits.size()), c.waits) << c.keys;
    EXPECT_EQ(screen.Row(8), std::string(80, ' ')) << c.keys;
  }
}

TEST(SearchRun, AnInvalidCriterionGetsItsDialogOnceAndNothingIsSearched) {
  TempDir dir;  // a missing book: searching it would end the search
  const text::Library library = LibraryIn(dir);
  const text::BookSelection selection = SelectionOf({"GEN"});
  RecordingBackend screen;
  const std::vector<Page>& waits = screen.waits;
  RunResult result;
  String255 remembered;
  const int code = RunOnKit(screen, "1<Enter>love &<Enter><Enter><Esc>", [&] {
    FoundList head = memory::kNil;
    result = RunSearch(library, selection, head, remembered);
    EXPECT_EQ(head, memory::kNil);
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(result.verseCount, 1);
  EXPECT_EQ(result.search.outcome, search::SearchOutcome::kInvalidCriterion);
  EXPECT_FALSE(screen.ranOutOfKeys());
  // A wait for each key: the last two are in the dialog, the one before is not.
  ASSERT_EQ(waits.size(), 11u);
  const std::string sorry = "Sorry, that search criterion was invalid.";
  EXPECT_NE(waits[8].Text(25, 10, 41), sorry);
  EXPECT_EQ(waits[9].Text(25, 10, 41), sorry);
  EXPECT_EQ(waits[10].Text(25, 10, 41), sorry);
}

TEST(SearchRun, AMissingBookIsReportedWithItsProgressWindowOpen) {
  TempDir dir;
  WriteBook(dir, "GEN", Verses("GEN", {"x"}));
  const text::Library library = LibraryIn(dir);
  const text::BookSelection selection = SelectionOf({"GEN", "EXO"});
  platform::HeadlessBackend screen;
  RunResult result;
  std::vector<std::string> found;
  String255 remembered;
  const int code = RunOnKit(screen, "1<Enter>x<Enter>", [&] {
    FoundList head = memory::kNil;
    result = RunSearch(library, selection, head, remembered);
    found = References(head);
    search::FreeFoundList(head);
  });
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(screen.printedLines().empty());
  EXPECT_EQ(result.search.outcome, search::SearchOutcome::kBookNotOpened);
  EXPECT_EQ(library.FileOf(result.search.unopenedBook), (dir.path() / "EXO.TXT").string());
  EXPECT_EQ(found, std::vector<std::string>{"GEN 1:1"});
  // The progress window of the missing book stays open for the caller that ends the program.
  EXPECT_TRUE(screen.Shows(21, 7, "            Searching Exodus"));
  EXPECT_EQ(Page::Of(screen).Picture(20, 6, 62, 14), R"(

             Searching Exodus

  Please wait ...




 ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀)");
}

TEST(SearchRun, IsRefusedBelowEightKilobytes) {
  for (const std::uint32_t bytes : {8176u, 8192u}) {
    TempDir dir;
    const text::Library library = LibraryIn(dir);
    const text::BookSelection selection = SelectionOf({"GEN"});
    RecordingBackend screen;
    const std::vector<Page>& waits = screen.waits;
    RunResult result;
    String255 remembered;
    RunOnKit(screen, "<Esc>", [&] {
      platform::ConventionalMemory().Reset(bytes);
      FoundList head = memory::kNil;
      result = RunSearch(library, selection, head, remembered);
    });
    EXPECT_EQ(waits.size(), bytes < 8192 ? 0u : 1u) << bytes;
    // A refused run gives no verse count: the caller keeps the one it had.
    EXPECT_EQ(result.refused, bytes < 8192) << bytes;
    EXPECT_EQ(result.verseCount, 0) << bytes;
  }
}

// A headless screen whose clock moves on 100 ms at every look, so that every progress line
// reaches the display; it keeps each new text of the progress row.
class ProgressScreen : public platform::HeadlessBackend {
 public:
  std::uint64_t NowMilliseconds() override { return now_ += 100; }
  void Present(const std::uint16_t* page, int cursorColumn, int cursorRow,
               std::uint16_t cursorShape, bool force) override {
    HeadlessBackend::Present(page, cursorColumn, cursorRow, cursorShape, force);
    const std::string progress = Row(11).substr(21, 34);
    if (progress.rfind("Searching Line", 0) == 0 && (lines.empty() || lines.back() != progress)) {
      lines.push_back(progress);
      titles.push_back(Row(7).substr(20, 39));
      waits.push_back(Row(9).substr(21, 15));
      attr = AttrAt(22, 11);
    }
  }
  std::vector<std::string> lines;
  std::vector<std::string> titles;
  std::vector<std::string> waits;
  std::uint8_t attr = 0;

 private:
  std::uint64_t now_ = 0;
};

TEST(ProgressWindow, ShowsTheProgressEveryThirtyTwoLines) {
  TempDir dir;
  std::vector<std::string> texts(100, "text");
  texts[39] = "zebra";  // line 40
  texts[63] = "zebra";  // line 64: not yet counted in the line written for it
  WriteBook(dir, "GEN", Verses("GEN", texts));
  // Forty lines passed over before the first verse: line 32 is not shown.
  std::string headed(40 * 2, ' ');
  for (std::size_t i = 0; i < 40; ++i) headed[i * 2 + 1] = '\n';
  WriteBook(dir, "EXO", headed + Verses("EXO", std::vector<std::string>(30, "text")));
  const text::Library library = LibraryIn(dir);
  const text::BookSelection selection = SelectionOf({"GEN", "EXO"});
  ProgressScreen screen;
  RunOnKit(screen, "", [&] {
    FoundList head = memory::kNil;
    search::FoundListSink records(head);
    ProgressWindow progress(records);
    search::SearchCriterion(library, selection, String255("zebra"), 1, ProgressWindow::kPlan,
                            progress);
    search::FreeFoundList(head);
  });
  const std::vector<std::string> expected = {
      "Searching Line 32, 0 Verses Match ", "Searching Line 64, 1 Verse Matches",
      "Searching Line 96, 2 Verses Match ", "Searching Line 64, 0 Verses Match "};
  EXPECT_EQ(screen.lines, expected);
  const std::string genesis = "Searching Genesis";
  EXPECT_EQ(screen.titles.front(), std::string(11, ' ') + genesis + std::string(11, ' '));
  EXPECT_EQ(screen.titles.back(), std::string(12, ' ') + "Searching Exodus" + std::string(11, ' '));
  EXPECT_EQ(screen.waits.front(), "Please wait ...");
  EXPECT_EQ(screen.attr, 0x2E);
  // Closed again: the progress window is gone.
  EXPECT_EQ(screen.Row(11), std::string(80, ' '));
}

// The clock is looked at at every progress report, and a line is shown only when the display
// is due.
TEST(ProgressWindow, ShowsTheLinesTheClockLetsThrough) {
  class FramesScreen final : public platform::HeadlessBackend {
   public:
    std::uint64_t NowMilliseconds() override { return now_ += 30; }
    void Present(const std::uint16_t* page, int cursorColumn, int cursorRow,
                 std::uint16_t cursorShape, bool force) override {
      HeadlessBackend::Present(page, cursorColumn, cursorRow, cursorShape, force);
      frames.push_back(Row(7).substr(20, 39) + "|" + Row(11).substr(21, 34));
    }
    std::vector<std::string> frames;

   private:
    std::uint64_t now_ = 0;
  };
  TempDir dir;
  const char* const codes[] = {"GEN", "EXO", "LEV", "NUM"};
  for (std::size_t b = 0; b < 4; ++b) {
    std::vector<std::string> texts(300 + 70 * b, "text");
    for (std::size_t i = 5; i < texts.size(); i += 11 + b) texts[i] = "zebra";
    WriteBook(dir, codes[b], Verses(codes[b], texts));
  }
  const text::Library library = LibraryIn(dir);
  {
    FramesScreen screen;
    RunOnKit(screen, "", [&] {
      FoundList head = memory::kNil;
      search::FoundListSink records(head);
      ProgressWindow progress(records);
      search::SearchCriterion(library, SelectionOf({"GEN", "EXO", "LEV", "NUM"}),
                              String255("zebra"), 1, ProgressWindow::kPlan, progress);
      search::FreeFoundList(head);
    });
    // Not every progress line is shown: the clock moves 30 ms a look, the display 50 ms.
    EXPECT_EQ(screen.frames[1], std::string(11, ' ') + "Searching Genesis" + std::string(11, ' ') +
                                    "|Searching Line 64, 6 Verses Match ");
  }
}

// A run the matches' sink stops leaves the window open for its caller: the next refresh shows
// the figures last reported, even when the clock stood still and none was shown yet.
TEST(ProgressWindow, ShowsTheLatestFiguresWhenTheRunStopsWithItOpen) {
  class StoppingSink final : public search::SearchSink {
   public:
    StoppingSink(int stopAtMatch, int stopAtLines)
        : stopAtMatch_(stopAtMatch), stopAtLines_(stopAtLines) {}
    search::MatchTaken WindowMatched(const search::Match& /*match*/,
                                     const search::MatchLines& /*lines*/) override {
      return ++matches_ == stopAtMatch_ ? search::MatchTaken::kStop : search::MatchTaken::kTaken;
    }
    bool LinesRead(std::uint32_t /*linesRead*/, std::uint32_t /*matchCount*/) override {
      return ++reports_ != stopAtLines_;
    }

   private:
    int stopAtMatch_;
    int stopAtLines_;
    int matches_ = 0;
    int reports_ = 0;
  };
  TempDir dir;
  std::vector<std::string> texts(100, "text");
  texts[39] = "zebra";  // line 40
  texts[63] = "zebra";  // line 64
  WriteBook(dir, "GEN", Verses("GEN", texts));
  const text::Library library = LibraryIn(dir);
  const struct {
    int stopAtMatch;
    int stopAtLines;
    const char* shown;
  } cases[] = {
      {0, 2, "Searching Line 64, 1 Verse Matches"},  // the second progress report stops it
      {1, 0, "Searching Line 32, 0 Verses Match "},  // the first match stops it
      {2, 0, "Searching Line 64, 1 Verse Matches"},
  };
  for (const auto& c : cases) {
    platform::HeadlessBackend screen;  // its clock stands still: no line is due
    search::SearchResult result;
    RunOnKit(screen, "", [&] {
      StoppingSink matches(c.stopAtMatch, c.stopAtLines);
      ProgressWindow progress(matches);
      result = search::SearchCriterion(library, SelectionOf({"GEN"}), String255("zebra"), 1,
                                       ProgressWindow::kPlan, progress);
      platform::Refresh();
    });
    EXPECT_EQ(result.outcome, search::SearchOutcome::kStopped) << c.shown;
    EXPECT_EQ(screen.Row(11).substr(21, 34), c.shown);
  }
}

// A book read without a progress line (fewer than 32 lines, or a clock that stands still)
// still shows its progress window: it is drawn when it opens.
TEST(ProgressWindow, IsShownWhenItOpens) {
  class TitleScreen : public platform::HeadlessBackend {
   public:
    void Present(const std::uint16_t* page, int cursorColumn, int cursorRow,
                 std::uint16_t cursorShape, bool force) override {
      HeadlessBackend::Present(page, cursorColumn, cursorRow, cursorShape, force);
      if (Row(9).substr(21, 15) == "Please wait ...") titles.push_back(Row(7).substr(20, 39));
    }
    std::vector<std::string> titles;
  };
  TempDir dir;
  WriteBook(dir, "GEN", Verses("GEN", {"zebra"}));
  WriteBook(dir, "EXO", Verses("EXO", {"text"}));
  const text::Library library = LibraryIn(dir);
  TitleScreen screen;
  RunOnKit(screen, "", [&] {
    FoundList head = memory::kNil;
    search::FoundListSink records(head);
    ProgressWindow progress(records);
    search::SearchCriterion(library, SelectionOf({"GEN", "EXO"}), String255("zebra"), 1,
                            ProgressWindow::kPlan, progress);
    search::FreeFoundList(head);
  });
  const std::vector<std::string> expected = {
      std::string(11, ' ') + "Searching Genesis" + std::string(11, ' '),
      std::string(12, ' ') + "Searching Exodus" + std::string(11, ' ')};
  EXPECT_EQ(screen.titles, expected);
}

}  // namespace
}  // namespace search_screens
