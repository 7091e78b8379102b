// A search over the selected books: reads every book into the verse window and records every
// matching window in the found list. Draws nothing and ends nothing: what happened is returned.
#pragma once

#include <cstdint>

#include "base/short_string.h"
#include "search/book_table.h"
#include "search/found_list.h"
#include "search/tokenizer.h"

namespace search {

inline constexpr const char* RevisionText = "Veradyne Bible Search Module Revision 1.01d";
// What a program prints before it ends when a book of a search cannot be opened.
inline constexpr const char* kSubsystemFailedLine = "Veradyne Software Subsystem failed.  Error 1.";

// Free memory a run needs to start, a book to be searched, a window to be evaluated.
inline constexpr std::int32_t kRunMemory = 8192;
inline constexpr std::int32_t kBookMemory = 4096;
inline constexpr std::int32_t kEvaluationMemory = 2048;

// What a search reports while it reads the books; the screens show it in a window, the
// command line passes none.
class SearchProgress {
 public:
  // A book is about to be opened; false when its progress cannot be shown, which stops the
  // run before the book.
  virtual bool BookStarted(const ShortString<30>& title) = 0;
  // Every 32 lines read: the lines read in the book so far and the verses it matched.
  virtual void LinesRead(std::uint32_t linesRead, std::uint32_t matchCount) = 0;
  // The book has been read to its end and closed.
  virtual void BookFinished() = 0;

 protected:
  ~SearchProgress() = default;
};

enum class SearchOutcome : std::uint8_t {
  kSearched,
  kInvalidCriterion,
  kBookNotOpened,
  kProgressFailed,  // the progress of a book could not be shown; the books before it searched
};

struct SearchResult {
  SearchOutcome outcome = SearchOutcome::kSearched;
  // For kBookNotOpened: the book's file and the DOS error code its opening answered. The
  // books before it are searched, their matches in the found list; the progress of this book
  // was started and not finished.
  ShortString<79> unopenedFile;
  int openError = 0;
  // Some matches were not recorded, or a book was passed over, because free memory fell
  // below its guard: the found list is not the whole answer.
  bool matchesLeftOut = false;
};

// Tokenizes the criterion, refuses an invalid one, and searches the books of the compacted
// table in order with n verses (1 to 9), appending to found; stops at a book that cannot be
// opened.
SearchResult SearchCriterion(const BookTable& table, const String255& criterion, std::uint8_t n,
                             FoundList& found, SearchProgress* progress = nullptr);

// Reads one book's file through the verse window and records every matching window. tail is
// the last node of found, kept from book to book (nil at first) so that an append need not
// walk the list. Returns the DOS error code of opening the file (0 when it was read), or
// kProgressFailed when the progress refused the book; sets *leftOut when a match could not be
// recorded for want of memory.
// SearchBook's answer when the progress could not be shown; no DOS error code is negative.
inline constexpr int kProgressFailed = -1;
int SearchBook(std::uint8_t n, TokenList& tokens, const ShortString<30>& title,
               const ShortString<79>& fileName, FoundList& found, FoundList& tail,
               SearchProgress* progress, bool* leftOut = nullptr);

}  // namespace search
