// A search run with its screens: asks for the verse count and the criterion, then searches the
// selected books with the progress window shown, and says when a criterion is invalid.
#pragma once

#include <cstdint>

#include "base/short_string.h"
#include "search/found_list.h"
#include "search/search_run.h"
#include "search/within_sink.h"
#include "text/book_table.h"
#include "text/library.h"

namespace search_screens {

struct RunResult {
  // Less than 8 KB free: nothing was asked, and the previous verse count stands.
  bool refused = false;
  // The verse count given, or 0 when the user gave none.
  std::uint8_t verseCount = 0;
  // kSearched also when the run was abandoned at a question; an invalid criterion has had its
  // dialog; for a book that could not be opened its progress window is still open. kNoMemory
  // leaves the found list empty, which the results then show as none found.
  search::SearchResult search;
  // A dialog or the progress window found no memory for its saved background: nothing more
  // was drawn, and the program must end with "Out of memory.".
  bool outOfMemory = false;
  // The books were searched: a verse count and a criterion were given, and the run began.
  bool searched = false;
};

// Searches the selected books of the library into found. remembered is the criterion offered;
// a non-empty criterion entered replaces it. With `within`, only the matches whose verse it
// lists are kept: a search inside earlier results.
RunResult RunSearch(const text::Library& library, const text::BookSelection& selection,
                    search::FoundList& found, String255& remembered,
                    const search::WithinSink::Listed* within = nullptr);
// Searches with a verse count (1 to 9) and a criterion given, as a past search is run again:
// nothing is asked, the progress window is shown.
RunResult RunGivenSearch(const text::Library& library, const text::BookSelection& selection,
                         search::FoundList& found, std::uint8_t verses, const String255& criterion,
                         const search::WithinSink::Listed* within = nullptr);

}  // namespace search_screens
