// A search run with its dialogs: asks for the verse count and the criterion, then searches the
// selected books with the progress window shown.
#pragma once

#include "search/book_table.h"
#include "search/found_list.h"

namespace search_screens {

// Pre: table is compacted (selected books first, the rest with empty titles).
void RunSearch(search::BookTable& table, search::FoundList& found);

}  // namespace search_screens
