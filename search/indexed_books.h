// A library's books read through its index (word_index.h): a reader narrowed to words reads each
// book only in stretches around the lines that hold them. A stretch begins at a verse start at
// or before every line of the window at its first line holding a word (back to the Nth verse
// start, at most 40 lines), so every window a reading of the whole book would judge lies
// within it; the reader begins each stretch afresh at that verse start, and a window it opens
// there holds the same lines as one opened earlier. A book the index
// does not know as its file now is, or whose part of the index does not check, is read whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "search/book_reader.h"
#include "search/line_source.h"
#include "search/verse_window.h"
#include "search/word_index.h"
#include "text/book_table.h"
#include "text/library.h"

namespace search {

// What the index did for the books read through it.
struct IndexUse {
  int narrowed = 0;   // books read in stretches
  int readWhole = 0;  // books whose words stand in so many lines that they were read whole
  bool changed[text::kBooks] =
      {};  // books read whole: changed since the index was made, or not in it
  bool damaged[text::kBooks] = {};  // books read whole: their part of the index does not check
};

// When going from line to line is not worth it; tests go always.
struct IndexEconomy {
  // Text between stretches shorter than this is read through: skipping it would save less
  // than the reads that find where to skip to.
  std::uint64_t gapWorthSkipping = 16 * 1024;
  // A book whose lines holding the words are more than one in this many of its bytes is read
  // whole: reading through is then about as quick (0: never).
  std::uint64_t bytesALineMustSave = 2048;
  // A smaller book is read whole: reading through it is about as quick as reading its part of
  // the index.
  std::uint64_t smallestBook = 512 * 1024;
  // A book whose words stand in more lines is read whole, so that a thread keeps at most this
  // many of them whatever the book's size (0: no bound).
  std::uint64_t mostLines = 32768;
};

// What the index did, summed over the sources of one search (one a thread).
class IndexTally {
 public:
  IndexUse Use() const;

 private:
  friend class IndexedBooks;
  friend text::BookSelection BooksToOpen(const text::Library&, const text::BookSelection&,
                                         const WordIndex&, BookReader&, IndexTally&);
  mutable std::mutex mutex_;
  IndexUse use_;
};

// The books of `selection` a search by the prepared reader through the index needs to open:
// a book the index knows as its file now is, in none of whose lines the words can match, is
// left out, and counted as read only around those lines.
text::BookSelection BooksToOpen(const text::Library& library, const text::BookSelection& selection,
                                const WordIndex& index, BookReader& reader, IndexTally& tally);

class IndexedBooks final : public LineSource, public StretchReading {
 public:
  // The books of `books` through the index, what it did added to tally.
  IndexedBooks(BookBytes& books, const WordIndex& index, IndexTally& tally,
               IndexEconomy economy = IndexEconomy());

  int Open(int book) override;
  int Read(char* into, std::size_t room, std::size_t& got) override;
  void Close() override;
  StretchReading* Stretches() override { return this; }
  void NarrowTo(const WordScan& scan, int verses, bool wholeVerses,
                const WordsMayHold& mayHold) override;
  bool NextStretch() override;

 private:
  // From a verse start up to the end of the line that starts at `last`, the last in it holding
  // a word; where that line ends is found as the stretch is read.
  static constexpr std::uint64_t kEndNotFound = ~std::uint64_t{0};
  struct Stretch {
    std::uint64_t from;
    std::uint64_t last;
    std::uint64_t to;
  };
  // The lines holding words where a window may match: one whose lines, starting at most 40
  // lines back, hold words that may.
  void KeepLinesThatMayMatch(const std::vector<WordIndex::WordLine>& lines,
                             std::uint64_t longestLine, const WordsMayHold& mayHold);
  // The lines holding words. With words that every window that may match holds, only the lines
  // of the longest that have a line of each of the others within a window's reach, and the
  // lines of the other words within reach of those.
  BookLines ListLines(const WordScan& scan, const WordsMayHold& mayHold,
                      const platform::FileStamp& stamp, std::uint64_t& longestLine);
  bool PlanStretches();
  // The most lines holding the words that are worth going to in a book of this size.
  std::uint64_t MostLines(std::uint64_t bookBytes) const;
  // A verse start, no earlier than floor, at or before every line that the window at the line
  // starting at `start` may hold: the lines back to its Nth verse start, at most 40.
  bool VerseStartBefore(std::uint64_t start, std::uint64_t floor, std::uint64_t& verse);
  // Where the text after the line starting at `last` reaches its Nth verse start, the end of
  // the text or of the file; false when it cannot be read.
  bool NthVerseStartAfter(std::uint64_t last, std::uint64_t& end);

  BookBytes& books_;
  const WordIndex& index_;
  IndexTally& tally_;
  IndexEconomy economy_;
  int book_ = 0;
  int verses_ = 1;  // N
  bool wholeVerses_ = false;
  bool narrowed_ = false;
  std::vector<WordIndex::WordLine> lines_;   // holding a word
  std::vector<WordIndex::WordLine> others_;  // of the words not needed, near the needed one's
  std::vector<std::uint32_t> starts_;        // of those where a window may match
  std::vector<Stretch> stretches_;
  std::size_t next_ = 0;  // the stretch being read
  std::uint64_t at_ = 0;  // where in it
  std::vector<char> scratch_;
};

}  // namespace search
