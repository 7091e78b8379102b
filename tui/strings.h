// Padding a title to a width, stacks of saved cursor positions and the cursor shape.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/short_string.h"

namespace tui {

inline constexpr std::uint8_t JustifyLeft = 0;
inline constexpr std::uint8_t JustifyCentre = 1;
inline constexpr std::uint8_t JustifyRight = 2;

// destination := source padded with spaces to width under the justification; never shortened.
void PadText(std::string_view source, String255& destination, std::uint8_t width,
             std::uint8_t justification);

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
