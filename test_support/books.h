// Book files, libraries, selections and found lists for the tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "search/book_table.h"
#include "search/found_list.h"
#include "search/indexed_books.h"
#include "search/library.h"
#include "search/line_source.h"
#include "search/search_sink.h"
#include "test_support/temp_dir.h"

namespace test_support {

// Writes <dir>/<code>.TXT with the bytes given.
void WriteBook(const TempDir& dir, const std::string& code, const std::string& bytes);
// The library of the book files <dir>/<code>.TXT.
search::Library LibraryIn(const TempDir& dir);
// The books of the codes given selected, the others not.
search::BookSelection SelectionOf(const std::vector<std::string>& codes);

// A found list of the references, in order, in memory blocks.
search::FoundList BuildList(const std::vector<std::string>& references);
// References "GEN 1:1" to "GEN 1:n".
std::vector<std::string> Genesis(int n);

// Book text of one verse a line: the verse mark, "<code> 1:<n>  <text>", CR LF line ends.
std::string Verses(const std::string& code, const std::vector<std::string>& texts);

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
    const search::Library& library,
    const std::function<void(search::LineSource&, search::SearchSink&)>& search,
    search::IndexUse* use = nullptr, std::string* problem = nullptr);

}  // namespace test_support
