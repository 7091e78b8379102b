// The text page as a picture: the 80 x 25 cells in the PC's sixteen colours, each character
// in its code page 437 glyph, as SVG. Frame, block and shade characters are drawn as shapes,
// so they join from cell to cell whatever font shows the letters.
#pragma once

#include <cstdint>
#include <string>

namespace screens {

// How the cursor shows in the picture.
enum class Cursor : std::uint8_t { kHidden, kBlock, kBar };

// Pre: cells holds 80 x 25 cells, row after row; column and row of the cursor are 1-based.
std::string PageToSvg(const std::uint16_t* cells, Cursor cursor, int cursorColumn, int cursorRow);

}  // namespace screens
