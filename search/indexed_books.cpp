#include "search/indexed_books.h"

#include <algorithm>

#include "search/verse_window.h"

namespace search {
namespace {

constexpr std::size_t kLookBacks[] = {512, 4 * 1024, 64 * 1024};
// Read past a stretch's last line holding a word, to find where that line ends.
constexpr std::uint64_t kLineEndRead = 4 * 1024;
// Reading a book's part of the index costs about what going to this many lines does.
constexpr std::uint64_t kLinesAPartCosts = 8;

}  // namespace

IndexUse IndexTally::Use() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return use_;
}

text::BookSelection BooksToOpen(const text::Library& library, const text::BookSelection& selection,
                                const WordIndex& index, BookReader& reader, IndexTally& tally) {
  text::BookSelection open = selection;
  int unread = 0;
  for (int book = 1; book <= text::kBooks; ++book) {
    platform::FileStamp stamp;
    std::uint32_t words = 0;
    if (selection.Selected(book) &&
        platform::StampOfFile(library.FileOf(book), stamp) == platform::kOk &&
        index.WordsInAnyLine(book, stamp, reader.scan, words) && NeedsNoReading(reader, words)) {
      open.flag[book - 1] = 0;
      ++unread;
    }
  }
  const std::lock_guard<std::mutex> lock(tally.mutex_);
  tally.use_.narrowed += unread;
  return open;
}

IndexedBooks::IndexedBooks(BookBytes& books, const WordIndex& index, IndexTally& tally,
                           IndexEconomy economy)
    : books_(books), index_(index), tally_(tally), economy_(economy) {}

int IndexedBooks::Open(int book) {
  book_ = book;
  narrowed_ = false;
  return books_.Open(book);
}

void IndexedBooks::Close() {
  narrowed_ = false;
  books_.Close();
}

std::uint64_t IndexedBooks::MostLines(std::uint64_t bookBytes) const {
  std::uint64_t most = economy_.mostLines == 0 ? ~std::uint64_t{0} : economy_.mostLines;
  if (economy_.bytesALineMustSave > 0) {
    const std::uint64_t worth = bookBytes / economy_.bytesALineMustSave;
    most = std::min(most, worth > kLinesAPartCosts ? worth - kLinesAPartCosts : 0);
  }
  return most;
}

void IndexedBooks::NarrowTo(const WordScan& scan, int verses, bool wholeVerses,
                            const WordsMayHold& mayHold) {
  verses_ = verses;
  wholeVerses_ = wholeVerses;
  platform::FileStamp stamp;
  BookLines lines = BookLines::kNotKnown;
  std::uint64_t longestLine = 0;
  const bool stamped = books_.StampOpenBook(stamp) == platform::kOk;
  std::uint32_t anyLine = 0;
  if (stamped && index_.WordsInAnyLine(book_, stamp, scan, anyLine) && !mayHold(anyLine)) {
    // Whatever its size, a book in none of whose windows the words can match is not read.
    lines_.clear();
    lines = BookLines::kListed;
  } else if (stamped) {
    lines = stamp.size < economy_.smallestBook ? BookLines::kTooMany
                                               : ListLines(scan, mayHold, stamp, longestLine);
  }
  {
    const std::lock_guard<std::mutex> lock(tally_.mutex_);
    IndexUse& use = tally_.use_;
    switch (lines) {
      case BookLines::kListed:
        ++use.narrowed;
        break;
      case BookLines::kTooMany:
        ++use.readWhole;
        break;
      case BookLines::kNotKnown:
        use.changed[book_ - 1] = true;
        break;
      case BookLines::kDamaged:
        use.damaged[book_ - 1] = true;
        break;
    }
  }
  if (lines != BookLines::kListed) return;
  KeepLinesThatMayMatch(lines_, longestLine, mayHold);
  // A stretch whose end cannot be found leaves the book to be read whole.
  if (!PlanStretches()) return;
  narrowed_ = true;
  next_ = 0;
  at_ = stretches_.empty() ? 0 : stretches_.front().from;
}

BookLines IndexedBooks::ListLines(const WordScan& scan, const WordsMayHold& mayHold,
                                  const platform::FileStamp& stamp, std::uint64_t& longestLine) {
  const std::uint64_t most = MostLines(stamp.size);
  const std::uint16_t findable = scan.findable;
  // The words every window that may match holds, the longest first.
  std::vector<int> needed;
  for (int w = 0; w < scan.wordCount; ++w) {
    const auto word = static_cast<std::uint16_t>(1u << w);
    if ((findable & word) != 0 && findable != word && !mayHold(findable & ~word)) {
      needed.push_back(w);
    }
  }
  if (needed.empty()) return index_.LinesHolding(book_, stamp, scan, {}, most, lines_, longestLine);
  std::stable_sort(needed.begin(), needed.end(),
                   [&scan](int a, int b) { return scan.words[a].length > scan.words[b].length; });
  const auto first = static_cast<std::uint16_t>(1u << needed.front());
  BookLines answer =
      index_.LinesHolding(book_, stamp, scan, {.words = first}, most, lines_, longestLine);
  // A window that may match holds a line of each needed word, all within 39 lines of each
  // other: the lines of the first that have each other one near are kept, then the lines of
  // every other word near those.
  const std::uint64_t reach = (kWindowLines - 1) * longestLine;
  const auto nearOne = [reach](const std::vector<WordIndex::WordLine>& lines, std::uint64_t at) {
    const auto next = std::lower_bound(lines.begin(), lines.end(), at,
                                       [reach](const WordIndex::WordLine& line, std::uint64_t to) {
                                         return line.start + reach < to;
                                       });
    return next != lines.end() && next->start <= at + reach;
  };
  for (std::size_t k = 1; k < needed.size(); ++k) {
    if (answer != BookLines::kListed || lines_.empty()) return answer;
    const WordIndex::LinesWanted near{
        .words = static_cast<std::uint16_t>(1u << needed[k]), .near = &lines_, .reach = reach};
    answer = index_.LinesHolding(book_, stamp, scan, near, most, others_, longestLine);
    std::erase_if(lines_,
                  [&](const WordIndex::WordLine& line) { return !nearOne(others_, line.start); });
  }
  if (answer != BookLines::kListed || lines_.empty()) return answer;
  const WordIndex::LinesWanted near{
      .words = static_cast<std::uint16_t>(findable & ~first), .near = &lines_, .reach = reach};
  answer =
      index_.LinesHolding(book_, stamp, scan, near, most - lines_.size(), others_, longestLine);
  if (answer != BookLines::kListed) return answer;
  // One entry a line, in order.
  std::vector<WordIndex::WordLine> merged;
  merged.reserve(lines_.size() + others_.size());
  std::size_t k = 0;
  for (const WordIndex::WordLine& line : lines_) {
    for (; k < others_.size() && others_[k].start < line.start; ++k) merged.push_back(others_[k]);
    if (k < others_.size() && others_[k].start == line.start) {
      merged.push_back({line.start, static_cast<std::uint16_t>(line.words | others_[k++].words)});
    } else {
      merged.push_back(line);
    }
  }
  merged.insert(merged.end(), others_.begin() + static_cast<std::ptrdiff_t>(k), others_.end());
  lines_.swap(merged);
  return BookLines::kListed;
}

void IndexedBooks::KeepLinesThatMayMatch(const std::vector<WordIndex::WordLine>& lines,
                                         std::uint64_t longestLine, const WordsMayHold& mayHold) {
  starts_.clear();
  // The window's oldest line starts at most 39 lines before its newest, each at most the
  // longest.
  const std::uint64_t reach = (kWindowLines - 1) * longestLine;
  int present[kMaxWords] = {};  // per word: the lines within reach that may hold it
  std::size_t oldest = 0;
  for (const WordIndex::WordLine& line : lines) {
    for (; std::uint64_t{lines[oldest].start} + reach < line.start; ++oldest) {
      for (int w = 0; w < kMaxWords; ++w) present[w] -= (lines[oldest].words >> w) & 1;
    }
    std::uint32_t seen = 0;
    for (int w = 0; w < kMaxWords; ++w) {
      present[w] += (line.words >> w) & 1;
      if (present[w] > 0) seen |= 1u << w;
    }
    if (mayHold(seen)) starts_.push_back(line.start);
  }
}

bool IndexedBooks::PlanStretches() {
  stretches_.clear();
  if (starts_.empty()) return true;
  std::uint64_t from = 0;
  std::uint64_t verse = 0;
  const std::uint64_t first = starts_.front();
  const std::uint64_t gap = economy_.gapWorthSkipping;
  if (first >= gap && VerseStartBefore(first, 0, verse) && verse >= gap) {
    from = verse;
  }
  std::uint64_t last = first;  // the start of the last line holding a word
  for (const std::uint32_t start : starts_) {
    // A verse start after `last` lies after the end of its line.
    if (start - last > gap && VerseStartBefore(start, last + 1, verse) && verse - last > gap) {
      stretches_.push_back({from, last, kEndNotFound});
      from = verse;
    }
    last = start;
  }
  stretches_.push_back({from, last, kEndNotFound});
  if (!wholeVerses_) return true;
  // Each stretch goes on to the verse start that completes its last window; one that reaches
  // the next stretch takes it in.
  std::size_t kept = 0;
  for (std::size_t k = 0; k < stretches_.size(); ++k) {
    Stretch stretch = stretches_[k];
    if (kept > 0 && stretch.from < stretches_[kept - 1].to) {
      stretch.from = stretches_[kept - 1].from;
      --kept;
    }
    if (!NthVerseStartAfter(stretch.last, stretch.to)) return false;
    stretches_[kept++] = stretch;
  }
  stretches_.resize(kept);
  return true;
}

bool IndexedBooks::NthVerseStartAfter(std::uint64_t last, std::uint64_t& end) {
  std::uint64_t at = last;
  int verses = 0;
  bool lineEnded = false;  // a line end was passed: the next byte starts a line
  bool afterCarriageReturn = false;
  for (;;) {
    scratch_.resize(kLineEndRead);
    std::size_t got = 0;
    if (books_.ReadAt(at, scratch_.data(), scratch_.size(), got) != platform::kOk) return false;
    for (std::size_t i = 0; i < got; ++i, ++at) {
      const char c = scratch_[i];
      if (c == text::kEndOfText) {
        end = at;
        return true;
      }
      if (afterCarriageReturn && c == text::kLineFeed) {
        afterCarriageReturn = false;
        continue;
      }
      afterCarriageReturn = false;
      if (lineEnded && c == text::VerseMark && ++verses == verses_) {
        end = at;
        return true;
      }
      lineEnded = text::IsLineEnd(c);
      afterCarriageReturn = c == text::kCarriageReturn;
    }
    if (got < scratch_.size()) {
      end = at;
      return true;
    }
  }
}

bool IndexedBooks::VerseStartBefore(std::uint64_t start, std::uint64_t floor,
                                    std::uint64_t& verse) {
  for (const std::size_t span : kLookBacks) {
    const std::uint64_t from = start - std::min<std::uint64_t>(span, start - floor);
    // The text before the line, and its first character.
    scratch_.resize(static_cast<std::size_t>(start - from) + 1);
    std::size_t got = 0;
    if (books_.ReadAt(from, scratch_.data(), scratch_.size(), got) != platform::kOk ||
        got != scratch_.size()) {
      return false;
    }
    const char* const text = scratch_.data();
    // The start of the line before the one at `line`, when it lies in the text read.
    const auto lineBefore = [&](std::size_t& line) {
      if (line == 0) return false;
      std::size_t end = line - 1;
      if (text[end] == text::kLineFeed && end > 0 && text[end - 1] == text::kCarriageReturn) --end;
      std::size_t at = end;
      while (at > 0 && !text::IsLineEnd(text[at - 1])) --at;
      if (at == 0 && from != 0) return false;
      line = at;
      return true;
    };
    // The lines a window at this line may hold, newest first, as the reader takes them.
    std::size_t line = got - 1;
    int lines = 1;
    int verses = text[line] == text::VerseMark ? 1 : 0;
    bool whole = true;
    while (lines < kWindowLines && verses < verses_ && whole) {
      whole = lineBefore(line);
      if (!whole) break;
      ++lines;
      if (text[line] == text::VerseMark) ++verses;
    }
    // The book's first line ends a window as the lines do; else the text read was too short.
    if (!whole && !(line == 0 && from == 0)) continue;
    while (text[line] != text::VerseMark) {
      if (!lineBefore(line)) break;
    }
    if (text[line] == text::VerseMark) {
      verse = from + line;
      return true;
    }
    if (from == 0 || from == floor) return false;
  }
  return false;
}

int IndexedBooks::Read(char* into, std::size_t room, std::size_t& got) {
  if (!narrowed_) return books_.Read(into, room, got);
  got = 0;
  if (next_ == stretches_.size()) return platform::kOk;
  Stretch& stretch = stretches_[next_];
  if (stretch.to != kEndNotFound) {
    const std::uint64_t left = stretch.to - at_;
    const int status =
        books_.ReadAt(at_, into, left < room ? static_cast<std::size_t>(left) : room, got);
    at_ += got;
    return status;
  }
  // The stretch ends with the line of its last word: at the first line end from its start, or
  // at the text's or the file's end. It is read up to that line and a little more at a time,
  // so that a short stretch costs no more than its bytes.
  std::size_t filled = 0;
  int status = platform::kOk;
  for (;;) {
    const std::uint64_t lastAt = stretch.last > at_ ? stretch.last - at_ : 0;
    const std::uint64_t toLast = lastAt > filled ? lastAt - filled : 0;
    const std::size_t want =
        static_cast<std::size_t>(std::min<std::uint64_t>(room - filled, toLast + kLineEndRead));
    std::size_t read = 0;
    status = books_.ReadAt(at_ + filled, into + filled, want, read);
    std::size_t i = std::max<std::uint64_t>(filled, lastAt);
    filled += read;
    if (status != platform::kOk) break;
    bool ended = false;
    for (; i < filled && !ended; ++i) {
      const char c = into[i];
      if (c == text::kEndOfText) {
        ended = true;
        break;
      }
      if (!text::IsLineEnd(c)) continue;
      ended = true;
      if (c != text::kCarriageReturn) continue;
      if (i + 1 < filled) {
        if (into[i + 1] == text::kLineFeed) ++i;
        continue;
      }
      // The CR ends what is read: an LF after it is of the same line end.
      char after = 0;
      std::size_t one = 0;
      if (books_.ReadAt(at_ + filled, &after, 1, one) != platform::kOk || one != 1 ||
          after != text::kLineFeed) {
        continue;
      }
      if (filled == room) {
        stretch.to = at_ + filled + 1;  // the LF comes with the next read
        break;
      }
      into[filled++] = text::kLineFeed;
      ++i;
    }
    if (stretch.to != kEndNotFound) break;
    if (ended) {
      filled = std::min(filled, i);
      stretch.to = at_ + filled;
      break;
    }
    if (read < want) {
      stretch.to = at_ + filled;  // the file ended
      break;
    }
    if (filled == room) break;  // the line end is in the next read
  }
  got = filled;
  at_ += got;
  return status;
}

bool IndexedBooks::NextStretch() {
  if (!narrowed_ || next_ == stretches_.size() || at_ != stretches_[next_].to) return false;
  if (++next_ == stretches_.size()) return false;
  at_ = stretches_[next_].from;
  return true;
}

}  // namespace search
