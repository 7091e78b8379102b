#include "shell/go_to_book.h"

#include "base/short_string.h"
#include "text/reference.h"
#include "tui/dialog.h"
#include "tui/line_editor.h"

namespace shell {
namespace {

// Over the book list, beneath its title line; the field follows the label (window columns).
constexpr tui::Rect kRect = {8, 5, 52, 7};
constexpr std::uint16_t kFieldColumn = 15;
constexpr std::uint8_t kFieldWidth = 25;

}  // namespace

bool AskBookToGoTo(int& book) {
  tui::Window window;
  if (!tui::OpenDialog(kRect, {tui::Role::Panel, tui::Role::BooksShadow}, "", window)) {
    return false;
  }
  tui::WriteAt(3, 2, "Go to book:");
  String255 name;
  tui::EditNewField(kFieldColumn, 2, kFieldWidth, false, name);
  tui::CloseDialog(window);
  book = name.empty() ? 0 : text::BookBeginningWith(name.view());
  if (!name.empty() && book == 0) book = -1;
  return true;
}

}  // namespace shell
