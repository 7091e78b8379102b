// A search run over the selected books: asks for the verse count and the criterion, reads
// every book into the verse window, records every matching window in the found list.
#pragma once

#include <cstdint>

#include "search/book_table.h"
#include "search/found_list.h"
#include "tui/short_string.h"

namespace search {

inline constexpr const char* RevisionText = "Veradyne Bible Search Module Revision 1.01d";

// Set by every run that gets past its memory test: the verse count given, or 0.
std::uint8_t& VerseCount();
// The remembered criterion, offered again by the next run.
String255& LastCriterion();

// Pre: table is compacted (selected books first, the rest with empty titles).
void RunSearch(BookTable& table, FoundList& found);

// The engine's state at program load.
void ResetSearchEngine();

}  // namespace search
