// A search over the selected books of a library: reads every book through the verse window and
// hands every matching window to the sink the caller gives. Draws nothing and ends nothing:
// what happened is returned. Two searches may run side by side; book_pool.h reads books on
// several threads at once, each with its own sink.
#pragma once

#include <cstdint>
#include <functional>

#include "base/short_string.h"
#include "search/line_source.h"
#include "search/search_plan.h"
#include "search/search_sink.h"
#include "search/tokenizer.h"
#include "search/verse_window.h"
#include "text/book_table.h"
#include "text/library.h"

namespace search {

inline constexpr const char* RevisionText = "Veradyne Bible Search Module Revision 1.01d";
// What a program prints before it ends when a book of a search cannot be opened.
inline constexpr const char* kSubsystemFailedLine = "Veradyne Software Subsystem failed.  Error 1.";

// Free memory a run needs to start, a book to be searched, a window to be evaluated.
inline constexpr std::int32_t kRunMemory = 8192;
inline constexpr std::int32_t kBookMemory = 4096;
inline constexpr std::int32_t kEvaluationMemory = 2048;

enum class SearchOutcome : std::uint8_t {
  kSearched,
  kInvalidCriterion,
  kBookNotOpened,
  kStopped,   // the sink said stop; the books before it are searched
  kNoMemory,  // no block for the token list: nothing was searched
};

struct SearchResult {
  SearchOutcome outcome = SearchOutcome::kSearched;
  // For kBookNotOpened: the book (1 to 66) and the DOS error code its opening answered. The
  // books before it are searched, their matches given to the sink; this book was started and
  // not finished.
  int unopenedBook = 0;
  int openError = 0;
  // Some matches were not recorded, or a book was passed over, because free memory fell
  // below its guard: what the sink received is not the whole answer.
  bool matchesLeftOut = false;
};

// Tokenizes the criterion, refuses an invalid one, and searches the selected books in catalogue
// order on this thread with n verses (1 to 9), each read from source as the plan says, every
// match to sink; stops at a book that cannot be opened. The token list and each book's verse
// window are blocks of the arena, a book is passed over when free memory is at its guard, and
// the sink may leave a match out (with a plan that does not narrow). With accents folded, a
// word typed without accents finds its forms with them.
SearchResult SearchCriterion(LineSource& source, const text::BookSelection& selection,
                             const String255& criterion, std::uint8_t n, const SearchPlan& plan,
                             SearchSink& sink, bool accentsFolded = false);
// The same over the library's book files.
SearchResult SearchCriterion(const text::Library& library, const text::BookSelection& selection,
                             const String255& criterion, std::uint8_t n, const SearchPlan& plan,
                             SearchSink& sink, bool accentsFolded = false);

enum class BookOutcome : std::uint8_t {
  kRead,
  kPassedOver,  // no memory for its verse window: the book was not read
  kNotOpened,
  kStopped,  // the sink said stop
};

struct BookRead {
  BookOutcome outcome = BookOutcome::kRead;
  int openError = 0;     // kNotOpened: the DOS error code of the opening
  bool leftOut = false;  // the sink could not record a match
};

struct BookReader;
// Sets a book's reader to the criterion, verse count and plan of the run.
using PrepareReading = std::function<void(BookReader&)>;

// One book (1 to 66) with the reader as `prepare` sets it, outside the arena: the sink told it
// starts, the book opened, read (matches written out into `window` when the sink asks), closed,
// and the sink told it is finished.
BookRead SearchBook(int book, LineSource& source, BookReader& reader, const PrepareReading& prepare,
                    VerseWindow& window, SearchSink& sink);

// The selected books in catalogue order on this thread, each read with the reader as `prepare`
// sets it and its window in the arena; stops at a book that cannot be opened. What
// SearchCriterion does once the criterion is valid.
SearchResult SearchBooks(LineSource& source, const text::BookSelection& selection, SearchSink& sink,
                         const PrepareReading& prepare);

}  // namespace search
