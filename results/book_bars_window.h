// The B window of the results browser: how many references each book holds, as bars.
#pragma once

#include "search/found_list.h"
#include "tui/list_model.h"

namespace results {

// Shows a bar per book with at least one reference, scaled to the largest, the count beside
// it; Up, Down, PgUp, PgDn, Home and End move among the books. Enter moves the list's
// highlight to the highlighted book's first reference and closes; Esc closes and changes
// nothing. The page beneath comes back as it was. False when the window found no memory for
// its saved background.
bool ShowBookBars(search::FoundList head, tui::ListModel& list);

}  // namespace results
