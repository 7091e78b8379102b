// Found lists, sinks and indexed searches for the tests, beside the book files of
// test_support/book_files.h.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "search/found_list.h"
#include "search/indexed_books.h"
#include "search/line_source.h"
#include "search/search_sink.h"
#include "test_support/book_files.h"

namespace test_support {

// A found list of the references, in order, in memory blocks.
search::FoundList BuildList(const std::vector<std::string>& references);
// The references of a found list, in its order.
std::vector<std::string> References(search::FoundList head);

// Keeps every reference a search hands over, in order, taking every match.
class ReferenceSink : public search::SearchSink {
 public:
  search::MatchTaken WindowMatched(const search::VerseWindow& window) override;
  bool TakesEveryMatch() const override { return true; }
  std::vector<std::string> found;
};

// The references a search finds with the library's books read through their index (written
// first when there is none), every gap between stretches skipped that can be: `search` runs
// it with the source and the sink given. What the index did goes to `use` when given. An index
// that does not open fails the test, unless `problem` is given: it then says why, and the
// books are read whole.
std::vector<std::string> SearchThroughIndex(
    const text::Library& library,
    const std::function<void(search::LineSource&, search::SearchSink&)>& search,
    search::IndexUse* use = nullptr, std::string* problem = nullptr);

}  // namespace test_support
