/*
 * Sizes a panel to its rows, writes them in two columns and holds the keyboard until a closing key
 * comes.
 */
#include "tui/key_help.h"

#include "platform/key_codes.h"
#include "tui/dialog.h"
#include "tui/read_whole_key.h"

namespace tui {

bool ShowKeyHelp(std::span<const KeyHelpRow> rows, Role shadow) {
  const int height = kKeyHelpFirstRow + static_cast<int>(rows.size()) + 1;
  const auto y1 = static_cast<std::uint16_t>((24 - height) / 2 + 1);
  const auto y2 = static_cast<std::uint16_t>(y1 + height - 1);
  const CursorHidden noCursor;  // the window takes no typing
  Window window;
  if (!OpenDialog({kKeyHelpX1, y1, kKeyHelpX2, y2}, {Role::Panel, shadow, Role::HelpTitle},
                  "All Keys", window)) {
    return false;
  }
  std::uint16_t line = kKeyHelpFirstRow;
  for (const KeyHelpRow& row : rows) {
    WriteAt(kKeyHelpKeyColumn, line, row.keys);
    WriteAt(kKeyHelpDoesColumn, line, row.does);
    ++line;
  }
  for (;;) {
    const Key key = ReadWholeKey();
    // Scan codes and ordinary codes overlap in number, so each kind is compared only with its own
    // closing keys.
    if (key.extended ? key.code == platform::key::kF1
                     : key.code == platform::key::kEsc || key.code == '?') {
      break;
    }
  }
  CloseDialog(window);
  return true;
}

}  // namespace tui
