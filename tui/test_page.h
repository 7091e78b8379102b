// Reading and painting the text page in the kit's tests.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace tui::testing {

inline std::uint16_t& CellAt(int column, int row) {
  return platform::TextPage()[(row - 1) * platform::kColumns + (column - 1)];
}
inline std::uint8_t CharAt(int column, int row) {
  return CellAt(column, row) & 0xFF;
}
inline std::uint8_t AttrAt(int column, int row) {
  return CellAt(column, row) >> 8;
}

// The characters of count cells from (column, row), as bytes.
inline std::string TextAt(int column, int row, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out.push_back(static_cast<char>(CharAt(column + i, row)));
  return out;
}

// The rectangle's characters, one line per row; the frame, shade and block characters in
// their drawn form, every other character as it is.
inline std::string Picture(int x1, int y1, int x2, int y2) {
  std::string out;
  for (int row = y1; row <= y2; ++row) {
    for (int column = x1; column <= x2; ++column) {
      switch (CharAt(column, row)) {
        case 176:
          out += "░";
          break;
        case 177:
          out += "▒";
          break;
        case 178:
          out += "▓";
          break;
        case 179:
          out += "│";
          break;
        case 186:
          out += "║";
          break;
        case 187:
          out += "╗";
          break;
        case 188:
          out += "╝";
          break;
        case 191:
          out += "┐";
          break;
        case 192:
          out += "└";
          break;
        case 196:
          out += "─";
          break;
        case 200:
          out += "╚";
          break;
        case 201:
          out += "╔";
          break;
        case 205:
          out += "═";
          break;
        case 217:
          out += "┘";
          break;
        case 218:
          out += "┌";
          break;
        case 223:
          out += "▀";
          break;
        default:
          out.push_back(static_cast<char>(CharAt(column, row)));
      }
    }
    out.push_back('\n');
  }
  return out;
}

// Fills the whole page with a pattern that differs from cell to cell in character and
// attribute, so that a misplaced copy shows.
inline void PaintPattern() {
  for (int i = 0; i < platform::kCells; ++i) {
    const int ch = 'a' + i % 26;
    const int attr = (i * 7) % 256;
    platform::TextPage()[i] = static_cast<std::uint16_t>(ch | attr << 8);
  }
}

}  // namespace tui::testing
