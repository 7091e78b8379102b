// The help window of a screen (F1 or ?): every key of the screen, from the screen's own rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "tui/colours.h"

namespace tui {

// One line of a help window.
struct KeyHelpRow {
  std::string_view keys;  // as the keyboard names them: "Up, Down", "F1, ?"
  std::string_view does;
};

// The window is centred. Row 2 holds the title, the keys begin on row 4 and a blank row ends
// them; the keys stand in a column of their own, what they do beside them.
inline constexpr std::uint16_t kKeyHelpX1 = 10;
inline constexpr std::uint16_t kKeyHelpX2 = 69;
inline constexpr std::uint16_t kKeyHelpKeyColumn = 4;
inline constexpr std::uint16_t kKeyHelpDoesColumn = 32;
inline constexpr std::uint16_t kKeyHelpFirstRow = 4;

// Whether the rows fit a help window: at most 19 of them (from the top row to row 24; the shadow
// takes the 25th), each one's keys and what they do in their columns. A screen checks its rows
// with it at compile time.
constexpr bool KeyHelpFits(std::span<const KeyHelpRow> rows) {
  constexpr std::size_t kMostRows = 24 - kKeyHelpFirstRow - 1;
  constexpr std::size_t kWidestKeys = kKeyHelpDoesColumn - kKeyHelpKeyColumn - 1;
  constexpr std::size_t kWidestDoes = kKeyHelpX2 - kKeyHelpX1 - kKeyHelpDoesColumn;
  if (rows.size() > kMostRows) return false;
  for (const KeyHelpRow& row : rows) {
    if (row.keys.size() > kWidestKeys || row.does.size() > kWidestDoes) return false;
  }
  return true;
}

// Shows the rows, titled "All Keys", over a shadow of the screen's, until Esc, F1 or ?; the page
// beneath comes back as it was. False when the window found no memory for its saved background.
bool ShowKeyHelp(std::span<const KeyHelpRow> rows, Role shadow);

}  // namespace tui
