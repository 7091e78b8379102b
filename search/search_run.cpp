#include "search/search_run.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "memory/blocks.h"
#include "platform/processors.h"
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

// The verse window's block for a book about to be read, the sink told that it starts; nil
// when there is no memory for it (passed over) or the sink stops, as read.outcome says.
memory::MemoryBlock StartBook(int book, SearchSink& sink, BookRead& read) {
  memory::MemoryBlock block = memory::kNil;
  memory::AllocBlock(block, sizeof(VerseWindow));
  VerseWindow* window = memory::BlockAs<VerseWindow>(block);
  if (window == nullptr) {
    read.outcome = BookOutcome::kPassedOver;
    return memory::kNil;
  }
  ClearWindow(*window);
  if (!sink.BookStarted(book)) {
    memory::FreeBlock(block);
    read.outcome = BookOutcome::kStopped;
    return memory::kNil;
  }
  return block;
}

// Opens the book and reads it through the window with the reader as `prepare` sets it, every
// report to the sink; false when the sink said stop. A book that does not open is kNotOpened.
bool OpenAndRead(int book, LineSource& source, VerseWindow& window, SearchSink& sink,
                 const PrepareReading& prepare, BookRead& read) {
  read.openError = source.Open(book);
  if (read.openError != platform::kOk) {
    read.outcome = BookOutcome::kNotOpened;
    return false;
  }
  BookReader& reader = Reader();
  prepare(reader);
  const bool readOn = ReadBook(reader, source, window, sink);
  read.leftOut = reader.leftOut;
  source.Close();
  return readOn;
}

// Reads one book with the reader as `prepare` sets it.
BookRead ReadPreparedBook(int book, LineSource& source, SearchSink& sink,
                          const PrepareReading& prepare) {
  BookRead read;
  memory::MemoryBlock block = StartBook(book, sink, read);
  if (block == memory::kNil) return read;
  const bool readOn =
      OpenAndRead(book, source, *memory::BlockAs<VerseWindow>(block), sink, prepare, read);
  if (read.outcome != BookOutcome::kNotOpened && (!readOn || !sink.BookFinished())) {
    read.outcome = BookOutcome::kStopped;
  }
  memory::FreeBlock(block);
  return read;
}

}  // namespace

BookRead SearchBook(int book, std::uint8_t n, TokenList& tokens, LineSource& source,
                    SearchSink& sink) {
  return ReadPreparedBook(book, source, sink,
                          [&tokens, n](BookReader& reader) { PrepareReader(reader, tokens, n); });
}

SearchResult SearchCriterion(LineSource& source, const text::BookSelection& selection,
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

namespace {

// How one selected book's reading ended, for the run.
enum class RunStep : std::uint8_t { kOn, kStop };

RunStep TakeBookRead(int book, const BookRead& read, SearchResult& result) {
  result.matchesLeftOut = result.matchesLeftOut || read.leftOut;
  if (read.outcome == BookOutcome::kPassedOver) result.matchesLeftOut = true;
  if (read.outcome == BookOutcome::kStopped) {
    result.outcome = SearchOutcome::kStopped;
    return RunStep::kStop;
  }
  if (read.outcome == BookOutcome::kNotOpened) {
    result.outcome = SearchOutcome::kBookNotOpened;
    result.unopenedBook = book;
    result.openError = read.openError;
    return RunStep::kStop;
  }
  return RunStep::kOn;
}

// The selected books from `first` on, one after another on this thread.
void ReadBooksFrom(int first, LineSource& source, const text::BookSelection& selection,
                   SearchSink& sink, const PrepareReading& prepare, SearchResult& result) {
  for (int book = first; book <= text::kBooks; ++book) {
    if (!selection.Selected(book)) continue;
    // Too little memory for a book: it is passed over without notice.
    if (memory::LargestFreeBlock() <= kBookMemory) {
      result.matchesLeftOut = true;
      continue;
    }
    if (TakeBookRead(book, ReadPreparedBook(book, source, sink, prepare), result) ==
        RunStep::kStop) {
      return;
    }
  }
}

// ---- Several threads --------------------------------------------------------------------------
// Each thread of a pool reads whole books, the next selected book at a time, and writes what its
// reader reports (matching windows, progress figures) into pieces of a book's stream; the
// calling thread takes the streams in catalogue order and hands the reports to the sink, as a
// reading on one thread would. The pieces come from one store made for the run: each thread may
// always hold kPiecesPerThread written and not yet taken, and beyond that takes what is left of
// kSharedPieces, so a book of many matches can be read far ahead of the caller while memory
// stays bounded whatever the books hold. Nothing is shared but the pool: each thread has its own
// source, reader and window, and the memory blocks are touched by the caller alone.

// Room for two of the largest windows, or a thousand references; the store stays near a
// megabyte for a pool of one thread a processor.
constexpr std::size_t kStreamPieceBytes = 1 << 13;
constexpr std::size_t kPiecesPerThread = 1;
constexpr std::size_t kSharedPieces = 128;
constexpr char kMatchReport = 'M';
constexpr char kLinesReport = 'L';
// A match for a sink that reads only the reference: this bit, with the number of bytes its part
// of the line shares with the last such part of the book.
constexpr unsigned kReferenceReport = 0x80;

constexpr std::size_t kNoStream = ~std::size_t{0};

struct StreamPiece {
  char* bytes = nullptr;
  std::size_t size = 0;
};

struct BookStream {
  std::deque<StreamPiece> pieces;  // written and not yet taken, oldest first
  int thread = 0;                  // the thread reading it
  bool ended = false;              // every piece is written
  bool passedOver = false;         // the caller will not take it: its reading may stop
  int openError = platform::kOk;
};

// What of a window's first verse start WindowReference reads: the line up to and including
// the first pair of blanks, or the mark alone when the line has none.
std::string_view ReferencePart(const ShortString<80>& line) {
  const std::string_view text = line.view();
  for (std::size_t at = 1; at + 1 < text.size(); ++at) {
    if (text[at] == ' ' && text[at + 1] == ' ') return text.substr(0, at + 2);
  }
  return text.substr(0, 1);
}

class ReadingPool {
 public:
  ReadingPool(LineSource& source, const text::BookSelection& selection,
              const PrepareReading& prepare, const SearchSink& sink, unsigned threads)
      : prepare_(prepare),
        countsLines_(sink.CountsLines()),
        takesEveryMatch_(sink.TakesEveryMatch()),
        referenceOnly_(sink.ReadsReferenceOnly()),
        held_(threads, 0),
        writing_(threads, 0),
        waiting_(threads, 0),
        roomFor_(std::make_unique<std::condition_variable[]>(threads)) {
    for (int book = 1; book <= text::kBooks; ++book) {
      if (selection.Selected(book)) books_.push_back(book);
    }
    streams_.resize(books_.size());
    std::vector<std::unique_ptr<LineSource>> sources;
    for (unsigned t = 0; t < threads; ++t) {
      std::unique_ptr<LineSource> another = source.Another();
      if (another == nullptr) return;
      sources.push_back(std::move(another));
    }
    // A piece being written per thread, one being taken by the caller, and those held. Left
    // unfilled: a piece never written is never brought into memory.
    const std::size_t pieces = threads * (kPiecesPerThread + 1) + kSharedPieces + 1;
    store_ = std::make_unique_for_overwrite<char[]>(pieces * kStreamPieceBytes);
    for (std::size_t i = pieces; i-- > 0;) free_.push_back(store_.get() + i * kStreamPieceBytes);
    for (unsigned t = 0; t < threads; ++t) {
      threads_.emplace_back([this, t, own = std::move(sources[t])] { Work(t, *own); });
    }
  }
  ~ReadingPool() { Stop(); }
  ReadingPool(const ReadingPool&) = delete;
  ReadingPool& operator=(const ReadingPool&) = delete;

  bool Started() const { return !threads_.empty(); }
  const std::vector<int>& Books() const { return books_; }

  // The next piece of the stream of books_[k]; false when the stream has ended (its open error
  // in openError). The piece is the caller's until it gives it back.
  bool TakePiece(std::size_t k, StreamPiece& piece, int& openError) {
    std::unique_lock<std::mutex> lock(mutex_);
    BookStream& stream = streams_[k];
    callerWaitsFor_ = k;
    piecesReady_.wait(lock, [&] { return !stream.pieces.empty() || stream.ended; });
    callerWaitsFor_ = kNoStream;
    if (stream.pieces.empty()) {
      openError = stream.openError;
      return false;
    }
    piece = stream.pieces.front();
    stream.pieces.pop_front();
    Release(stream.thread);
    return true;
  }
  void GiveBack(StreamPiece& piece) {
    if (piece.bytes == nullptr) return;
    const std::lock_guard<std::mutex> lock(mutex_);
    free_.push_back(piece.bytes);
    piece = StreamPiece();
  }

  // The stream of books_[k] is not to be taken: its pieces are dropped, and so is the rest of
  // its reading.
  void PassOver(std::size_t k) {
    const std::lock_guard<std::mutex> lock(mutex_);
    BookStream& stream = streams_[k];
    stream.passedOver = true;
    for (const StreamPiece& piece : stream.pieces) {
      free_.push_back(piece.bytes);
      Release(stream.thread);
    }
    stream.pieces.clear();
    WakeAll();
  }

  // Every thread ends at its next report, and is waited for.
  void Stop() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
      WakeAll();
    }
    for (std::thread& thread : threads_) thread.join();
    threads_.clear();
  }

 private:
  // A piece of the thread's is taken: its own room is one piece larger, and it may write on;
  // or the shared room is, and the waiting thread reading the earliest book may (a thread
  // woken waits no more, so that the next piece taken wakes another).
  void Release(int thread) {
    const auto owner = static_cast<std::size_t>(thread);
    if (--held_[owner] < kPiecesPerThread) {
      Wake(owner);
      return;
    }
    --sharedHeld_;
    std::size_t first = held_.size();
    for (std::size_t t = 0; t < held_.size(); ++t) {
      if (waiting_[t] != 0 && (first == held_.size() || writing_[t] < writing_[first])) first = t;
    }
    if (first < held_.size()) Wake(first);
  }
  void Wake(std::size_t thread) {
    if (waiting_[thread] == 0) return;
    waiting_[thread] = 0;
    roomFor_[thread].notify_one();
  }
  void WakeAll() {
    for (std::size_t t = 0; t < held_.size(); ++t) Wake(t);
  }
  void PiecesReady(std::size_t k) {
    if (callerWaitsFor_ == k) piecesReady_.notify_one();
  }

  // What a reader reports, written into its book's stream.
  class Recorder final : public SearchSink {
   public:
    Recorder(ReadingPool& pool, std::size_t k, unsigned thread, char* piece)
        : pool_(pool), k_(k), thread_(thread), piece_(piece) {}
    MatchTaken WindowMatched(const VerseWindow& window) override {
      if (pool_.referenceOnly_) {
        std::string_view part;
        for (int j = 0; j < window.LineCount && part.empty(); ++j) {
          if (IsVerseStart(window.Lines[j])) part = ReferencePart(window.Lines[j]);
        }
        const std::string_view last = lastPart_.view();
        std::size_t kept = 0;
        while (kept < part.size() && kept < last.size() && part[kept] == last[kept]) ++kept;
        const std::string_view tail = part.substr(kept);
        if (!Room(4 + tail.size())) return MatchTaken::kStop;
        char* at = piece_ + size_;
        at[0] = static_cast<char>(kReferenceReport | kept);
        at[1] = static_cast<char>(window.LineCount);
        at[2] = static_cast<char>(window.HeldVerses);
        at[3] = static_cast<char>(tail.size());
        std::memcpy(at + 4, tail.data(), tail.size());
        size_ += 4 + tail.size();
        lastPart_.Assign(part);
        return MatchTaken::kTaken;
      }
      if (!Room(3 + std::size_t{window.LineCount} * 81)) return MatchTaken::kStop;
      Put(kMatchReport);
      Put(static_cast<char>(window.LineCount));
      Put(static_cast<char>(window.HeldVerses));
      for (int j = 0; j < window.LineCount; ++j) {
        const ShortString<80>& line = window.Lines[j];
        Put(static_cast<char>(line.length));
        std::memcpy(piece_ + size_, line.text, line.length);
        size_ += line.length;
      }
      return MatchTaken::kTaken;
    }
    bool CountsLines() const override { return pool_.countsLines_; }
    bool TakesEveryMatch() const override { return pool_.takesEveryMatch_; }
    bool LinesRead(std::uint32_t linesRead, std::uint32_t matchCount) override {
      if (!Room(1 + 2 * sizeof(std::uint32_t))) return false;
      Put(kLinesReport);
      Append(linesRead);
      Append(matchCount);
      return true;
    }
    // The last piece, and the stream ended; the piece now being written for the next book.
    char* End() {
      if (size_ > 0) Publish();
      const std::lock_guard<std::mutex> lock(pool_.mutex_);
      pool_.streams_[k_].ended = true;
      pool_.PiecesReady(k_);
      return piece_;
    }

   private:
    void Put(char c) { piece_[size_++] = c; }
    void Append(std::uint32_t value) {
      std::memcpy(piece_ + size_, &value, sizeof value);
      size_ += sizeof value;
    }
    // Room for `bytes` more in the piece: a full piece goes to the stream first. False when
    // the pool stops.
    bool Room(std::size_t bytes) { return size_ + bytes <= kStreamPieceBytes || Publish(); }
    // The piece to the stream, once there is room for it, and an empty one to write; false
    // when the pool stops or the book is passed over.
    bool Publish() {
      std::unique_lock<std::mutex> lock(pool_.mutex_);
      std::size_t& held = pool_.held_[thread_];
      BookStream& stream = pool_.streams_[k_];
      while (!pool_.stopping_ && !stream.passedOver && held >= kPiecesPerThread &&
             pool_.sharedHeld_ >= kSharedPieces) {
        pool_.waiting_[thread_] = 1;
        pool_.roomFor_[thread_].wait(lock);
      }
      pool_.waiting_[thread_] = 0;
      if (pool_.stopping_ || stream.passedOver) return false;
      if (held >= kPiecesPerThread) ++pool_.sharedHeld_;
      ++held;
      stream.pieces.push_back(StreamPiece{piece_, size_});
      pool_.PiecesReady(k_);
      piece_ = pool_.free_.back();
      pool_.free_.pop_back();
      size_ = 0;
      return true;
    }

    ReadingPool& pool_;
    std::size_t k_;
    unsigned thread_;
    char* piece_;
    std::size_t size_ = 0;
    ShortString<80> lastPart_;
  };

  void Work(unsigned thread, LineSource& source) {
    // Not cleared: preparing the reader and reading a book set what they use, as for the one
    // reader of a single thread, so only what a criterion needs (of the answers of up to 15
    // words, 32 KiB) is brought into memory. Its piece is made when it is first prepared.
    const auto reader = std::make_unique_for_overwrite<BookReader>();
    reader->pieceSize = 0;
    const auto window = std::make_unique<VerseWindow>();
    char* piece = nullptr;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      piece = free_.back();
      free_.pop_back();
    }
    for (;;) {
      std::size_t k = 0;
      {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_ || next_ == books_.size()) {
          free_.push_back(piece);
          return;
        }
        k = next_++;
        streams_[k].thread = static_cast<int>(thread);
        writing_[thread] = k;
      }
      Recorder recorder(*this, k, thread, piece);
      const int opened = source.Open(books_[k]);
      if (opened == platform::kOk) {
        prepare_(*reader);
        ReadBook(*reader, source, *window, recorder);
        source.Close();
      } else {
        const std::lock_guard<std::mutex> lock(mutex_);
        streams_[k].openError = opened;
      }
      piece = recorder.End();
    }
  }

  const PrepareReading& prepare_;
  const bool countsLines_;
  const bool takesEveryMatch_;
  const bool referenceOnly_;
  std::vector<int> books_;
  std::unique_ptr<char[]> store_;
  std::mutex mutex_;
  std::condition_variable piecesReady_;  // the caller waits on it for its stream
  std::size_t callerWaitsFor_ = kNoStream;
  std::vector<BookStream> streams_;
  std::vector<char*> free_;     // pieces of the store no one holds
  std::size_t sharedHeld_ = 0;  // pieces held beyond the threads' own room
  // Per thread: pieces written and not yet taken, the book of books_ it reads, whether it waits
  // for room (on its own condition, so that a piece taken wakes only a thread it lets on).
  std::vector<std::size_t> held_;
  std::vector<std::size_t> writing_;
  std::vector<char> waiting_;
  std::unique_ptr<std::condition_variable[]> roomFor_;
  std::size_t next_ = 0;  // the next book of books_ to be read
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

// A book read again on this thread after a match was left out, its first reports already given
// to the sink: they are answered as the sink answered them, and the rest go to it.
class ReportsAfter final : public SearchSink {
 public:
  ReportsAfter(SearchSink& sink, std::uint32_t matchesGiven, std::uint32_t linesGiven)
      : sink_(sink), matchesLeft_(matchesGiven), linesLeft_(linesGiven) {}
  MatchTaken WindowMatched(const VerseWindow& window) override {
    if (matchesLeft_ == 0) return sink_.WindowMatched(window);
    // The last of the given matches is the one the sink left out.
    return --matchesLeft_ == 0 ? MatchTaken::kLeftOut : MatchTaken::kTaken;
  }
  bool CountsLines() const override { return sink_.CountsLines(); }
  bool LinesRead(std::uint32_t linesRead, std::uint32_t matchCount) override {
    if (linesLeft_ == 0) return sink_.LinesRead(linesRead, matchCount);
    --linesLeft_;
    return true;
  }

 private:
  SearchSink& sink_;
  std::uint32_t matchesLeft_;
  std::uint32_t linesLeft_;
};

// How the caller's taking of one book's stream ended.
enum class StreamEnd : std::uint8_t { kRead, kStopped, kMatchLeftOut };

struct StreamTaken {
  StreamEnd end = StreamEnd::kRead;
  int openError = platform::kOk;
  std::uint32_t matches = 0;  // reports given to the sink
  std::uint32_t lines = 0;
};

// The reports of stream k to the sink, the windows written out into `window`, up to its end, a
// stop, or a match the sink left out.
StreamTaken TakeStream(ReadingPool& pool, std::size_t k, VerseWindow& window, SearchSink& sink) {
  StreamTaken taken;
  StreamPiece piece;
  const auto ends = [&](StreamEnd end) {
    pool.GiveBack(piece);
    taken.end = end;
    return taken;
  };
  while (pool.TakePiece(k, piece, taken.openError)) {
    const char* at = piece.bytes;
    const char* const end = at + piece.size;
    while (at < end) {
      const char report = *at++;
      if (report == kLinesReport) {
        std::uint32_t figures[2];
        std::memcpy(figures, at, sizeof figures);
        at += sizeof figures;
        ++taken.lines;
        if (!sink.LinesRead(figures[0], figures[1])) return ends(StreamEnd::kStopped);
        continue;
      }
      window.LineCount = static_cast<std::uint8_t>(*at++);
      window.HeldVerses = static_cast<std::uint8_t>(*at++);
      const auto code = static_cast<std::uint8_t>(report);
      if ((code & kReferenceReport) != 0) {
        // The window's first line is the part of its first verse start that gives the
        // reference, the start of it kept from the last (the other lines stay empty, as the
        // window block was cleared).
        ShortString<80>& line = window.Lines[0];
        const std::size_t kept = code & ~kReferenceReport;
        const auto length = static_cast<std::size_t>(static_cast<std::uint8_t>(*at++));
        std::memcpy(line.text + kept, at, length);
        line.length = static_cast<std::uint8_t>(kept + length);
        at += length;
      } else {
        for (int j = 0; j < window.LineCount; ++j) {
          const auto length = static_cast<std::size_t>(static_cast<std::uint8_t>(*at++));
          window.Lines[j].Assign(std::string_view(at, length));
          at += length;
        }
      }
      ++taken.matches;
      const MatchTaken answer = sink.WindowMatched(window);
      if (answer == MatchTaken::kStop) return ends(StreamEnd::kStopped);
      if (answer == MatchTaken::kLeftOut) return ends(StreamEnd::kMatchLeftOut);
    }
    pool.GiveBack(piece);
  }
  return taken;
}

// Book k of the pool as ReadPreparedBook reads it, from its stream; a match the sink leaves out
// ends the pool and the book is read again here, from where the stream was left.
BookRead TakeBook(ReadingPool& pool, std::size_t k, LineSource& source, SearchSink& sink,
                  const PrepareReading& prepare, bool& poolEnded) {
  const int book = pool.Books()[k];
  BookRead read;
  memory::MemoryBlock block = StartBook(book, sink, read);
  if (block == memory::kNil) {
    if (read.outcome == BookOutcome::kPassedOver) pool.PassOver(k);
    return read;
  }
  VerseWindow& window = *memory::BlockAs<VerseWindow>(block);
  const StreamTaken taken = TakeStream(pool, k, window, sink);
  if (taken.openError != platform::kOk) {
    memory::FreeBlock(block);
    read.outcome = BookOutcome::kNotOpened;
    read.openError = taken.openError;
    return read;
  }
  bool readOn = taken.end == StreamEnd::kRead;
  if (taken.end == StreamEnd::kMatchLeftOut) {
    pool.Stop();
    poolEnded = true;
    ReportsAfter rest(sink, taken.matches, taken.lines);
    readOn = OpenAndRead(book, source, window, rest, prepare, read);
    if (read.outcome == BookOutcome::kNotOpened) {
      memory::FreeBlock(block);
      return read;
    }
    read.leftOut = true;
  }
  if (!readOn || !sink.BookFinished()) read.outcome = BookOutcome::kStopped;
  memory::FreeBlock(block);
  return read;
}

unsigned ThreadsFor(const text::BookSelection& selection) {
  unsigned books = 0;
  for (int book = 1; book <= text::kBooks; ++book) books += selection.Selected(book) ? 1u : 0u;
  unsigned threads = BookReaderSettings().threads;
  if (threads == 0) threads = platform::ProcessorsAvailable();
  return std::min(threads, books);
}

}  // namespace

SearchResult SearchBooks(LineSource& source, const text::BookSelection& selection, SearchSink& sink,
                         const PrepareReading& prepare) {
  SearchResult result;
  const unsigned threads = ThreadsFor(selection);
  if (threads <= 1) {
    ReadBooksFrom(1, source, selection, sink, prepare, result);
    return result;
  }
  ReadingPool pool(source, selection, prepare, sink, threads);
  if (!pool.Started()) {
    ReadBooksFrom(1, source, selection, sink, prepare, result);
    return result;
  }
  bool poolEnded = false;
  for (std::size_t k = 0; k < pool.Books().size(); ++k) {
    const int book = pool.Books()[k];
    if (poolEnded) {
      ReadBooksFrom(book, source, selection, sink, prepare, result);
      break;
    }
    if (memory::LargestFreeBlock() <= kBookMemory) {
      pool.PassOver(k);
      result.matchesLeftOut = true;
      continue;
    }
    if (TakeBookRead(book, TakeBook(pool, k, source, sink, prepare, poolEnded), result) ==
        RunStep::kStop) {
      break;
    }
  }
  return result;
}

SearchResult SearchCriterion(const text::Library& library, const text::BookSelection& selection,
                             const String255& criterion, std::uint8_t n, SearchSink& sink) {
  BookFiles files(library);
  return SearchCriterion(files, selection, criterion, n, sink);
}

}  // namespace search
