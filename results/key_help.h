// The help window of the book selection and of the results browser (F1 or ?): every key of the
// screen, from one table.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace results {

enum class HelpScreen : std::uint8_t { kBookSelection, kResults };

// One line of a help window.
struct KeyHelpRow {
  HelpScreen screen;
  std::string_view keys;  // as the keyboard names them: "Up, Down", "F1, ?"
  std::string_view does;
};

// Every key of both screens, each screen's in the order shown. A key added to either screen
// gets its row here.
std::span<const KeyHelpRow> KeyHelpTable();

// Shows the screen's keys until Esc, F1 or ?; the page beneath comes back as it was. False when
// the window found no memory for its saved background.
bool ShowKeyHelp(HelpScreen screen);

}  // namespace results
