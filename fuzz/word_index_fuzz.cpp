// The index of the words over books of any content, then damaged: a mode (bit 0: the hashes
// made to agree again, a forged index; bit 1: the index's economies kept), a verse count, a
// criterion (one of a few, or one of the input's own), up to seven damages (a place and the
// bits to flip), then the bytes of up to three book files. Through a damaged index the search
// must give the plain search's references; through a forged one it must stay within its
// memory and end.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/fuzz_books.h"
#include "fuzz/fuzz_support.h"
#include "search/found_list.h"
#include "search/indexed_books.h"
#include "search/line_source.h"
#include "search/plain_search.h"
#include "search/search_run.h"
#include "search/word_index.h"
#include "text/library.h"

namespace {

constexpr const char* kCriteria[] = {
    "a", "e & t", "(a | b) & c", "x|y|z", "ab & ba", "1:1", "THE", "a & (b | c)", "GEN 1",
};

class ReferenceSink final : public search::SearchSink {
 public:
  search::MatchTaken WindowMatched(const search::Match& match,
                                   const search::MatchLines& /*lines*/) override {
    if (match.verses > 0) found.push_back(match.reference.str());
    return search::MatchTaken::kTaken;
  }
  std::vector<std::string> found;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const std::uint8_t mode = input.Byte();
  const bool forged = (mode & 1) != 0;
  const auto n = static_cast<std::uint8_t>(1 + input.Byte() % 9);
  const std::string criterion = fuzz::TakeCriterion(input, kCriteria);
  if (criterion.empty()) return 0;
  struct Damage {
    std::size_t at;
    std::uint8_t flip;
  };
  std::vector<Damage> damages(input.Byte() % 8);
  for (Damage& damage : damages) {
    damage.at = std::size_t{input.Byte()} << 8 | input.Byte();
    damage.flip = input.Byte();
  }

  const fuzz::Books books = fuzz::TakeBooks(input);
  const text::Library& library = books.library;
  const text::BookSelection& selection = books.selection;

  fuzz::Require(text::WriteWordIndex(library).status == platform::kOk, "no index written");
  const std::string file = text::WordIndexFile(library);
  std::string index = fuzz::ReadFile(file);
  for (const Damage& damage : damages) {
    if (index.empty()) break;
    char& byte = index[damage.at % index.size()];
    byte = static_cast<char>(byte ^ static_cast<char>(damage.flip));
  }
  fuzz::WriteFile(file, forged ? text::WithHashesRenewed(index) : index);

  std::string problem;
  const std::unique_ptr<const search::WordIndex> opened = search::WordIndex::Open(library, problem);
  search::BookFiles files(library);
  ReferenceSink sink;
  const search::SearchPlan narrowing{.narrow = true};
  if (opened == nullptr) {
    search::SearchCriterion(files, selection, String255(criterion), n, narrowing, sink);
  } else {
    const search::IndexEconomy always{
        .gapWorthSkipping = 0, .bytesALineMustSave = 0, .smallestBook = 0, .mostLines = 0};
    search::IndexTally tally;
    search::IndexedBooks indexed(files, *opened, tally,
                                 (mode & 2) != 0 ? search::IndexEconomy() : always);
    search::SearchCriterion(indexed, selection, String255(criterion), n, narrowing, sink);
  }
  if (!forged) {
    fuzz::Require(sink.found == search::plain::Search(books.lines, criterion, n),
                  "the search through the index and the plain search differ",
                  [&] { return fuzz::Quoted(criterion) + " at " + std::to_string(n) + " verses"; });
  }
  return 0;
}
