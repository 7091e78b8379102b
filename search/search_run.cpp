/*
 * Runs a criterion over the selected books, one after another. SearchCriterion puts the token list
 * in an arena block and checks it, SearchBooks walks the books, and each is read by SearchBook
 * with a window from the arena. What happened to a book comes back as a BookRead, which
 * SearchBooks folds into the one SearchResult. A single reader serves the whole run, so it is
 * prepared again for each book once that book is open.
 */
#include "search/search_run.h"

#include <memory>

#include "memory/blocks.h"
#include "search/book_reader.h"
#include "search/evaluator.h"

namespace search {

BookRead SearchBook(int book, LineSource& source, BookReader& reader, const PrepareReading& prepare,
                    VerseWindow& window, SearchSink& sink) {
  BookRead read;
  if (!sink.BookStarted(book)) {
    read.outcome = BookOutcome::kStopped;
    return read;
  }
  read.openError = source.Open(book);
  // Leaving here skips Close and BookFinished: the sink has seen the book start but not finish.
  if (read.openError != platform::kOk) {
    read.outcome = BookOutcome::kNotOpened;
    return read;
  }
  prepare(reader);
  const bool readOn = ReadBook(reader, book, source, window, sink);
  read.leftOut = reader.leftOut;
  source.Close();
  // The source is closed by now whichever way reading ended; after a stop, BookFinished is not
  // called.
  if (!readOn || !sink.BookFinished()) read.outcome = BookOutcome::kStopped;
  return read;
}

namespace {

// One book read with its verse window in a block of the arena; passed over when there is no
// memory for the window.
BookRead ReadBookInArena(int book, LineSource& source, BookReader& reader,
                         const PrepareReading& prepare, SearchSink& sink) {
  memory::MemoryBlock block = memory::kNil;
  memory::AllocBlock(block, sizeof(VerseWindow));
  VerseWindow* window = memory::BlockAs<VerseWindow>(block);
  if (window == nullptr) return BookRead{BookOutcome::kPassedOver};
  // No constructor runs on the arena's block, so the window has to be cleared before its first
  // use.
  ClearWindow(*window);
  const BookRead read = SearchBook(book, source, reader, prepare, *window, sink);
  memory::FreeBlock(block);
  return read;
}

}  // namespace

SearchResult SearchBooks(LineSource& source, const text::BookSelection& selection, SearchSink& sink,
                         const PrepareReading& prepare) {
  SearchResult result;
  const std::unique_ptr<BookReader> reader = NewBookReader();
  for (int book = 1; book <= text::kBooks; ++book) {
    if (!selection.Selected(book)) continue;
    // Too little memory for a book: it is passed over without notice.
    if (memory::LargestFreeBlock() <= kBookMemory) {
      // The test includes the guard itself: a largest block of exactly 4096 bytes passes the book
      // over. Later books are still tried.
      result.matchesLeftOut = true;
      continue;
    }
    const BookRead read = ReadBookInArena(book, source, *reader, prepare, sink);
    // Folded in before the outcomes are looked at, so a book that stops the run still reports the
    // matches it left out.
    result.matchesLeftOut = result.matchesLeftOut || read.leftOut;
    // The window's allocation can fail even after the memory test above has passed.
    if (read.outcome == BookOutcome::kPassedOver) result.matchesLeftOut = true;
    if (read.outcome == BookOutcome::kStopped) {
      result.outcome = SearchOutcome::kStopped;
      break;
    }
    if (read.outcome == BookOutcome::kNotOpened) {
      result.outcome = SearchOutcome::kBookNotOpened;
      result.unopenedBook = book;
      result.openError = read.openError;
      break;
    }
  }
  return result;
}

SearchResult SearchCriterion(LineSource& source, const text::BookSelection& selection,
                             const String255& criterion, std::uint8_t n, const SearchPlan& plan,
                             SearchSink& sink, bool accentsFolded) {
  SearchResult result;
  memory::MemoryBlock block = memory::kNil;
  memory::AllocBlock(block, sizeof(TokenList));
  TokenList* tokens = memory::BlockAs<TokenList>(block);
  if (tokens == nullptr) {
    result.outcome = SearchOutcome::kNoMemory;
    return result;
  }
  TokenizeCriterion(criterion, *tokens);
  // This evaluation, before any book is opened, only sorts out invalid criteria; its true or false
  // answer is not used.
  if (EvaluateCriterion(*tokens) == kInvalid) {
    memory::FreeBlock(block);
    result.outcome = SearchOutcome::kInvalidCriterion;
    return result;
  }
  const TokenList& list = *tokens;
  // The lambda holds the token list and the plan by reference and is called for every book opened,
  // so the list's block may be freed only after SearchBooks returns.
  result =
      SearchBooks(source, selection, sink, [&list, n, &plan, accentsFolded](BookReader& reader) {
        PrepareReader(reader, list, n, plan, accentsFolded);
      });
  memory::FreeBlock(block);
  return result;
}

SearchResult SearchCriterion(const text::Library& library, const text::BookSelection& selection,
                             const String255& criterion, std::uint8_t n, const SearchPlan& plan,
                             SearchSink& sink, bool accentsFolded) {
  BookFiles files(library);
  return SearchCriterion(files, selection, criterion, n, plan, sink, accentsFolded);
}

}  // namespace search
