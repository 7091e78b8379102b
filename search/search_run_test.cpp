#include "search/search_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/arena.h"
#include "search/search_test_support.h"

namespace search {
namespace {

using testing::BookDir;
using testing::RunEngine;

const std::string kMark(1, VerseMark);

// One verse per line: "GEN 1:<n>  <text>", CR LF line ends.
std::string Verses(const std::string& code, const std::vector<std::string>& texts) {
  std::string out;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    out += kMark + code + " 1:" + std::to_string(i + 1) + "  " + texts[i] + "\r\n";
  }
  return out;
}

std::vector<std::string> References(FoundList head) {
  std::vector<std::string> out;
  for (; head != memory::kNil; head = NodeAt(head)->Next) {
    out.push_back(NodeAt(head)->Reference.str());
  }
  return out;
}

// Searches the table without dialogs and gives the references found (-1 list on an end).
std::vector<std::string> Search(const BookTable& table, const std::string& criterion,
                                std::uint8_t n) {
  platform::HeadlessBackend screen;
  std::vector<std::string> found;
  const int code = RunEngine(screen, "", [&] {
    FoundList head = memory::kNil;
    EXPECT_EQ(SearchCriterion(table, String255(criterion), n, head, false),
              SearchOutcome::kSearched);
    found = References(head);
    FreeFoundList(head);
  });
  EXPECT_EQ(code, 0) << criterion;
  return found;
}

TEST(SearchBook, FindsWordsAsTheWindowHoldsThem) {
  BookDir dir;
  dir.Write("GEN", kMark + "GEN 1:1  love is here\r\nand a brother too\r\n" + kMark +
                       "GEN 1:2  love alone\r\n" + kMark + "GEN 1:3  BROTHER alone\r\n" + kMark +
                       "GEN 1:4  brother again\r\n" + kMark + "GEN 1:5  the sisters\r\n" + kMark +
                       "GEN 1:6  Gloves\r\n");
  const BookTable table = dir.Table({{"GEN", "Genesis"}});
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
  BookDir dir;
  dir.Write("GEN", Verses("GEN", {"faith", "hope"}));
  dir.Write("EXO", Verses("EXO", {"hope", "faith"}));
  BookTable table =
      dir.Table({{"GEN", "Genesis"}, {"EXO", "Exodus"}, {"LEV", ""}, {"NUM", "Numbers"}});
  // Row 4 names a missing file: it is never reached.
  EXPECT_EQ(Search(table, "faith", 1), (std::vector<std::string>{"GEN 1:1", "EXO 1:2"}));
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

TEST(SearchBook, ShowsTheProgressEveryThirtyTwoLines) {
  BookDir dir;
  std::vector<std::string> texts(100, "text");
  texts[39] = "zebra";  // line 40
  texts[63] = "zebra";  // line 64: not yet counted in the line written for it
  dir.Write("GEN", Verses("GEN", texts));
  // Forty lines passed over before the first verse: line 32 is not shown.
  std::string headed(40 * 2, ' ');
  for (int i = 0; i < 40; ++i) headed[i * 2 + 1] = '\n';
  dir.Write("EXO", headed + Verses("EXO", std::vector<std::string>(30, "text")));
  const BookTable table = dir.Table({{"GEN", "Genesis"}, {"EXO", "Exodus"}});
  ProgressScreen screen;
  RunEngine(screen, "", [&] {
    FoundList head = memory::kNil;
    SearchCriterion(table, String255("zebra"), 1, head, true);
    FreeFoundList(head);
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

// Memory that a run holds before its first book: the token list's block.
constexpr std::uint32_t kTokenListBytes = (sizeof(TokenList) + 15) / 16 * 16;
constexpr std::uint32_t kWindowBytes = (sizeof(VerseWindow) + 15) / 16 * 16;

std::vector<std::string> SearchWithMemory(const BookTable& table, std::uint32_t bytes,
                                          int* code = nullptr) {
  platform::HeadlessBackend screen;
  std::vector<std::string> found;
  const int ended = RunEngine(screen, "", [&] {
    platform::ConventionalMemory().Reset(bytes);
    FoundList head = memory::kNil;
    SearchCriterion(table, String255("x"), 1, head, true);
    found = References(head);
    FreeFoundList(head);
  });
  if (code != nullptr) *code = ended;
  return found;
}

TEST(SearchRun, SkipsABookWithoutMoreThanFourKilobytesFree) {
  // A missing book file: opening it would end the program.
  BookDir dir;
  const BookTable table = dir.Table({{"EXO", "Exodus"}});
  int code = -1;
  SearchWithMemory(table, kTokenListBytes + 4096, &code);
  EXPECT_EQ(code, 0);
  SearchWithMemory(table, kTokenListBytes + 4112, &code);
  EXPECT_EQ(code, 1);
}

TEST(SearchRun, StopsRecordingWithoutMoreThanTwoKilobytesFree) {
  BookDir dir;
  dir.Write("GEN", Verses("GEN", {"x", "x", "x", "x", "x"}));
  const BookTable table = dir.Table({{"GEN", "Genesis"}});
  // Two nodes fit before the free memory is down to 2,048 bytes; then nothing more is recorded,
  // and the book is still read to its end.
  EXPECT_EQ(SearchWithMemory(table, kTokenListBytes + kWindowBytes + 2048 + 32),
            (std::vector<std::string>{"GEN 1:1", "GEN 1:2"}));
}

}  // namespace
}  // namespace search
