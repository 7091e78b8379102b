#include "search/search_run.h"

#include <string_view>

#include "memory/blocks.h"
#include "platform/files.h"
#include "search/book_reader.h"
#include "search/evaluator.h"
#include "search/verse_window.h"

namespace search {
namespace {

// The reader's scratch and piece, prepared afresh for every book; too large for the stack.
BookReader& Reader() {
  static BookReader reader;
  return reader;
}

// The book's progress and its found list.
class BookRecords : public BookReport {
 public:
  BookRecords(FoundList& found, FoundList& tail, SearchProgress* progress)
      : found_(found), tail_(tail), progress_(progress) {}
  void Progress(std::uint32_t linesRead, std::uint32_t matchCount) override {
    progress_->LinesRead(linesRead, matchCount);
  }
  bool Record(const VerseWindow& window) override {
    // Free memory changes only when a match is recorded, so one measure serves every word
    // of the step; it is taken only when the words found make the criterion hold.
    if (memory::LargestFreeBlock() <= kEvaluationMemory) {
      leftOut_ = true;
      return false;
    }
    AppendFound(window, found_, &tail_);
    return true;
  }
  bool LeftOut() const { return leftOut_; }

 private:
  FoundList& found_;
  FoundList& tail_;
  SearchProgress* progress_;
  bool leftOut_ = false;
};

}  // namespace

int SearchBook(std::uint8_t n, TokenList& tokens, const ShortString<30>& title,
               const ShortString<79>& fileName, FoundList& found, FoundList& tail,
               SearchProgress* progress, bool* leftOut) {
  memory::MemoryBlock block = memory::kNil;
  memory::AllocBlock(block, sizeof(VerseWindow));
  VerseWindow* window = memory::BlockAs<VerseWindow>(block);
  // Without its window the book cannot be read; it is passed over.
  if (window == nullptr) {
    if (leftOut != nullptr) *leftOut = true;
    return platform::kOk;
  }
  ClearWindow(*window);

  if (progress != nullptr && !progress->BookStarted(title)) {
    memory::FreeBlock(block);
    return kProgressFailed;
  }

  platform::File file;
  const int opened = platform::OpenFile(file, fileName.view(), platform::OpenMode::kRead);
  if (opened != platform::kOk) {
    memory::FreeBlock(block);
    return opened;
  }

  BookReader& reader = Reader();
  PrepareReader(reader, tokens, n);
  BookRecords records(found, tail, progress);
  ReadBook(reader, file, *window, records, progress != nullptr);
  if (leftOut != nullptr && records.LeftOut()) *leftOut = true;

  platform::CloseFile(file);
  if (progress != nullptr) progress->BookFinished();
  memory::FreeBlock(block);
  return platform::kOk;
}

SearchResult SearchCriterion(const BookTable& table, const String255& criterion, std::uint8_t n,
                             FoundList& found, SearchProgress* progress) {
  SearchResult result;
  memory::MemoryBlock block = memory::kNil;
  memory::AllocBlock(block, sizeof(TokenList));
  TokenList* tokens = memory::BlockAs<TokenList>(block);
  if (tokens == nullptr) return result;
  TokenizeCriterion(criterion, *tokens);
  if (EvaluateCriterion(*tokens) == kInvalid) {
    memory::FreeBlock(block);
    result.outcome = SearchOutcome::kInvalidCriterion;
    return result;
  }
  FoundList tail = memory::kNil;
  for (int i = 1; i <= kBooks && !table[i].Title.empty(); ++i) {
    // Too little memory for a book: it is passed over without notice.
    if (memory::LargestFreeBlock() <= kBookMemory) {
      result.matchesLeftOut = true;
      continue;
    }
    const int opened = SearchBook(n, *tokens, table[i].Title, table[i].FileName, found, tail,
                                  progress, &result.matchesLeftOut);
    if (opened == kProgressFailed) {
      result.outcome = SearchOutcome::kProgressFailed;
      break;
    }
    if (opened != platform::kOk) {
      result.outcome = SearchOutcome::kBookNotOpened;
      result.unopenedFile = table[i].FileName;
      result.openError = opened;
      break;
    }
  }
  memory::FreeBlock(block);
  return result;
}

}  // namespace search
