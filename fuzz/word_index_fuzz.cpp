// The index of the words over books of any content, then damaged: a mode (bit 0: the hashes
// made to agree again, a forged index; bit 1: the index's economies kept), a verse count, a
// criterion (one of a few, or one of the input's own), up to seven damages (a place and the
// bits to flip), then the bytes of up to three book files. Through a damaged index the search
// must give the plain search's references; through a forged one it must stay within its
// memory and end.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "search/found_list.h"
#include "search/indexed_books.h"
#include "search/library.h"
#include "search/line_source.h"
#include "search/plain_search.h"
#include "search/search_run.h"
#include "search/word_index.h"

namespace {

constexpr const char* kCriteria[] = {
    "a", "e & t", "(a | b) & c", "x|y|z", "ab & ba", "1:1", "THE", "a & (b | c)", "GEN 1",
};
constexpr std::size_t kCriterionCount = sizeof kCriteria / sizeof kCriteria[0];

class ReferenceSink final : public search::SearchSink {
 public:
  search::MatchTaken WindowMatched(const search::VerseWindow& window) override {
    ShortString<11> reference;
    if (search::WindowReference(window, reference)) found.push_back(reference.str());
    return search::MatchTaken::kTaken;
  }
  bool TakesEveryMatch() const override { return true; }
  std::vector<std::string> found;
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const std::uint8_t mode = input.Byte();
  const bool forged = (mode & 1) != 0;
  const auto n = static_cast<std::uint8_t>(1 + input.Byte() % 9);
  const std::uint8_t choice = input.Byte();
  std::string criterion =
      choice < kCriterionCount ? kCriteria[choice] : std::string(input.Until('\n').substr(0, 60));
  while (!criterion.empty() && criterion.back() == ' ') criterion.pop_back();
  while (!criterion.empty() && criterion.front() == ' ') criterion.erase(0, 1);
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

  const std::uint8_t cut1 = input.Byte();
  const std::uint8_t cut2 = input.Byte();
  const std::string_view bytes = input.Rest();
  const std::size_t first = bytes.size() * cut1 / 256;
  const std::size_t second = first + (bytes.size() - first) * cut2 / 256;
  const std::string_view parts[] = {bytes.substr(0, first), bytes.substr(first, second - first),
                                    bytes.substr(second)};
  const search::Library library((fuzz::PrivateDirectory() / "").string());
  search::BookSelection selection;
  std::vector<std::vector<std::string>> books;
  for (int b = 1; b <= 3; ++b) {
    const std::string path = library.FileOf(b).str();
    fuzz::WriteFile(path, parts[b - 1]);
    selection.flag[b - 1] = 1;
    books.push_back(search::plain::ReadLines(path));
  }

  fuzz::Require(search::WriteWordIndex(library).status == platform::kOk, "no index written");
  const std::string file = search::WordIndexFile(library);
  std::string index = ReadFile(file);
  for (const Damage& damage : damages) {
    if (index.empty()) break;
    char& byte = index[damage.at % index.size()];
    byte = static_cast<char>(byte ^ static_cast<char>(damage.flip));
  }
  fuzz::WriteFile(file, forged ? search::WithHashesRenewed(index) : index);

  std::string problem;
  const std::unique_ptr<const search::WordIndex> opened = search::WordIndex::Open(library, problem);
  search::BookFiles files(library);
  ReferenceSink sink;
  if (opened == nullptr) {
    search::SearchCriterion(files, selection, String255(criterion), n, sink);
  } else {
    const search::IndexEconomy always{
        .gapWorthSkipping = 0, .bytesALineMustSave = 0, .smallestBook = 0, .mostLines = 0};
    search::IndexedBooks indexed(files, *opened, (mode & 2) != 0 ? search::IndexEconomy() : always);
    search::SearchCriterion(indexed, selection, String255(criterion), n, sink);
  }
  if (!forged) {
    fuzz::Require(sink.found == search::plain::Search(books, criterion, n),
                  "the search through the index and the plain search differ",
                  [&] { return fuzz::Quoted(criterion) + " at " + std::to_string(n) + " verses"; });
  }
  return 0;
}
