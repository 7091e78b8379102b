/*
 * Runs the life of a dialog window: opened, titled, activated and given its colours, then written
 * to at window positions, and at the end deactivated and closed. The message box goes through all
 * of that in one call, with a key loop in the middle. A guard object hides the hardware cursor
 * meanwhile, and a notice can borrow the title line for a moment.
 */
#include "tui/dialog.h"

#include "platform/key_codes.h"
#include "platform/platform.h"
#include "tui/read_whole_key.h"
#include "tui/screen.h"
#include "tui/strings.h"

namespace tui {
namespace {

constexpr unsigned kFlashHertz = 1000;
constexpr unsigned kFlashToneMs = 100;

}  // namespace

bool OpenDialog(const Rect& rect, const WindowStyle& style, std::string_view title, Window& w) {
  if (!OpenWindow(rect, style, w)) return false;
  if (!title.empty()) SetWindowTitle(title, style.title, w);
  ActivateWindow(w);
  SetColors(style.text.pair.fg, style.text.pair.bg);
  return true;
}

void CloseDialog(Window& w) {
  DeactivateWindow(w);
  CloseWindow(w);
}

CursorHidden::CursorHidden() {
  PushCursor(saved_);
  // The setting found here may itself be off, so it is kept for the destructor instead of assuming
  // on.
  follow_ = SetCursorFollow(false);
  platform::SetHardwareCursor(0, 0);
}

CursorHidden::~CursorHidden() {
  SetCursorFollow(follow_);
  PopCursor(saved_);
}

void WriteAt(std::uint16_t column, std::uint16_t row, std::string_view text) {
  GotoCell(column, row);
  WriteText(text);
}

void FlashTitle(Window& w, std::string_view notice, unsigned pauseMs) {
  // The title as drawn is already padded to the interior, so it comes back cell for cell.
  const String255 title = w.Title;
  // The colours are kept with the text, because the last call redraws the title from these copies.
  const std::uint8_t color = w.TitleColor;
  const std::uint8_t background = w.TitleBackground;
  SetWindowTitle(notice, Role::Notice, w);
  platform::Tone(kFlashHertz);
  platform::Pause(kFlashToneMs);
  platform::NoTone();
  platform::Pause(pauseMs);
  SetWindowTitle(title.view(), JustifyCentre, color, background, w);
}

bool MessageBox(const Rect& rect, const WindowStyle& style, std::string_view title,
                std::initializer_list<TextAt> lines, Dismiss dismiss) {
  Window w;
  if (!OpenDialog(rect, style, title, w)) return false;
  for (const TextAt& line : lines) WriteAt(line.column, line.row, line.text);
  for (;;) {
    const Key key = ReadWholeKey();
    // A scan code can equal the number of Esc, so extended keys are ruled out first.
    if (dismiss == Dismiss::AnyKey || (!key.extended && key.code == platform::key::kEsc)) break;
  }
  CloseDialog(w);
  return true;
}

}  // namespace tui
