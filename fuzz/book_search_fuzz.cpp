// A search over books of any content: the reader's piece size and loops, a verse count, a
// criterion (one of a few, or one of the input's own), then the bytes of up to three book files.
// Small pieces make lines, words and CR LF pairs cross piece ends in inputs of a few hundred
// bytes. The engine must give the plain search's references and release every memory block it
// took.
#include <string>
#include <vector>

#include "fuzz/fuzz_books.h"
#include "fuzz/fuzz_support.h"
#include "memory/blocks.h"
#include "platform/arena.h"
#include "search/book_reader.h"
#include "search/found_list_sink.h"
#include "search/plain_search.h"
#include "search/search_run.h"
#include "text/library.h"

namespace {

// Words that turn up in short random text, and every operator form.
constexpr const char* kCriteria[] = {
    "a",           "e & t", "(a | b) & c", "x|y|z", "ab & ba",  "1:1",   "THE",
    "a & (b | c)", "\x82",  "e&a&i&o",     "((a))", "a | \x1F", "  & a", "aaaaaaaaaaaaaaaa",
    "GEN 1",       "a & a", "z | (y & x)",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const std::uint8_t reading = input.Byte();
  search::SearchPlan plan;
  plan.pieceBytes = (reading & 0x40) != 0 ? std::size_t{1} << 16 : 256 + (reading & 0x3Fu) * 7;
  plan.vectorScan = (reading & 0x80) != 0;
  const auto n = static_cast<std::uint8_t>(1 + input.Byte() % 9);
  const std::string criterion = fuzz::TakeCriterion(input, kCriteria);
  if (criterion.empty()) return 0;
  const fuzz::Books books = fuzz::TakeBooks(input);

  if (memory::LargestFreeBlock() != static_cast<std::int32_t>(platform::kConventionalBytes)) {
    platform::ConventionalMemory().Reset(platform::kConventionalBytes);  // the first run only
  }
  search::FoundList head = memory::kNil;
  search::FoundListSink records(head);
  search::SearchCriterion(books.library, books.selection, String255(criterion), n, plan, records);
  std::vector<std::string> engine;
  for (search::FoundList node = head; node != memory::kNil; node = search::NodeAt(node)->Next) {
    engine.push_back(search::NodeAt(node)->Reference.str());
  }
  search::FreeFoundList(head);
  fuzz::Require(engine == search::plain::Search(books.lines, criterion, n),
                "the engine and the plain search differ",
                [&] { return fuzz::Quoted(criterion) + " at " + std::to_string(n) + " verses"; });
  fuzz::Require(
      memory::LargestFreeBlock() == static_cast<std::int32_t>(platform::kConventionalBytes),
      "memory blocks left over");
  return 0;
}
