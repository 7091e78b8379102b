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

// Searches the selected books in catalogue order on this thread with n verses (1 to 9), each
// read from source as the plan says, every match to sink; stops at a book that cannot be opened.
// The criterion is parsed already; its field terms look in fieldValues (none: they stand
// nowhere). Each book's window is a block of the arena, as for SearchCriterion.
SearchResult SearchExtended(LineSource& source, const text::BookSelection& selection,
                            const extended::Criterion& criterion, std::uint8_t n,
                            const SearchPlan& plan, SearchSink& sink,
                            const extended::FieldValues* fieldValues = nullptr);
// The same over the library's book files.
SearchResult SearchExtended(const text::Library& library, const text::BookSelection& selection,
                            const extended::Criterion& criterion, std::uint8_t n,
                            const SearchPlan& plan, SearchSink& sink,
                            const extended::FieldValues* fieldValues = nullptr);

}  // namespace search
