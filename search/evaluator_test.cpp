/*
 * Checks the evaluator's three answers, its effect on the caller's list and on memory, and the
 * token removal it is built on. Criteria go through the real tokenizer, and the words named as
 * found are then flagged by hand, so no book is read. The evaluator takes its working copy from
 * the conventional memory arena, which the fixture resets before each of its tests.
 */
#include "search/evaluator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "memory/blocks.h"
#include "platform/arena.h"

namespace search {
namespace {

class Evaluator : public ::testing::Test {
 protected:
  void SetUp() override { platform::ConventionalMemory().Reset(platform::kConventionalBytes); }

  // Tokenizes the criterion and sets Matched on the words named in `found`.
  static TokenList Listed(const std::string& criterion, const std::set<std::string>& found) {
    TokenList list;
    TokenizeCriterion(String255(criterion), list);
    for (int i = 1; list[i].Kind != kTerminator; ++i) {
      // Names are compared with the token's text exactly; a name that is not in the criterion
      // flags nothing.
      if (list[i].Kind == kWord) list[i].Matched = found.count(list[i].Text.str()) ? 1 : 0;
    }
    return list;
  }
};

TEST_F(Evaluator, ReducesFromTheLeftWithoutPrecedence) {
  // The row love | brother & sister with only love found tells the order apart: from the left it
  // is (T | F) & F, which fails, while an & that bound tighter would give T | (F & F), which
  // holds.
  const struct {
    const char* criterion;
    std::set<std::string> found;
    char expected;
  } cases[] = {
      {"love", {"love"}, 'T'},
      {"love", {}, 'F'},
      {"love & brother & sister", {"love", "brother"}, 'F'},
      {"love & brother & sister", {"love", "brother", "sister"}, 'T'},
      {"love & (brother | sister)", {"love", "sister"}, 'T'},
      {"love & (brother | sister)", {"brother", "sister"}, 'F'},
      {"(love & brother) | sist", {"sist"}, 'T'},
      {"love | brother & sister", {"love"}, 'F'},
      {"love & brother | sister", {"sister"}, 'T'},
      {"((love))", {"love"}, 'T'},
      {"((love))", {}, 'F'},
      {"(love) & (brother)", {"love", "brother"}, 'T'},
      {"(love) & (brother)", {"love"}, 'F'},
      {"((a | b) & (c | (d & e)))", {"b", "d", "e"}, 'T'},
      {"((a | b) & (c | (d & e)))", {"b", "d"}, 'F'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EvaluateCriterion(Listed(c.criterion, c.found)), c.expected) << c.criterion;
  }
}

TEST_F(Evaluator, AnswersEForEveryInvalidFormWhateverTheFlags) {
  const std::set<std::string> all = {"love", "brother"};
  // The forms fail at different points: a lone & is refused by the final check for a word, while
  // (love) (brother) loses both pairs of brackets and is refused as two words with no operator
  // between them.
  for (const char* criterion :
       {"love brother", "love &", "& love", "love & & brother", "(love", "love)", "()", "( )",
        "(love & brother", "love (brother)", "(love) (brother)", "(", "&", ")", "|",
        "a&a&a&a&a&a&a&a&a&a&a&a&a&a&a&a&a&a&a&a&a&a&a&a&a&a&a&a&a&a&a&a&a&a&a&a&a"}) {
    EXPECT_EQ(EvaluateCriterion(Listed(criterion, {})), 'E') << criterion;
    EXPECT_EQ(EvaluateCriterion(Listed(criterion, all)), 'E') << criterion;
  }
}

TEST_F(Evaluator, LeavesTheCallersListAndTheMemoryAsTheyWere) {
  const TokenList list = Listed("love & (brother | sister)", {"love", "sister"});
  TokenList before;
  // Copied as raw bytes, any padding included, so that the memcmp below compares like with like.
  std::memcpy(static_cast<void*>(&before), &list, sizeof list);
  // Measured just before the call, so a working block that was not given back would show as a
  // smaller figure afterwards.
  const std::int32_t free = memory::LargestFreeBlock();
  EXPECT_EQ(EvaluateCriterion(list), 'T');
  EXPECT_EQ(std::memcmp(&before, &list, sizeof list), 0);
  EXPECT_EQ(memory::LargestFreeBlock(), free);
}

TEST_F(Evaluator, WithoutItsWorkingBlockAWindowDoesNotMatch) {
  // Replaces the arena from SetUp with a tiny one. The word is flagged as found, so F instead of T
  // shows that the working copy could not be had.
  platform::ConventionalMemory().Reset(512);
  EXPECT_EQ(EvaluateCriterion(Listed("love", {"love"})), 'F');
}

TEST(DeleteToken, MovesTheRestDownAndIgnoresEntriesPastTheEnd) {
  TokenList list;
  TokenizeCriterion(String255("a & b"), list);
  // The list is a, &, b and the terminator in entry 4. Entry 4 is past the three tokens, so the
  // call must leave the terminator alone; deleting entry 2 then brings it down to entry 3.
  DeleteToken(list, 4);
  EXPECT_EQ(list[4].Kind, kTerminator);
  DeleteToken(list, 2);
  EXPECT_EQ(list[1].Text.str(), "a");
  EXPECT_EQ(list[2].Text.str(), "b");
  EXPECT_EQ(list[3].Kind, kTerminator);
}

}  // namespace
}  // namespace search
