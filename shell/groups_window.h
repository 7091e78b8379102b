// The G window of the book selection: the named groups of books, one to be marked.
#pragma once

#include "text/book_table.h"

namespace shell {

// Lists the groups until Enter, which marks the highlighted group's books and leaves the other
// marks as they are, or Esc, which changes nothing. The page beneath comes back as it was.
// False when the window found no memory for its saved background.
bool ChooseGroup(text::BookSelection& selection);

}  // namespace shell
