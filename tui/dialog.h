// What every dialog shares: the opening and closing of its window, writing at a position, the
// flash of a notice in place of a title, and the message box that waits for a key.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "tui/strings.h"
#include "tui/window.h"

namespace tui {

// Opens the window with its title (none when the title is empty), activates it and sets its
// text colours: the opening of every dialog. False, with nothing drawn, when the window has no
// memory for its saved background.
[[nodiscard]] bool OpenDialog(const Rect& rect, const WindowStyle& style, std::string_view title,
                              Window& w);
// Deactivates and closes the dialog's window.
void CloseDialog(Window& w);

// While it lives, the hardware cursor stands off the page, hidden, and does not follow the
// writes: for a window that takes no typing, so that no cursor blinks in it. Its end puts the
// cursor's place and the follow switch back.
class CursorHidden {
 public:
  CursorHidden();
  ~CursorHidden();
  CursorHidden(const CursorHidden&) = delete;
  CursorHidden& operator=(const CursorHidden&) = delete;

 private:
  CursorStack saved_;
  bool follow_;
};

// Writes text at (column, row) of the output rectangle.
void WriteAt(std::uint16_t column, std::uint16_t row, std::string_view text);

// Shows a notice in place of the window's title in the notice colours with a 1000 Hz tone of
// 100 ms, waits pauseMs more, and puts the title back. Keys pressed meanwhile wait.
void FlashTitle(Window& w, std::string_view notice, unsigned pauseMs);

// A line of a message box, at a window position.
struct TextAt {
  std::uint16_t column;
  std::uint16_t row;
  std::string_view text;
};

// What closes a message box: any keystroke, or only Esc.
enum class Dismiss : std::uint8_t { AnyKey, Esc };

// Opens a dialog, writes the lines in its text colours, waits for the closing key (every
// keystroke read whole) and closes it again. False, with nothing drawn, when the window has no
// memory for its saved background.
[[nodiscard]] bool MessageBox(const Rect& rect, const WindowStyle& style, std::string_view title,
                              std::initializer_list<TextAt> lines, Dismiss dismiss);

}  // namespace tui
