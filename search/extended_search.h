// A search with an extended criterion: the books read as for any criterion, the window's verse
// text judged by the extended criterion at every line where it may hold.
#pragma once

#include <cstdint>

#include "search/extended_criterion.h"
#include "search/line_source.h"
#include "search/search_run.h"
#include "search/search_sink.h"
#include "text/book_table.h"
#include "text/library.h"

namespace search {

// Searches the selected books in catalogue order with n verses (1 to 9), each read from source,
// every match to sink; stops at a book that cannot be opened. The criterion is parsed already.
SearchResult SearchExtended(LineSource& source, const text::BookSelection& selection,
                            const extended::Criterion& criterion, std::uint8_t n, SearchSink& sink);
// The same over the library's book files.
SearchResult SearchExtended(const text::Library& library, const text::BookSelection& selection,
                            const extended::Criterion& criterion, std::uint8_t n, SearchSink& sink);

}  // namespace search
