// Small routines shared by every subsystem: upper-casing, padding, trimming, 32-bit minimum
// and maximum, stacks of saved cursor positions and the cursor shape.
#pragma once

#include <cstdint>
#include <string_view>

#include "tui/short_string.h"

namespace tui {

// How PadText places a text in its width.
inline constexpr std::uint8_t JustifyLeft = 0;    // spaces appended
inline constexpr std::uint8_t JustifyCentre = 1;  // spaces on both sides, an odd one in front
inline constexpr std::uint8_t JustifyRight = 2;   // spaces put in front

// Letter case is folded for a to z only.
inline char UpperChar(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

// destination := source with a to z turned into capitals; source may be destination.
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

// destination := source without leading and trailing spaces (code 32 only).
template <std::size_t A, std::size_t B>
void TrimSpaces(const ShortString<A>& source, ShortString<B>& destination) {
  std::string_view v = source.view();
  while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
  while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
  const std::string copy(v);
  destination.Assign(copy);
}

// The smaller of two 32-bit numbers.
inline std::int32_t MinLong(std::int32_t a, std::int32_t b) {
  return a > b ? b : a;
}
// The larger of two 32-bit numbers.
inline std::int32_t MaxLong(std::int32_t a, std::int32_t b) {
  return a > b ? a : b;
}

// Five saved cursor positions; entry 5 (index 4) is the top. A push drops entry 1.
struct CursorStack {
  std::uint8_t column[5] = {};
  std::uint8_t row[5] = {};
};
static_assert(sizeof(CursorStack) == 10);

// Pushes the hardware cursor's position onto the stack.
void PushCursor(CursorStack& stack);
// Moves the hardware cursor to the top entry (unless off the screen) and pops it.
void PopCursor(CursorStack& stack);
// PushCursor on the kit's own stack.
void PushCursorGlobal();
// PopCursor on the kit's own stack.
void PopCursorGlobal();
// The hardware cursor's shape: start scan line in the high byte, end line in the low byte.
void GetCursorShape(std::uint16_t& shape);
// Sets the hardware cursor's shape.
void SetCursorShape(std::uint16_t shape);
// Sets the shape from its start and end scan lines.
void SetCursorLines(std::uint8_t startLine, std::uint8_t endLine);

// Back to the state at program load (the kit's own cursor stack all zero).
void ResetStrings();

}  // namespace tui
