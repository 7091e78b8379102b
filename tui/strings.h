// Small routines shared by every subsystem: upper-casing, padding, trimming, 32-bit minimum
// and maximum, stacks of saved cursor positions and the cursor shape.
#pragma once

#include <cstdint>
#include <string_view>

#include "tui/short_string.h"

namespace tui {

inline constexpr std::uint8_t JustifyLeft = 0;
inline constexpr std::uint8_t JustifyCentre = 1;
inline constexpr std::uint8_t JustifyRight = 2;

// Letter case is folded for a to z only.
inline char UpperChar(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

template <std::size_t A, std::size_t B>
void UpperCopy(const ShortString<A>& source, ShortString<B>& destination) {
  ShortString<B> out;
  out.Assign(source.view());
  for (std::size_t i = 0; i < out.length; ++i) out.text[i] = UpperChar(out.text[i]);
  destination.Assign(out.view());
}

// destination := source padded with spaces to width under the justification; never shortened.
void PadText(std::string_view source, String255& destination, std::uint8_t width,
             std::uint8_t justification);

template <std::size_t A, std::size_t B>
void TrimSpaces(const ShortString<A>& source, ShortString<B>& destination) {
  std::string_view v = source.view();
  while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
  while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
  const std::string copy(v);
  destination.Assign(copy);
}

inline std::int32_t MinLong(std::int32_t a, std::int32_t b) {
  return a > b ? b : a;
}
inline std::int32_t MaxLong(std::int32_t a, std::int32_t b) {
  return a > b ? a : b;
}

// Five saved cursor positions; entry 5 (index 4) is the top. A push drops entry 1.
struct CursorStack {
  std::uint8_t column[5] = {};
  std::uint8_t row[5] = {};
};
static_assert(sizeof(CursorStack) == 10);

void PushCursor(CursorStack& stack);
void PopCursor(CursorStack& stack);
void PushCursorGlobal();
void PopCursorGlobal();
void GetCursorShape(std::uint16_t& shape);
void SetCursorShape(std::uint16_t shape);
void SetCursorLines(std::uint8_t startLine, std::uint8_t endLine);

// Back to the state at program load (the kit's own cursor stack all zero).
void ResetStrings();

}  // namespace tui
