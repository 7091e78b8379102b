// The criterion language cut into tokens: words, the four symbols and a terminator.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/short_string.h"

namespace search {

// What a token is, as its record stores it.
enum TokenKind : std::uint8_t { kTerminator = 0, kWord = 1, kSymbol = 2 };
// The symbol of a symbol token, as its record stores it; 0 for any other token.
enum Symbol : std::uint8_t { kNoSymbol = 0, kAnd = 1, kOr = 2, kOpen = 3, kClose = 4 };

// At most 30 tokens, then the terminator.
inline constexpr int kMaxTokens = 30;

struct Token {
  TokenKind Kind;
  ShortString<15> Text;  // words only, as typed
  Symbol Code;           // symbols only
  std::uint8_t Matched;  // words only: found in the window during this line step
};
static_assert(sizeof(Token) == 19);

// Entry 1 is entries[0]; the list ends at the first terminator.
struct TokenList {
  Token entries[kMaxTokens + 1];
  Token& operator[](int number) { return entries[number - 1]; }  // 1-based
  const Token& operator[](int number) const { return entries[number - 1]; }
};

// The nearer of two character positions, where 0 means "does not occur".
std::int32_t MinPositive(std::int32_t a, std::int32_t b);

// Pre: criterion is not empty and has no leading or trailing spaces.
void TokenizeCriterion(String255 criterion, TokenList& list);

// A criterion of any length as the plain language takes it: its first 255 characters, the
// blanks around them trimmed, cut into tokens. False, with an empty list, when only blanks are
// left.
bool TokenizePlainCriterion(std::string_view criterion, TokenList& list);

// Number of tokens before the terminator.
int CountTokens(const TokenList& list);

}  // namespace search
