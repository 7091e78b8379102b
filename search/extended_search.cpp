#include "search/extended_search.h"

#include "memory/blocks.h"
#include "search/book_reader.h"

namespace search {
namespace {

BookReader& Reader() {
  static BookReader reader;
  return reader;
}

class Records : public BookReport {
 public:
  Records(FoundList& found, FoundList& tail) : found_(found), tail_(tail) {}
  void Progress(std::uint32_t, std::uint32_t) override {}
  bool Record(const VerseWindow& window) override {
    AppendFound(window, found_, &tail_);
    return true;
  }
  FoundList& found_;
  FoundList& tail_;
};

}  // namespace

SearchResult SearchExtended(const BookTable& table, const extended::Criterion& criterion,
                            std::uint8_t n, FoundList& found, SearchProgress*) {
  SearchResult result;
  FoundList tail = memory::kNil;
  for (int i = 1; i <= kBooks && !table[i].Title.empty(); ++i) {
    memory::MemoryBlock block = memory::kNil;
    memory::AllocBlock(block, sizeof(VerseWindow));
    VerseWindow* window = memory::BlockAs<VerseWindow>(block);
    platform::File file;
    platform::OpenFile(file, table[i].FileName.view(), platform::OpenMode::kRead);
    BookReader& reader = Reader();
    PrepareExtendedReader(reader, criterion, n);
    Records records(found, tail);
    ReadBook(reader, file, *window, records, false);
    platform::CloseFile(file);
    memory::FreeBlock(block);
  }
  return result;
}

}  // namespace search
