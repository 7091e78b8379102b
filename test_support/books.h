// Found lists, sinks and indexed searches for the tests, beside the book files of
// test_support/book_files.h.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "search/found_list.h"
#include "search/indexed_books.h"
#include "search/line_source.h"
#include "search/search_plan.h"
#include "search/search_run.h"
#include "search/search_sink.h"
#include "test_support/book_files.h"

namespace test_support {

// A found list of the references, in order, in memory blocks.
search::FoundList BuildList(const std::vector<std::string>& references);
// The references of a found list, in its order.
std::vector<std::string> References(search::FoundList head);

// Keeps every reference a search hands over, in order, taking every match (a plan may narrow).
class ReferenceSink : public search::SearchSink {
 public:
  search::MatchTaken WindowMatched(const search::Match& match,
                                   const search::MatchLines& lines) override;
  std::vector<std::string> found;
};

// A plan that lets an index narrow the reading, for a sink that takes every match.
inline constexpr search::SearchPlan kNarrowing{.narrow = true};

// The references a search finds with the library's books read through their index (written
// first when there is none), every gap between stretches skipped that can be: `search` runs
// it with the source and the sink given. What the index did goes to `use` when given. An index
// that does not open fails the test, unless `problem` is given: it then says why, and the
// books are read whole.
std::vector<std::string> SearchThroughIndex(
    const text::Library& library,
    const std::function<void(search::LineSource&, search::SearchSink&)>& search,
    search::IndexUse* use = nullptr, std::string* problem = nullptr);

// The references a search on `threads` threads finds (search/book_pool.h, as the finder reads),
// in the order they are handed on: each thread with its own book files, read through the index
// when one is given (with a narrowing plan), its own reader as `prepare` sets it and its own
// sink. The threads' outputs are handed on from time to time while a book is read, not only
// whole.
std::vector<std::string> PooledSearch(const text::Library& library,
                                      const text::BookSelection& selection, unsigned threads,
                                      const search::PrepareReading& prepare,
                                      const search::WordIndex* index = nullptr,
                                      search::SearchResult* result = nullptr);

}  // namespace test_support
