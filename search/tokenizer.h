// The criterion language cut into tokens: words, the four symbols and a terminator.
#pragma once

#include <cstdint>

#include "base/short_string.h"

namespace search {

inline constexpr std::uint8_t kTerminator = 0;
inline constexpr std::uint8_t kWord = 1;
inline constexpr std::uint8_t kSymbol = 2;

inline constexpr std::uint8_t kAnd = 1;
inline constexpr std::uint8_t kOr = 2;
inline constexpr std::uint8_t kOpen = 3;
inline constexpr std::uint8_t kClose = 4;

// At most 30 tokens, then the terminator.
inline constexpr int kMaxTokens = 30;

struct Token {
  std::uint8_t Kind;
  ShortString<15> Text;  // words only, as typed
  std::uint8_t Code;     // symbols only
  std::uint8_t Matched;  // words only: found in the window during this line step
};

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

// Number of tokens before the terminator.
int CountTokens(const TokenList& list);

}  // namespace search
