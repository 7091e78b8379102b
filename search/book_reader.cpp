#include "search/book_reader.h"

#include <algorithm>
#include <cstring>

#include "search/found_list.h"
#include "search/plain_criterion.h"

namespace search {
namespace {

constexpr std::uint64_t kProgressEvery = 32;

// A line of the piece: its characters are [start, end); its line end (if any) stands at end.
struct PieceLine {
  std::size_t start;
  std::size_t end;
  std::uint32_t words;
};

// Where the line after the one ending at `end` starts.
std::size_t NextLineStart(const char* text, std::size_t end, std::size_t cut) {
  if (end >= cut) return cut;
  if (text[end] == text::kCarriageReturn && end + 1 < cut && text[end + 1] == text::kLineFeed)
    return end + 2;
  return end + 1;
}

// The line before the one starting at `start`, no earlier than floor. Pre: start > floor.
PieceLine LineBefore(const char* text, std::size_t floor, std::size_t start) {
  std::size_t end = start - 1;
  if (text[end] == text::kLineFeed && end > floor && text[end - 1] == text::kCarriageReturn) --end;
  return {LineStartBefore(text, floor, end), end, 0};
}

// The lines ended before `at` in the whole book. Pre: at is not before the last place asked.
std::uint64_t LinesBefore(BookReader& reader, const char* text, std::size_t at) {
  if (at > reader.countedTo) {
    reader.linesCounted += CountLineEnds(text, reader.countedTo, at);
    reader.countedTo = at;
  }
  return reader.linesCounted;
}

// The progress lines of every 32nd line up to line `through`; they are shown for lines that
// entered the window (active), not for lines passed over.
void AdvanceProgress(BookReader& reader, std::uint64_t through, bool active) {
  if (active && !reader.stopped) {
    for (std::uint64_t line = (reader.progressLine / kProgressEvery + 1) * kProgressEvery;
         line <= through; line += kProgressEvery) {
      if (!reader.sink->LinesRead(static_cast<std::uint32_t>(line), reader.matchCount)) {
        reader.stopped = true;
        return;
      }
    }
  }
  reader.progressLine = std::max(reader.progressLine, through);
}

// Looks for the verse start that ends the passing over, in [verseFrom, upTo); true when
// found, the window then beginning there.
bool FindVerseStart(BookReader& reader, const char* text, std::size_t upTo) {
  std::size_t at = reader.verseFrom;
  while (at < upTo) {
    const void* mark = std::memchr(text + at, text::VerseMark, upTo - at);
    if (mark == nullptr) break;
    at = static_cast<std::size_t>(static_cast<const char*>(mark) - text);
    if (at == 0 || text::IsLineEnd(text[at - 1])) {
      reader.waitingForVerse = false;
      reader.heldCount = 0;
      reader.heldEndsAt = at;
      if (reader.plan.countLines) AdvanceProgress(reader, LinesBefore(reader, text, at), false);
      return true;
    }
    ++at;
  }
  reader.verseFrom = upTo;
  return false;
}

// The window after the line `newest` entered it: the newest lines, at most 40, back to the
// Nth verse start, and not before the verse start that opened the window. The lines between
// the held ones and `newest` are in the piece from heldEndsAt on.
void FollowWindow(BookReader& reader, const char* text, const PieceLine& newest) {
  PieceLine fresh[kWindowLines];  // newest first
  int freshCount = 0;
  int verseStarts = 0;
  const auto take = [&](const PieceLine& line) {
    fresh[freshCount++] = line;
    if (line.end > line.start && text[line.start] == text::VerseMark) ++verseStarts;
  };
  take(newest);
  std::size_t at = newest.start;
  while (freshCount < kWindowLines && verseStarts < reader.verses && at > reader.heldEndsAt) {
    const PieceLine line = LineBefore(text, reader.heldEndsAt, at);
    take(line);
    at = line.start;
  }
  int keep = 0;  // of the held lines, the newest ones that stay
  while (freshCount + keep < kWindowLines && verseStarts < reader.verses &&
         at == reader.heldEndsAt && keep < reader.heldCount) {
    if (reader.held[reader.heldCount - 1 - keep].verseStart) ++verseStarts;
    ++keep;
  }
  if (keep > 0 && keep < reader.heldCount) {
    std::memmove(&reader.held[0], &reader.held[reader.heldCount - keep],
                 sizeof(WindowLine) * static_cast<std::size_t>(keep));
  }
  reader.heldCount = keep + freshCount;
  for (int k = 0; k < freshCount; ++k) {
    const PieceLine& line = fresh[freshCount - 1 - k];
    WindowLine& held = reader.held[keep + k];
    held.length = static_cast<std::uint8_t>(std::min(line.end - line.start, text::kStoredLength));
    std::memcpy(held.text, text + line.start, held.length);
    held.verseStart = held.length > 0 && held.text[0] == text::VerseMark;
    held.words = line.words;
  }
}

// The criterion over the held lines, as it looks at them, and its fields' view of them.
bool TextHolds(BookReader& reader) {
  const std::uint32_t fields = reader.fieldValues == nullptr ? 0 : reader.extended->fields;
  extended::StartWindowText(reader.text);
  if (fields != 0) extended::StartFieldWindow(reader.fieldWindow, fields);
  for (int j = 0; j < reader.heldCount; ++j) {
    const WindowLine& line = reader.held[j];
    const std::string_view text(line.text, line.length);
    if (fields != 0) {
      extended::AddFieldLine(reader.fieldWindow, *reader.fieldValues, fields, text, line.verseStart,
                             reader.text.length, reader.extended->exactCase);
    }
    extended::AppendWindowLine(reader.text, *reader.extended, text, line.verseStart);
  }
  return extended::Holds(*reader.extended, reader.text.view(),
                         fields != 0 ? &reader.fieldWindow : nullptr);
}

// Whether a window holding just these words may match: for an extended criterion its text then
// decides.
bool MayHold(BookReader& reader, std::uint32_t seen) {
  std::uint8_t& known = reader.answer[seen];
  if (known == 0) {
    known = extended::BoundHolds(*reader.extended, reader.bound, seen) ? 2 : 1;
  }
  return known == 2;
}

// Lines without a word matter only to the progress line, after a match left out, and to a
// criterion that looks at every line: one with more words than the scan holds, or with a !
// where a window that may match holds a positive word (it is then read around those, whole
// verses at a time).
bool MayNarrow(BookReader& reader) {
  if (!reader.plan.narrow || reader.plan.countLines) return false;
  if (reader.extended == nullptr) return true;
  return reader.bound.complete && (!reader.wholeVerses || !MayHold(reader, 0));
}

bool WindowHolds(BookReader& reader) {
  std::uint32_t seen = 0;
  for (int j = 0; j < reader.heldCount; ++j) seen |= reader.held[j].words;
  if (!MayHold(reader, seen)) return false;
  return reader.wordsDecide || TextHolds(reader);
}

// Lines past LineCount have no meaning, and are left as they are.
void CopyWindow(const BookReader& reader, VerseWindow& window) {
  window.LineCount = static_cast<std::uint8_t>(reader.heldCount);
  int verses = reader.heldCount > 0 && !reader.held[0].verseStart ? 1 : 0;
  for (int j = 0; j < reader.heldCount; ++j) {
    const WindowLine& line = reader.held[j];
    window.Lines[j].Assign(std::string_view(line.text, line.length));
    if (line.verseStart) ++verses;
  }
  window.HeldVerses = static_cast<std::uint8_t>(verses);
}

// The held window's lines, written out into the record when a sink asks.
class HeldLines final : public MatchLines {
 public:
  explicit HeldLines(const BookReader& reader) : reader_(reader) {}
  const VerseWindow& Window() const override {
    CopyWindow(reader_, *reader_.window);
    return *reader_.window;
  }

 private:
  const BookReader& reader_;
};

// The held window as a match, its newest line `linesThrough` (0: lines not counted).
Match HeldMatch(const BookReader& reader, std::uint64_t linesThrough) {
  Match match;
  match.book = reader.book;
  match.lineCount = reader.heldCount;
  match.firstLine =
      linesThrough == 0 ? 0 : linesThrough + 1 - static_cast<std::uint64_t>(reader.heldCount);
  int first = -1;
  int last = -1;
  for (int j = 0; j < reader.heldCount; ++j) {
    if (!reader.held[j].verseStart) continue;
    if (first < 0) first = j;
    last = j;
    ++match.verses;
  }
  if (first >= 0) {
    const WindowLine& opening = reader.held[first];
    match.reference.Assign(text::VerseReference(std::string_view(opening.text, opening.length)));
    const WindowLine& closing = reader.held[last];
    if (last == first) {
      match.completing = match.reference;
    } else {
      match.completing.Assign(text::VerseReference(std::string_view(closing.text, closing.length)));
    }
  }
  return match;
}

// Gives the held window, which holds the criterion, to the sink, the progress first brought up
// to its newest line, `linesThrough`. A match taken empties the window, and lines are passed
// over from `resume` to the next verse start; true then.
bool OfferWindow(BookReader& reader, std::uint64_t linesThrough, std::size_t resume) {
  if (reader.plan.countLines) {
    AdvanceProgress(reader, linesThrough, true);
    if (reader.stopped) return false;
  }
  const MatchTaken taken =
      reader.sink->WindowMatched(HeldMatch(reader, linesThrough), HeldLines(reader));
  reader.stopped = taken == MatchTaken::kStop;
  reader.everyLine = taken == MatchTaken::kLeftOut;
  reader.leftOut = reader.leftOut || reader.everyLine;
  if (taken != MatchTaken::kTaken) return false;
  ++reader.matchCount;
  reader.heldCount = 0;
  reader.waitingForVerse = true;
  reader.verseFrom = resume;
  return true;
}

bool StartsVerse(const char* text, const PieceLine& line) {
  return line.end > line.start && text[line.start] == text::VerseMark;
}

// A window judged only when its newest verse is complete: before the next verse start enters.
void JudgeCompleteWindow(BookReader& reader, const char* text, std::size_t nextStart) {
  if (reader.heldCount == 0 || reader.stopped || !WindowHolds(reader)) return;
  OfferWindow(reader, reader.plan.countLines ? LinesBefore(reader, text, nextStart) : 0, nextStart);
}

// The line step of a line that holds a word (or of every line, after a match that could not
// be recorded or for a criterion that looks at every line): the window follows, the criterion
// is tested, a match recorded.
void LookAtLine(BookReader& reader, const char* text, std::size_t cut, const PieceLine& line) {
  const std::size_t next = NextLineStart(text, line.end, cut);
  if (reader.wholeVerses && StartsVerse(text, line)) {
    JudgeCompleteWindow(reader, text, line.start);
    if (reader.stopped) return;
  }
  if (reader.waitingForVerse && !FindVerseStart(reader, text, line.start + 1)) {
    reader.verseFrom = next;
    return;
  }
  FollowWindow(reader, text, line);
  reader.heldEndsAt = next;
  if (reader.wholeVerses) return;
  if (!WindowHolds(reader)) {
    reader.everyLine = false;
    return;
  }
  OfferWindow(reader, reader.plan.countLines ? LinesBefore(reader, text, line.start) + 1 : 0, next);
}

// The words standing whole in [from, limit), which lies within one line.
std::uint32_t WordsIn(const BookReader& reader, const char* text, std::size_t from,
                      std::size_t limit) {
  std::uint32_t words = 0;
  while (from < limit) {
    std::uint32_t found = 0;
    const std::size_t at = FindWords(reader.scan, text, from, limit, found);
    if (at >= limit) break;
    words |= found;
    from = at + 1;
  }
  return words;
}

// Every line of [0, cut) that holds a word in its first 80 characters is looked at.
void ScanPiece(BookReader& reader, const char* text, std::size_t cut) {
  std::size_t from = 0;  // a line start
  while (from < cut && !reader.stopped) {
    if (reader.everyLine || reader.allLines) {
      const std::size_t end = FindLineEnd(text, from, cut);
      const std::uint32_t words =
          WordsIn(reader, text, from, std::min(end, from + text::kStoredLength));
      LookAtLine(reader, text, cut, {from, end, words});
      from = NextLineStart(text, end, cut);
      continue;
    }
    std::uint32_t found = 0;
    const std::size_t at = FindWords(reader.scan, text, from, cut, found);
    if (at >= cut) break;
    // Most often the word stands in the line at `from`; otherwise the line's start is at most
    // 80 characters back, or the word lies past the stored part.
    std::size_t start = from;
    std::size_t end = FindLineEnd(text, from, cut);
    bool stored = true;
    if (at > end) {
      const std::size_t floor = at >= end + text::kStoredLength ? at - text::kStoredLength : end;
      start = LineStartBefore(text, floor, at);
      end = FindLineEnd(text, at, cut);
      stored = start > floor || text::IsLineEnd(text[floor - 1]);
    }
    if (stored) {
      const std::size_t limit = std::min(end, start + text::kStoredLength);
      std::uint32_t words = WordsWithin(reader.scan, text, at, limit, found);
      if (words != reader.scan.findable) words |= WordsIn(reader, text, at + 1, limit);
      if (words != 0) LookAtLine(reader, text, cut, {start, end, words});
    }
    from = NextLineStart(text, end, cut);
  }
}

// After a piece: the passing over and the progress brought up to its end, and the window as of
// its last line kept in the held lines, since the piece is about to be overwritten.
void EndPiece(BookReader& reader, const char* text, std::size_t cut, bool last) {
  const bool openLine = last && cut > 0 && !text::IsLineEnd(text[cut - 1]);
  if (last && reader.wholeVerses && !reader.waitingForVerse) {
    if (reader.heldCount > 0 && !reader.stopped && WindowHolds(reader)) {
      OfferWindow(reader,
                  reader.plan.countLines ? LinesBefore(reader, text, cut) + (openLine ? 1 : 0) : 0,
                  cut);
    }
  }
  if (reader.waitingForVerse) FindVerseStart(reader, text, cut);
  if (reader.plan.countLines) {
    AdvanceProgress(reader, LinesBefore(reader, text, cut) + (openLine ? 1 : 0),
                    !reader.waitingForVerse);
  }
  if (!last && !reader.waitingForVerse && reader.heldEndsAt < cut) {
    FollowWindow(reader, text, LineBefore(text, reader.heldEndsAt, cut));
  }
}

// The piece [0, cut) and its end.
void LookThrough(BookReader& reader, const char* text, std::size_t cut, bool last) {
  reader.heldEndsAt = 0;
  reader.verseFrom = 0;
  reader.countedTo = 0;
  ScanPiece(reader, text, cut);
  EndPiece(reader, text, cut, last);
}

// The end of the last whole line in [0, size), or 0: a CR at the very end may yet be followed
// by its LF, so its line waits for the next piece.
std::size_t CompleteLines(const char* text, std::size_t size) {
  std::size_t cut = LineStartBefore(text, 0, size);
  if (cut == size && text[size - 1] == text::kCarriageReturn)
    cut = LineStartBefore(text, 0, size - 1);
  return cut;
}

// Reads the book to its end, a piece at a time.
void ReadPieces(BookReader& reader, LineSource& source) {
  const std::size_t capacity = reader.pieceSize - kScanPadding;
  char* text = reader.piece.get();
  std::size_t size = 0;  // bytes in the piece: the line carried over from the last one first
  bool last = false;
  while (!last) {
    std::size_t got = 0;
    const int status = source.Read(text + size, capacity - size, got);
    last = status != platform::kOk || got < capacity - size;
    bool textEnded = false;
    if (const void* end = std::memchr(text + size, text::kEndOfText, got)) {
      got = static_cast<std::size_t>(static_cast<const char*>(end) - (text + size));
      last = true;
      textEnded = true;
    }
    size += got;
    // A read error ends the book as its end would, without the line it broke into.
    const bool whole = last && status == platform::kOk;
    const std::size_t cut = whole || size == 0 ? size : CompleteLines(text, size);
    std::memset(text + size, 0, kScanPadding);
    LookThrough(reader, text, cut, last);
    if (reader.stopped) break;
    // A stretch ends after a line end; the lines up to the next one hold none of the words,
    // and the window begins afresh at its verse start.
    if (whole && !textEnded && source.Stretches() != nullptr && source.Stretches()->NextStretch()) {
      reader.heldCount = 0;
      reader.waitingForVerse = true;
      size = 0;
      last = false;
      continue;
    }
    if (last) break;
    // The line carried over: only its first 80 characters matter, and a CR at its end.
    const std::size_t rest = size - cut;
    const bool pendingEnd = rest > 0 && text[size - 1] == text::kCarriageReturn;
    std::size_t keep = std::min(rest - (pendingEnd ? 1 : 0), text::kStoredLength);
    std::memmove(text, text + cut, keep);
    if (pendingEnd) text[keep++] = text::kCarriageReturn;
    size = keep;
  }
}

}  // namespace

namespace {

// The scan of the words (upper case), the answers not known, the piece.
void PrepareScan(BookReader& reader, const ShortString<15>* words, int count, std::uint8_t n,
                 const SearchPlan& plan, std::uint16_t accentsFolded) {
  PrepareWordScan(reader.scan, words, count, plan.vectorScan, accentsFolded);
  std::memset(reader.answer, 0, std::size_t{1} << count);
  reader.verses = n;
  reader.plan = plan;
  const std::size_t size = std::max<std::size_t>(plan.pieceBytes, 256) + kScanPadding;
  if (reader.pieceSize != size) {
    reader.piece.reset(new char[size]);
    reader.pieceSize = size;
  }
}

}  // namespace

std::unique_ptr<BookReader> NewBookReader() {
  // Not cleared: preparing it and reading a book set what they use, so only what a criterion
  // needs of the answers is brought into memory. Its piece is made when it is first prepared.
  auto reader = std::make_unique_for_overwrite<BookReader>();
  reader->pieceSize = 0;
  return reader;
}

bool NeedsNoReading(BookReader& reader, std::uint32_t wordsInAnyLine) {
  return MayNarrow(reader) && !MayHold(reader, wordsInAnyLine);
}

void PrepareReader(BookReader& reader, const TokenList& tokens, std::uint8_t n,
                   const SearchPlan& plan, bool accentsFolded) {
  PlainAsExtended(tokens, reader.plain, accentsFolded);
  PrepareExtendedReader(reader, reader.plain, n, plan);
}

void PrepareExtendedReader(BookReader& reader, const extended::Criterion& criterion, std::uint8_t n,
                           const SearchPlan& plan, const extended::FieldValues* fieldValues) {
  reader.extended = &criterion;
  reader.fieldValues = fieldValues;
  extended::PrepareBound(criterion, reader.bound);
  reader.wordsDecide = WordsDecide(criterion);
  reader.wholeVerses = criterion.negates;
  reader.allLines = criterion.negates || !reader.bound.complete;
  PrepareScan(reader, reader.bound.words, reader.bound.wordCount, n, plan,
              reader.bound.accentsFolded);
}

bool ReadBook(BookReader& reader, int book, LineSource& source, VerseWindow& window,
              SearchSink& sink) {
  reader.book = book;
  reader.sink = &sink;
  reader.window = &window;
  reader.stopped = false;
  reader.leftOut = false;
  reader.heldCount = 0;
  reader.heldEndsAt = 0;
  reader.waitingForVerse = true;  // lines before the first verse start are passed over
  reader.verseFrom = 0;
  reader.everyLine = false;
  reader.linesCounted = 0;
  reader.countedTo = 0;
  reader.progressLine = 0;
  reader.matchCount = 0;
  StretchReading* stretches = source.Stretches();
  if (stretches != nullptr && MayNarrow(reader)) {
    stretches->NarrowTo(reader.scan, reader.verses, reader.wholeVerses,
                        [&reader](std::uint32_t words) { return MayHold(reader, words); });
  }

  ReadPieces(reader, source);
  reader.sink = nullptr;
  reader.window = nullptr;
  return !reader.stopped;
}

}  // namespace search
