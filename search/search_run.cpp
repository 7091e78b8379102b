#include "search/search_run.h"

#include <string_view>

#include "memory/blocks.h"
#include "platform/files.h"
#include "search/evaluator.h"
#include "search/verse_window.h"
#include "search/window_matcher.h"

namespace search {
namespace {

// The matcher's scratch, prepared afresh for every book; too large for the stack.
WindowMatcher& Matcher() {
  static WindowMatcher matcher;
  return matcher;
}

// The progress is brought up to date every 32 lines read.
constexpr std::uint32_t kProgressEvery = 32;

}  // namespace

int SearchBook(std::uint8_t n, TokenList& tokens, const ShortString<30>& title,
               const ShortString<79>& fileName, FoundList& found, FoundList& tail,
               SearchProgress* progress) {
  memory::MemoryBlock block = memory::kNil;
  memory::AllocBlock(block, sizeof(VerseWindow));
  VerseWindow* window = memory::BlockAs<VerseWindow>(block);
  // Without its window the book cannot be read; it is passed over.
  if (window == nullptr) return platform::kOk;
  ClearWindow(*window);
  std::uint32_t linesRead = 0;
  std::uint32_t matchCount = 0;

  if (progress != nullptr) progress->BookStarted(title);

  platform::File file;
  const int opened = platform::OpenFile(file, fileName.view(), platform::OpenMode::kRead);
  if (opened != platform::kOk) {
    memory::FreeBlock(block);
    return opened;
  }

  // The book is read whole, so that the window's lines can stay where they were read.
  std::string_view text;
  platform::BufferRestOfFile(file, text);
  WindowMatcher& matcher = Matcher();
  PrepareMatcher(matcher, tokens, text);
  std::string_view line;
  while (!platform::AtEndOfText(file)) {
    if (!TakeBookLine(file, matcher, linesRead, line)) break;
    HoldLine(matcher, line, n);
    if (progress != nullptr && linesRead % kProgressEvery == 0) {
      progress->LinesRead(linesRead, matchCount);
    }
    // Free memory changes only when a match is recorded, so one measure serves every word
    // of the step; it is taken only when the words found make the criterion hold.
    if (WindowMatches(matcher) && memory::LargestFreeBlock() > kEvaluationMemory) {
      CopyWindow(matcher, *window);
      AppendFound(*window, found, &tail);
      EmptyHeldLines(matcher);
      ++matchCount;
    }
  }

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
  if (EvaluateCriterion(*tokens) == 'E') {
    memory::FreeBlock(block);
    result.outcome = SearchOutcome::kInvalidCriterion;
    return result;
  }
  FoundList tail = memory::kNil;
  for (int i = 1; i <= kBooks && !table[i].Title.empty(); ++i) {
    // Too little memory for a book: it is passed over without notice.
    if (memory::LargestFreeBlock() <= kBookMemory) continue;
    const int opened =
        SearchBook(n, *tokens, table[i].Title, table[i].FileName, found, tail, progress);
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
