/*
 * Shows the groups of books in a window over the book list and marks the books of the one chosen.
 * Arrow keys move through a list model that the loop redraws from before each key; Enter sets the
 * group's flags in the caller's selection, and Esc leaves them as they were. Both ways out close
 * the window.
 */
#include "shell/groups_window.h"

#include <string>

#include "platform/key_codes.h"
#include "text/reference.h"
#include "tui/dialog.h"
#include "tui/list_model.h"
#include "tui/read_whole_key.h"
#include "tui/screen.h"
#include "tui/strings.h"

namespace shell {
namespace {

using namespace platform::key;

// Over the book list, below its title; a line per group from row 4, a blank row below them.
constexpr std::uint16_t kX1 = 14;
constexpr std::uint16_t kY1 = 4;
constexpr std::uint16_t kX2 = 46;
constexpr std::uint16_t kFirstRow = 4;
// 46 - 14 - 3 = 29 columns. A group's text takes 1 + 18 + 7 = 26 of them, and GroupLine fills the
// rest with blanks so that the highlight runs the full width.
constexpr std::size_t kLineWidth = kX2 - kX1 - 3;  // columns 3 to the one before the frame

// "Minor Prophets      HOS-MAL"
std::string GroupLine(const text::BookGroup& group) {
  const text::BookTable& catalogue = text::BookCatalogue();
  String255 name;
  tui::PadText(group.name, name, 18, tui::JustifyLeft);
  std::string line =
      " " + name.str() + catalogue[group.first].Code.str() + "-" + catalogue[group.last].Code.str();
  line.resize(kLineWidth, ' ');
  return line;
}

}  // namespace

bool ChooseGroup(text::BookSelection& selection) {
  const auto groups = text::BookGroups();
  tui::ListModel list{static_cast<std::int32_t>(groups.size())};
  // As many rows as groups: the list has no need to scroll.
  list.Rows = list.Total;
  // With 11 groups this is 4 + 4 + 11 = 19.
  const auto y2 = static_cast<std::uint16_t>(kY1 + kFirstRow + list.Total);
  const tui::CursorHidden noCursor;  // the window takes no typing
  tui::Window window;
  if (!tui::OpenDialog({kX1, kY1, kX2, y2}, {tui::Role::List, tui::Role::BooksShadow},
                       "Groups of Books", window)) {
    return false;
  }
  for (;;) {
    // Draws all the lines again, which also gives the line just left its plain colours back.
    for (std::int32_t i = 1; i <= list.Total; ++i) {
      tui::SetColors(i == list.Current ? tui::Role::Highlight : tui::Role::List);
      tui::WriteAt(3, static_cast<std::uint16_t>(kFirstRow + i - 1),
                   GroupLine(groups[static_cast<std::size_t>(i - 1)]));
    }
    const tui::Key key = tui::ReadWholeKey();
    // Tested first, so that an extended key's code is not compared with Enter or Esc.
    if (key.extended) {
      tui::MoveInList(list, key.code);
      continue;
    }
    if (key.code == kEnter) {
      const text::BookGroup& group = groups[static_cast<std::size_t>(list.Current - 1)];
      // Sets flags and clears none, so earlier marks stay. Both ends are included: books 1 to 5
      // set flag[0] to flag[4].
      for (int book = group.first; book <= group.last; ++book) selection.flag[book - 1] = 1;
      break;
    }
    if (key.code == kEsc) break;
  }
  tui::CloseDialog(window);
  // True after Esc as well; false means just that the window could not open.
  return true;
}

}  // namespace shell
