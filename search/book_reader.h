// Reading a book for a search: the book is read in pieces of fixed size, the criterion's words
// are looked for through each piece at once, and the verse window is worked out only at the
// lines that hold a word. Between such lines nothing can match (a line without a word cannot
// turn a window that did not match into one that does), and the window at a line is fixed by
// the lines just before it: at most 40, back to the verse start that follows the last match.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "search/extended_criterion.h"
#include "search/line_source.h"
#include "search/search_plan.h"
#include "search/search_sink.h"
#include "search/tokenizer.h"
#include "search/verse_window.h"
#include "search/word_scan.h"

namespace search {

// A line of the window, copied out of its piece: only its first 80 characters take part.
struct WindowLine {
  char text[80];
  std::uint8_t length;
  bool verseStart;
  std::uint32_t words;  // bit w: word w stands in the line's first 80 characters
};

struct BookReader {
  WordScan scan;        // the criterion's words
  std::uint8_t verses;  // N
  SearchPlan plan;
  int book;             // the book being read
  SearchSink* sink;     // nil: a book's reading is not under way
  VerseWindow* window;  // where a matching window is written out for a sink that asks
  bool stopped;         // the sink said stop: nothing more is read
  bool leftOut;         // the sink could not record a match
  // The piece of the book being read, and room for the vector loops; left unfilled, since
  // every byte looked at is read first.
  std::unique_ptr<char[]> piece;
  std::size_t pieceSize;

  // The window as of the last line that entered it and was looked at, oldest line first.
  WindowLine held[kWindowLines];
  int heldCount;
  std::size_t heldEndsAt;  // where the line after the held lines starts in the piece
  bool waitingForVerse;    // the window is empty: lines are passed over up to a verse start
  std::size_t verseFrom;   // where that verse start is looked for in the piece
  bool everyLine;          // a match could not be recorded: every line is looked at

  std::uint64_t linesCounted;  // lines ended before countedTo (and before the piece)
  std::size_t countedTo;
  std::uint64_t progressLine;  // the last line the progress line was brought up to
  std::uint32_t matchCount;

  std::uint8_t answer[1u << kMaxWords];  // per set of words seen: 0 not known, 1 'F', 2 'T'

  // The criterion, a plain one as the extended language says it (plain_criterion.h). Its words
  // in the scan bound the answer, which the window's verse text then gives unless the words
  // decide it alone (a plain criterion's); with a ! (a line that drops out of the window can
  // make it hold) or more words than the scan holds, every line is looked at. A ! says "none in
  // these verses", so a window with one is judged only when its newest verse is complete,
  // before the next verse start enters (or at the end of the book).
  const extended::Criterion* extended;
  const extended::FieldValues* fieldValues;  // what its field terms look in (nil: nothing)
  extended::FieldWindow fieldWindow;
  extended::Criterion plain;  // a plain criterion's, which `extended` then names
  extended::ScanBound bound;
  bool wordsDecide;
  bool allLines;
  bool wholeVerses;
  extended::WindowText text;
};

// A reader of its own for a run or a thread, on the heap (its answers take 32 KiB).
std::unique_ptr<BookReader> NewBookReader();

// For a prepared reader: whether a source that reads only around the lines holding its words
// may leave a book unread whose lines hold no more of them than `wordsInAnyLine` (bit w: word
// w), no window of it being able to match.
bool NeedsNoReading(BookReader& reader, std::uint32_t wordsInAnyLine);

// Pre: tokens is a valid criterion (not answered 'E'); n is 1 to 9. With accents folded, a
// word typed without accents finds its forms with them.
void PrepareReader(BookReader& reader, const TokenList& tokens, std::uint8_t n,
                   const SearchPlan& plan, bool accentsFolded = false);
// The same for an extended criterion, which must outlive the reading, as must the values its
// field terms look in (none: they stand nowhere). Pre: n is 1 to 9.
void PrepareExtendedReader(BookReader& reader, const extended::Criterion& criterion, std::uint8_t n,
                           const SearchPlan& plan,
                           const extended::FieldValues* fieldValues = nullptr);
// Reads book k, open in source, to its end (character 26, its physical end or a read error),
// reporting each progress line and each matching window to the sink (its lines written out
// into `window` when the sink asks). False when the sink said stop; reader.leftOut tells
// whether it left a match out.
bool ReadBook(BookReader& reader, int book, LineSource& source, VerseWindow& window,
              SearchSink& sink);

}  // namespace search
