// The T window of the results browser: the text of the highlighted reference's match, read
// back from its book file, over the help panel.
#pragma once

#include <cstdint>
#include <functional>

#include "base/short_string.h"
#include "search/book_table.h"
#include "search/found_list.h"
#include "tui/list_model.h"

namespace results {

// What the window reads: the list and the books it was found in, and the search that found it.
struct FoundText {
  search::FoundList head = memory::kNil;
  const search::BookTable* workTable = nullptr;  // all 66 books with their full file names
  std::uint8_t verses = 1;                       // the verse count of the search, 1 to 9
  const String255* criterion = nullptr;          // its words are highlighted; nullptr: none
};

// Shows the text of the list's highlighted entry until Esc or T. Up, Down, PgUp, PgDn, Home
// and End scroll the text; Left and Right move the list's highlight as Up and Down move it in
// the list, call drawList, and the text follows. The screen under the window is put back as it
// was. False when the window found no memory for its saved background.
bool ShowFoundText(const FoundText& found, tui::ListModel& list,
                   const std::function<void()>& drawList);

}  // namespace results
