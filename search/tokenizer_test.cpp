/*
 * Checks the tokenizer by turning each token list back into text and comparing it with a
 * written-out form. Tokenize runs a criterion through the code under test and Render prints the
 * list, so one string shows kinds, texts, order and end together. MinPositive is checked directly
 * on pairs of numbers.
 */
#include "search/tokenizer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace search {
namespace {

// The list as text: words in brackets, symbols as typed, "." for the terminator.
std::string Render(const TokenList& list) {
  std::string out;
  // Goes as far as entry 31, where the terminator of a full list stands.
  for (int i = 1; i <= kMaxTokens + 1; ++i) {
    const Token& token = list[i];
    if (token.Kind == kTerminator) return out + ".";
    if (token.Kind == kWord) {
      out.append(1, '[').append(token.Text.view()).append(1, ']');
      EXPECT_EQ(token.Matched, 0);
    } else {
      // Code indexes the string: kAnd is 1 and gives "&", kClose is 4 and gives ")".
      out += " &|()"[token.Code];
    }
  }
  return out + "!no terminator";
}

std::string Tokenize(const std::string& criterion) {
  TokenList list;
  // Filled with nonzero bytes, so that a terminator or a Matched of 0 is seen only if the
  // tokenizer wrote it.
  std::memset(static_cast<void*>(&list), 0xAA, sizeof list);
  TokenizeCriterion(String255(criterion), list);
  return Render(list);
}

TEST(Tokenizer, SplitsAtTheFiveDelimiters) {
  const struct {
    const char* criterion;
    const char* tokens;
  } cases[] = {
      {"love", "[love]."},
      {"love & brother & sister", "[love]&[brother]&[sister]."},
      {"(love & brother) | sist", "([love]&[brother])|[sist]."},
      {"(love&brother)|sist", "([love]&[brother])|[sist]."},
      {"love&(brother|sister)", "[love]&([brother]|[sister])."},
      {"lovingkindnesses", "[lovingkindnesse]."},
      {"lovingkindnesses&x", "[lovingkindnesse]&[x]."},
      {"love brother", "[love][brother]."},
      {"& |", "&|."},
      {")(", ")(."},
      {"(", "(."},
      {"love, Gen1:1 \x82t\xe9", "[love,][Gen1:1][\x82t\xe9]."},
      {"Love  &   LORD", "[Love]&[LORD]."},
  };
  for (const auto& c : cases) EXPECT_EQ(Tokenize(c.criterion), c.tokens) << c.criterion;
}

TEST(Tokenizer, KeepsAtMostThirtyTokens) {
  // 15 words and 15 ampersands: exactly 30 tokens, the terminator in entry 31.
  std::string thirty;
  std::string expected;
  for (int i = 0; i < 15; ++i) {
    thirty += "a&";
    expected += "[a]&";
  }
  EXPECT_EQ(Tokenize(thirty), expected + ".");

  // 37 one-letter words joined by ampersands: the first 30 tokens, the last one "&".
  std::string long_criterion = "a";
  for (int i = 0; i < 36; ++i) long_criterion += "&a";
  ASSERT_EQ(long_criterion.size(), 73u);
  // What follows the 30th token is dropped without a sign: 43 of the 73 tokens are lost, and the
  // list equals that of the shorter criterion.
  EXPECT_EQ(Tokenize(long_criterion), expected + ".");
}

TEST(Tokenizer, MinPositiveTakesTheNearerOccurrence) {
  const struct {
    std::int32_t a, b, expected;
  } cases[] = {{3, 5, 3}, {5, 3, 3}, {0, 4, 4}, {4, 0, 4}, {0, 0, 0}, {-1, 2, 2}};
  for (const auto& c : cases) {
    EXPECT_EQ(MinPositive(c.a, c.b), c.expected) << c.a << ", " << c.b;
  }
}

}  // namespace
}  // namespace search
