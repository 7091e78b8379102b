// A search with an extended criterion: the books read as for any criterion, the window's verse
// text judged by the extended criterion at every line where it may hold.
#pragma once

#include <cstdint>

#include "search/book_table.h"
#include "search/extended_criterion.h"
#include "search/found_list.h"
#include "search/search_run.h"

namespace search {

// Searches the books of the compacted table in order with n verses (1 to 9), appending to
// found; stops at a book that cannot be opened.
SearchResult SearchExtended(const BookTable& table, const extended::Criterion& criterion,
                            std::uint8_t n, FoundList& found, SearchProgress* progress = nullptr);

}  // namespace search
