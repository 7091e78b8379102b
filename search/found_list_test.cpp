/*
 * Checks the found list against real blocks: each test starts from a freshly reset arena and
 * builds its list in head_, which TearDown frees. Matches are made from verse-start lines by
 * MatchOf, and References reads the chain back as strings, so order and content are compared in
 * one step.
 */
#include "search/found_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/arena.h"
#include "test_support/books.h"

namespace search {
namespace {

const std::string kMark(1, text::VerseMark);

class FoundListTest : public ::testing::Test {
 protected:
  // A full reset before each test keeps block counts independent of other tests, including the one
  // that leaves the arena with no memory.
  void SetUp() override { platform::ConventionalMemory().Reset(platform::kConventionalBytes); }
  void TearDown() override { FreeFoundList(head_); }

  // A match of one verse whose verse-start line is the one given.
  static Match MatchOf(const std::string& line) {
    Match match;
    match.book = 1;
    // The reference field holds at most 11 characters, so a longer reference is cut here, before
    // the list sees it.
    match.reference.Assign(text::VerseReference(line));
    match.completing = match.reference;
    match.lineCount = 1;
    match.verses = 1;
    return match;
  }
  std::vector<std::string> References() const {
    std::vector<std::string> out;
    for (FoundList node = head_; node != memory::kNil; node = NodeAt(node)->Next) {
      out.push_back(NodeAt(node)->Reference.str());
    }
    return out;
  }

  FoundList head_ = memory::kNil;
};

// The third case shows the cut: "PSA 119:1766" has 12 characters and loses its last. Without two
// spaces in a row, or with them right after the mark, the reference is empty, yet a node is still
// recorded.
TEST_F(FoundListTest, TakesTheReferenceUpToTheFirstTwoSpaces) {
  const struct {
    std::string line;
    const char* reference;
  } cases[] = {
      {kMark + "GEN 1:1  In the beginning", "GEN 1:1"},
      {kMark + "PSA 119:176  I have", "PSA 119:176"},
      {kMark + "PSA 119:1766  I have", "PSA 119:176"},
      {kMark + "GEN 1:1 no pair", ""},
      {kMark + "  right after the mark", ""},
      {kMark + "A B  C  D", "A B"},
  };
  for (const auto& c : cases) {
    FreeFoundList(head_);
    AppendFound(MatchOf(c.line), head_);
    EXPECT_EQ(References(), std::vector<std::string>{c.reference}) << c.line;
  }
}

TEST_F(FoundListTest, AWindowWithoutAVerseStartRecordsNothing) {
  Match tail = MatchOf("tail");
  tail.verses = 0;
  AppendFound(tail, head_);
  EXPECT_EQ(head_, memory::kNil);
}

TEST_F(FoundListTest, AppendsAtTheEndWithOrWithoutTheTail) {
  AppendFound(MatchOf(kMark + "A 1  x"), head_);
  const FoundList first = head_;
  AppendFound(MatchOf(kMark + "B 2  x"), head_);
  EXPECT_EQ(head_, first);
  // The tail starts nil although two nodes exist, so the append of C 3 has to walk to the end; D 4
  // then links straight after it.
  FoundList tail = memory::kNil;
  AppendFound(MatchOf(kMark + "C 3  x"), head_, &tail);
  AppendFound(MatchOf(kMark + "D 4  x"), head_, &tail);
  EXPECT_EQ(References(), (std::vector<std::string>{"A 1", "B 2", "C 3", "D 4"}));
  EXPECT_EQ(NodeAt(tail)->Reference.str(), "D 4");
  EXPECT_EQ(NodeAt(tail)->Next, memory::kNil);
}

TEST_F(FoundListTest, EachNodeTakesOneParagraph) {
  const std::int32_t before = memory::LargestFreeBlock();
  AppendFound(MatchOf(kMark + "A 1  x"), head_);
  // One node is 16 bytes and the block adds no overhead to the largest free block.
  EXPECT_EQ(memory::LargestFreeBlock(), before - 16);
}

TEST_F(FoundListTest, ANodeThatCannotBeHadIsNotRecorded) {
  platform::ConventionalMemory().Reset(0);
  AppendFound(MatchOf(kMark + "A 1  x"), head_);
  EXPECT_EQ(head_, memory::kNil);
}

TEST_F(FoundListTest, CountsSkipsAndFrees) {
  EXPECT_EQ(CountFound(memory::kNil), 0);
  for (const char* line : {"A 1  x", "B 2  x", "C 3  x"}) {
    AppendFound(MatchOf(kMark + line), head_);
  }
  EXPECT_EQ(CountFound(head_), 3);
  // Counting is from one, so 1 and anything below it stay on the first node, 3 reaches the last of
  // the three, and 4 or more run off to nil.
  const struct {
    std::int32_t n;
    const char* lands;  // "" for nil
  } cases[] = {{-5, "A 1"}, {0, "A 1"}, {1, "A 1"}, {2, "B 2"}, {3, "C 3"}, {4, ""}, {99, ""}};
  for (const auto& c : cases) {
    FoundList cursor = head_;
    SkipFound(cursor, c.n);
    EXPECT_EQ(cursor == memory::kNil ? "" : NodeAt(cursor)->Reference.str(), c.lands) << c.n;
  }
  const std::int32_t before = memory::LargestFreeBlock();
  FreeFoundList(head_);
  EXPECT_EQ(head_, memory::kNil);
  // Three nodes of 16 bytes come back as 48 in one piece.
  EXPECT_EQ(memory::LargestFreeBlock(), before + 48);
  // Freeing an empty list must be harmless, as TearDown does it again after this.
  FreeFoundList(head_);
  EXPECT_EQ(head_, memory::kNil);
}

TEST_F(FoundListTest, TakesTheVersesOfASpan) {
  const test_support::TempDir dir;
  test_support::WriteBook(dir, "TST",
                          "Heading\r\n" + kMark + "TST 1:1  One.\r\n" + kMark +
                              "TST 1:2  Two.\r\n" + kMark + "TST 2:3  Three.\r\n");
  const std::string file = (dir.path() / "TST.TXT").string();
  FoundList tail = memory::kNil;
  // The span runs from 2:3 to 2:3 in book 1. The later verse is taken first to show that the list
  // follows the order of the calls, not that of the book.
  EXPECT_TRUE(AppendVerses(file, text::VerseSpan{1, 2, 3, 2, 3}, head_, tail));
  EXPECT_TRUE(AppendVerses(file, text::VerseSpan{1, 1, 1, 1, 2}, head_, tail));
  EXPECT_EQ(References(), (std::vector<std::string>{"TST 2:3", "TST 1:1", "TST 1:2"}));
  EXPECT_EQ(NodeAt(tail)->Next, memory::kNil);
  // The tail must be the third node itself, reached by two links from the head.
  EXPECT_EQ(tail, NodeAt(NodeAt(head_)->Next)->Next);
}

}  // namespace
}  // namespace search
