// The index of a library's books (text/word_index_file.h, which writes it), read for a search.
// A criterion's word holds no blank, so each place it stands in a line lies within one token:
// the lines holding the tokens that contain the word are every line that holds it. A search
// then reads only stretches of a book around those lines (indexed_books.h), and finds there
// what a reading of the whole book finds.
//
// The file records each book's size and time of change as the index saw it; a book changed
// since is read whole. Every part is checked before it is used (its bounds, and a hash of the
// vocabulary and of each book's table); a damaged index is never trusted. The vocabulary is
// read at the start, a book's table and the lists asked for when it is searched: the rest of
// the file is never read.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <unordered_set>
#include <vector>

#include "platform/files.h"
#include "search/word_scan.h"
#include "text/book_table.h"
#include "text/library.h"
#include "text/word_index_file.h"

namespace search {

// What the index knows of one book.
enum class BookLines : std::uint8_t {
  kListed,    // the line starts are given
  kTooMany,   // the words stand in so many lines that reading the whole book is quicker
  kNotKnown,  // not in the index, or changed since it was made
  kDamaged,   // the book's part of the index does not check
};

class WordIndex {
 public:
  ~WordIndex();
  WordIndex(const WordIndex&) = delete;
  WordIndex& operator=(const WordIndex&) = delete;

  // The library's index, or nil: absent (problem empty) or damaged (problem says how).
  static std::unique_ptr<const WordIndex> Open(const text::Library& library, std::string& problem);

  // A line holding words: its start, and which words of the scan may stand in it (bit w: word
  // w), at least every one that does.
  struct WordLine {
    std::uint32_t start;
    std::uint16_t words;
  };
  // Which lines are wanted: those holding the words in `words` (bit w: word w), and with
  // `near` only those that lie within `reach` bytes of one of its lines (ascending).
  struct LinesWanted {
    std::uint16_t words = 0xFFFF;
    const std::vector<WordLine>* near = nullptr;
    std::uint64_t reach = 0;
  };
  // The lines of book k (1 to 66), by their starts, whose first 80 characters hold a findable
  // word of the scan that is wanted, for the book's file as `stamp` says it is now;
  // `longestLine` gets the bytes of its longest line with its line end. kTooMany when they are
  // more than `mostLines` (counted before any is kept, or with `near` as they are kept). The
  // answer is the same for every thread asking at once.
  BookLines LinesHolding(int book, const platform::FileStamp& stamp, const WordScan& scan,
                         const LinesWanted& wanted, std::uint64_t mostLines,
                         std::vector<WordLine>& lines, std::uint64_t& longestLine) const;

  // The words of the scan that stand in some line of book k (1 to 66) (bit w: word w), when the
  // index knows it as `stamp` says its file is now: a criterion that these words cannot satisfy
  // is found in no line of it, which is then not read at all. False when the index does not
  // know the book or its vocabulary does not check.
  bool WordsInAnyLine(int book, const platform::FileStamp& stamp, const WordScan& scan,
                      std::uint32_t& words) const;

  // Whether a token of the vocabulary holds a letter beyond ASCII (é, ñ, æ, ...); nothing when
  // the vocabulary does not check. The vocabulary read stays for the search that follows.
  std::optional<bool> LettersBeyondAscii() const;

  // Those of the wanted words (upper case) that stand as words (runs of letters) in the
  // vocabulary's tokens; nothing when the vocabulary does not check.
  std::optional<std::unordered_set<std::string>> WordsHeld(
      const std::unordered_set<std::string>& wanted) const;

  using BookPart = text::word_index::BookPart;

 private:
  WordIndex() = default;
  // The tokens holding a findable word of the scan: per token the words it holds (bit w: word
  // w), and the numbers of those holding any, ascending.
  struct TokenSet {
    std::vector<std::uint16_t> words;
    std::vector<std::uint32_t> numbers;
    std::uint16_t inBook[text::kBooks] = {};  // per book, the words some token of it holds
  };
  // Worked out once per criterion, shared by every thread; nil when the vocabulary does not
  // check.
  std::shared_ptr<const TokenSet> TokensHolding(const WordScan& scan) const;

  platform::File file_;  // read from a place only, by any thread at once
  std::uint64_t vocabularyAt_ = 0, vocabularyBytes_ = 0, vocabularyHash_ = 0;
  std::uint32_t tokenCount_ = 0;
  std::uint64_t setsAt_ = 0, setHashesAt_ = 0, setHashesHash_ = 0;
  std::uint32_t SetBlocks() const {
    return (tokenCount_ + text::word_index::kBookSetBlockTokens - 1) /
           text::word_index::kBookSetBlockTokens;
  }
  BookPart books_[text::kBooks];

  // The vocabulary is mapped when a book first asks for its lines, and let go once its tokens
  // are known; false when it does not check. The tokens it holds are counted as the words are
  // found in it; a forged count only hides tokens.
  bool ReadVocabulary() const;
  // Adds to `set` the books of the tokens it holds; false when their part does not check.
  bool ReadBooksOfTokens(TokenSet& set) const;

  mutable std::mutex tokensMutex_;  // for the vocabulary and the tokens
  mutable bool vocabularyRead_ = false;
  mutable bool vocabularySound_ = false;
  mutable platform::MappedBytes vocabulary_;  // and the word scan's room after it
  mutable std::optional<bool> lettersBeyondAscii_;
  mutable std::string tokensFor_;  // the words the set was worked out for
  mutable std::shared_ptr<const TokenSet> tokens_;
};

}  // namespace search
