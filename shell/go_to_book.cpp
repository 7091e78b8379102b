#include "shell/go_to_book.h"

#include "base/short_string.h"
#include "text/reference.h"
#include "tui/dialog.h"
#include "tui/line_editor.h"
#include "tui/screen.h"

namespace shell {
namespace {

// Over the top of the book list, its title line: the shadow falls on the blank row above the
// books, so that none is hidden. The field follows the label (window columns).
constexpr tui::Rect kRect = {8, 3, 52, 5};
constexpr std::uint16_t kFieldColumn = 15;
constexpr std::uint8_t kFieldWidth = 25;

}  // namespace

bool AskBookToGoTo(int& book) {
  tui::Window window;
  if (!tui::OpenDialog(kRect, {tui::Role::Panel, tui::Role::BooksShadow}, "", window)) {
    return false;
  }
  tui::WriteAt(3, 2, "Go to book:");
  // What is typed stands out in a field's colours.
  tui::SetColors(tui::Role::Field);
  String255 name;
  tui::EditNewField(kFieldColumn, 2, kFieldWidth, false, name);
  tui::CloseDialog(window);
  book = name.empty() ? 0 : text::BookBeginningWith(name.view());
  if (!name.empty() && book == 0) book = -1;
  return true;
}

}  // namespace shell
