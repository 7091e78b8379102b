// A search over books of any content: the reader's piece size and loops, a verse count, a
// criterion (one of a few, or one of the input's own), then the bytes of up to three book files.
// Small pieces make lines, words and CR LF pairs cross piece ends in inputs of a few hundred
// bytes. The engine must give the plain search's references and release every memory block it
// took.
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "memory/blocks.h"
#include "platform/arena.h"
#include "search/book_reader.h"
#include "search/found_list_sink.h"
#include "search/library.h"
#include "search/plain_search.h"
#include "search/search_run.h"

namespace {

// Words that turn up in short random text, and every operator form.
constexpr const char* kCriteria[] = {
    "a",           "e & t", "(a | b) & c", "x|y|z", "ab & ba",  "1:1",   "THE",
    "a & (b | c)", "\x82",  "e&a&i&o",     "((a))", "a | \x1F", "  & a", "aaaaaaaaaaaaaaaa",
    "GEN 1",       "a & a", "z | (y & x)",
};
constexpr std::size_t kCriterionCount = sizeof kCriteria / sizeof kCriteria[0];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const std::uint8_t reading = input.Byte();
  search::ReaderSettings& settings = search::BookReaderSettings();
  settings.pieceBytes = (reading & 0x40) != 0 ? std::size_t{1} << 16 : 256 + (reading & 0x3F) * 7;
  settings.vectorScan = (reading & 0x80) != 0;
  const auto n = static_cast<std::uint8_t>(1 + input.Byte() % 9);
  const std::uint8_t choice = input.Byte();
  std::string criterion =
      choice < kCriterionCount ? kCriteria[choice] : std::string(input.Until('\n').substr(0, 60));
  while (!criterion.empty() && criterion.back() == ' ') criterion.pop_back();
  while (!criterion.empty() && criterion.front() == ' ') criterion.erase(0, 1);
  if (criterion.empty()) return 0;

  // The books are cut from the rest at the places the next two bytes name.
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

  if (memory::LargestFreeBlock() != static_cast<std::int32_t>(platform::kConventionalBytes)) {
    platform::ConventionalMemory().Reset(platform::kConventionalBytes);  // the first run only
  }
  search::FoundList head = memory::kNil;
  search::FoundListSink records(head);
  search::SearchCriterion(library, selection, String255(criterion), n, records);
  std::vector<std::string> engine;
  for (search::FoundList node = head; node != memory::kNil; node = search::NodeAt(node)->Next) {
    engine.push_back(search::NodeAt(node)->Reference.str());
  }
  search::FreeFoundList(head);
  fuzz::Require(engine == search::plain::Search(books, criterion, n),
                "the engine and the plain search differ",
                [&] { return fuzz::Quoted(criterion) + " at " + std::to_string(n) + " verses"; });
  fuzz::Require(
      memory::LargestFreeBlock() == static_cast<std::int32_t>(platform::kConventionalBytes),
      "memory blocks left over");
  return 0;
}
