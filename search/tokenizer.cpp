/*
 * Cuts a criterion from its front: each pass trims blanks, then takes one symbol or the run of
 * characters up to the nearest blank or symbol. The passes end when the text is used up or the
 * list is full, and a terminator closes it. TokenizePlainCriterion turns blank input away first,
 * since TokenizeCriterion would make one empty word of it.
 */
#include "search/tokenizer.h"

#include "base/text.h"

namespace search {
namespace {

// 1-based position of the first c in s, 0 when it does not occur.
std::int32_t Position(const String255& s, char c) {
  const std::size_t at = s.view().find(c);
  return at == std::string_view::npos ? 0 : static_cast<std::int32_t>(at + 1);
}

Symbol SymbolOf(char c) {
  switch (c) {
    case '&':
      return kAnd;
    case '|':
      return kOr;
    case '(':
      return kOpen;
    case ')':
      return kClose;
    default:
      return kNoSymbol;
  }
}

void RemoveFront(String255& s, std::size_t count) {
  s.Assign(s.view().substr(count));
}

}  // namespace

// With a 0 among them the larger is the one that occurs: (0, 5) gives 5, (3, 5) gives 3, (0, 0)
// gives 0.
std::int32_t MinPositive(std::int32_t a, std::int32_t b) {
  return (a > 0 && b > 0) ? base::MinLong(a, b) : base::MaxLong(a, b);
}

void TokenizeCriterion(String255 criterion, TokenList& list) {
  String255 s = criterion;
  int i = 1;
  do {
    // A blank left in front would put the nearest break at 1, giving an empty word and removing
    // nothing.
    base::TrimSpaces(s, s);
    Token& token = list[i];
    const Symbol code = s.empty() ? kNoSymbol : SymbolOf(s.text[0]);
    if (code != kNoSymbol) {
      token.Kind = kSymbol;
      token.Code = code;
      RemoveFront(s, 1);
    } else {
      std::int32_t nearest = MinPositive(Position(s, ' '), Position(s, '&'));
      nearest = MinPositive(nearest, Position(s, '|'));
      nearest = MinPositive(nearest, Position(s, '('));
      nearest = MinPositive(nearest, Position(s, ')'));
      // For "ab&c" the nearest break is 3, so the word is "ab" and "&c" stays for the next pass.
      const std::size_t length = nearest == 0 ? s.size() : static_cast<std::size_t>(nearest - 1);
      token.Kind = kWord;
      token.Matched = 0;
      token.Text.Assign(s.view().substr(0, length));
      RemoveFront(s, length);
    }
    ++i;
  } while (i <= kMaxTokens && !s.empty());
  // After 30 tokens i is 31, the spare last entry; text still left is dropped.
  list[i].Kind = kTerminator;
}

int CountTokens(const TokenList& list) {
  int n = 0;
  while (n < kMaxTokens + 1 && list.entries[n].Kind != kTerminator) ++n;
  return n;
}

bool TokenizePlainCriterion(std::string_view criterion, TokenList& list) {
  String255 plain(criterion);
  base::TrimSpaces(plain, plain);
  if (plain.size() == 0) {
    list.entries[0] = Token{};  // the terminator alone
    return false;
  }
  TokenizeCriterion(plain, list);
  return true;
}

}  // namespace search
