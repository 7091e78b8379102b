// The scrolling list that the book list and the results list share: which entry is
// highlighted, which one stands on the first line, and the keys that move the highlight.
// Drawing stays with each screen.
#pragma once

#include <cstdint>

namespace tui {

// Total entries, counted from 1, shown Rows lines at a time with one highlighted.
struct ListModel {
  std::int32_t Total = 0;    // entries in the list
  std::int32_t Current = 1;  // the highlighted entry, 1 to Total (1 in an empty list)
  std::int32_t Rows = 10;    // lines shown at a time; PgUp and PgDn move this far
};

// The entry on the first line. With ten rows the highlight moves down lines 1 to 6, stays on
// line 6 while the list scrolls under it and moves down the last four lines; a list shorter
// than the rows always starts at 1.
std::int32_t TopEntry(const ListModel& list);

// Moves the highlight by an extended key's scan code: Home, Up, PgUp, End, Down, PgDn. A move
// that would leave the list is not made; PgDn moves only while a whole page lies below
// (Current < Total - Rows), PgUp only from below the first page. Other codes do nothing.
void MoveInList(ListModel& list, std::uint8_t scan);

}  // namespace tui
