#include "tui/key_help.h"

#include <algorithm>

#include "platform/key_codes.h"
#include "tui/dialog.h"
#include "tui/read_whole_key.h"
#include "tui/screen.h"

namespace tui {

namespace {

constexpr char kMoreAbove = 24;  // arrows
constexpr char kMoreBelow = 25;

// The rows from `first` on, as many as the window shows, and the arrows of what lies beyond.
void DrawRows(std::span<const KeyHelpRow> rows, std::size_t first, std::size_t shown,
              std::uint16_t bottomRow) {
  const auto width = static_cast<std::uint16_t>(kKeyHelpX2 - kKeyHelpX1 - kKeyHelpKeyColumn);
  for (std::size_t i = 0; i < shown; ++i) {
    const auto line = static_cast<std::uint16_t>(kKeyHelpFirstRow + i);
    GotoCell(kKeyHelpKeyColumn, line);
    WriteRepeated(width, ' ');
    WriteAt(kKeyHelpKeyColumn, line, rows[first + i].keys);
    WriteAt(kKeyHelpDoesColumn, line, rows[first + i].does);
  }
  if (shown == rows.size()) return;
  GotoCell(kKeyHelpX2 - kKeyHelpX1 - 3, bottomRow);
  WriteChar(first > 0 ? kMoreAbove : ' ');
  WriteChar(' ');
  WriteChar(first + shown < rows.size() ? kMoreBelow : ' ');
}

// The first row shown after a scrolling key.
std::size_t Scrolled(std::size_t first, std::uint8_t scan, std::size_t shown, std::size_t rows) {
  using namespace platform::key;
  const std::size_t last = rows - shown;
  switch (scan) {
    case kUp:
      return first > 0 ? first - 1 : 0;
    case kDown:
      return std::min(first + 1, last);
    case kPgUp:
      return first > shown ? first - shown : 0;
    case kPgDn:
      return std::min(first + shown, last);
    case kHome:
      return 0;
    case kEnd:
      return last;
    default:
      return first;
  }
}

}  // namespace

bool ShowKeyHelp(std::span<const KeyHelpRow> rows, Role shadow) {
  const std::size_t shown = std::min(rows.size(), kKeyHelpRowsShown);
  const int height = kKeyHelpFirstRow + static_cast<int>(shown) + 1;
  const auto y1 = static_cast<std::uint16_t>((24 - height) / 2 + 1);
  const auto y2 = static_cast<std::uint16_t>(y1 + height - 1);
  const CursorHidden noCursor;  // the window takes no typing
  Window window;
  if (!OpenDialog({kKeyHelpX1, y1, kKeyHelpX2, y2}, {Role::Panel, shadow, Role::HelpTitle},
                  "All Keys", window)) {
    return false;
  }
  std::size_t first = 0;
  for (;;) {
    DrawRows(rows, first, shown, static_cast<std::uint16_t>(height));
    const Key key = ReadWholeKey();
    if (key.extended ? key.code == platform::key::kF1
                     : key.code == platform::key::kEsc || key.code == '?') {
      break;
    }
    if (key.extended) first = Scrolled(first, key.code, shown, rows.size());
  }
  CloseDialog(window);
  return true;
}

}  // namespace tui
