// The results screen: the found references in a scrolling list, with viewing a book, changing
// the viewer command, saving and printing.
#pragma once

#include <cstdint>

#include "base/short_string.h"
#include "search/book_table.h"
#include "search/found_list.h"

namespace results {

// Shows the list until Esc; an empty list gets the "None Found" message instead.
// Pre: workTable holds all 66 books in catalogue order with their full file names.
// viewerCommand is the configured viewer; the C key replaces it. verses and criterion are
// those of the search that found the list: the T key shows the text of a match, its words
// highlighted. False when a window found no memory for its saved background: the program
// must then end with "Out of memory.".
bool BrowseResults(search::FoundList head, const search::BookTable& workTable,
                   String255& viewerCommand, std::uint8_t verses = 1,
                   const String255* criterion = nullptr);

}  // namespace results
