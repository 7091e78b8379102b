// Padding a title to a width, stacks of saved cursor positions and the cursor shape.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/short_string.h"

namespace tui {

// How PadText places a text in its width.
inline constexpr std::uint8_t JustifyLeft = 0;    // spaces appended
inline constexpr std::uint8_t JustifyCentre = 1;  // spaces on both sides, an odd one in front
inline constexpr std::uint8_t JustifyRight = 2;   // spaces put in front

// destination := source padded with spaces to width under the justification; never shortened.
void PadText(std::string_view source, String255& destination, std::uint8_t width,
             std::uint8_t justification);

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
