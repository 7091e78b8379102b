#include "search/search_run.h"

#include "memory/blocks.h"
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

// Reads one book with the reader as `prepare` sets it.
BookRead ReadPreparedBook(int book, LineSource& source, SearchSink& sink,
                          const PrepareReading& prepare) {
  BookRead read;
  memory::MemoryBlock block = memory::kNil;
  memory::AllocBlock(block, sizeof(VerseWindow));
  VerseWindow* window = memory::BlockAs<VerseWindow>(block);
  if (window == nullptr) {
    read.outcome = BookOutcome::kPassedOver;
    return read;
  }
  ClearWindow(*window);

  if (!sink.BookStarted(book)) {
    memory::FreeBlock(block);
    read.outcome = BookOutcome::kStopped;
    return read;
  }
  read.openError = source.Open(book);
  if (read.openError != platform::kOk) {
    memory::FreeBlock(block);
    read.outcome = BookOutcome::kNotOpened;
    return read;
  }

  BookReader& reader = Reader();
  prepare(reader);
  const bool readOn = ReadBook(reader, source, *window, sink);
  read.leftOut = reader.leftOut;
  source.Close();
  if (!readOn || !sink.BookFinished()) read.outcome = BookOutcome::kStopped;
  memory::FreeBlock(block);
  return read;
}

}  // namespace

BookRead SearchBook(int book, std::uint8_t n, TokenList& tokens, LineSource& source,
                    SearchSink& sink) {
  return ReadPreparedBook(book, source, sink,
                          [&tokens, n](BookReader& reader) { PrepareReader(reader, tokens, n); });
}

SearchResult SearchCriterion(LineSource& source, const BookSelection& selection,
                             const String255& criterion, std::uint8_t n, SearchSink& sink) {
  SearchResult result;
  memory::MemoryBlock block = memory::kNil;
  memory::AllocBlock(block, sizeof(TokenList));
  TokenList* tokens = memory::BlockAs<TokenList>(block);
  if (tokens == nullptr) {
    result.outcome = SearchOutcome::kNoMemory;
    return result;
  }
  TokenizeCriterion(criterion, *tokens);
  if (EvaluateCriterion(*tokens) == kInvalid) {
    memory::FreeBlock(block);
    result.outcome = SearchOutcome::kInvalidCriterion;
    return result;
  }
  TokenList& list = *tokens;
  result = SearchBooks(source, selection, sink,
                       [&list, n](BookReader& reader) { PrepareReader(reader, list, n); });
  memory::FreeBlock(block);
  return result;
}

SearchResult SearchBooks(LineSource& source, const BookSelection& selection, SearchSink& sink,
                         const PrepareReading& prepare) {
  SearchResult result;
  for (int book = 1; book <= kBooks; ++book) {
    if (!selection.Selected(book)) continue;
    // Too little memory for a book: it is passed over without notice.
    if (memory::LargestFreeBlock() <= kBookMemory) {
      result.matchesLeftOut = true;
      continue;
    }
    const BookRead read = ReadPreparedBook(book, source, sink, prepare);
    result.matchesLeftOut = result.matchesLeftOut || read.leftOut;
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

SearchResult SearchCriterion(const Library& library, const BookSelection& selection,
                             const String255& criterion, std::uint8_t n, SearchSink& sink) {
  BookFiles files(library);
  return SearchCriterion(files, selection, criterion, n, sink);
}

}  // namespace search
