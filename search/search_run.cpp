#include "search/search_run.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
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
void ReadBooksFrom(int first, LineSource& source, const BookSelection& selection, SearchSink& sink,
                   const PrepareReading& prepare, SearchResult& result) {
  for (int book = first; book <= kBooks; ++book) {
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
// reading on one thread would. A thread holds at most kPiecesPerThread pieces not yet taken and
// waits for the caller beyond that, so memory stays bounded whatever the books hold. Nothing is
// shared but the pool: each thread has its own source, reader and window, and the memory blocks
// are touched by the caller alone.

// Room for at least four of the largest windows; small enough that a pool of one thread a
// processor stays within a few megabytes (larger pieces are a little faster for answers of
// hundreds of thousands of references).
constexpr std::size_t kStreamPieceBytes = 1 << 14;
constexpr std::size_t kPiecesPerThread = 2;
constexpr char kMatchReport = 'M';
constexpr char kLinesReport = 'L';

struct BookStream {
  std::deque<std::vector<char>> pieces;  // written and not yet taken, oldest first
  int thread = 0;                        // the thread reading it
  bool ended = false;                    // every piece is written
  bool passedOver = false;               // the caller will not take it: its reading may stop
  int openError = platform::kOk;
};

class ReadingPool {
 public:
  ReadingPool(LineSource& source, const BookSelection& selection, const PrepareReading& prepare,
              const SearchSink& sink, unsigned threads)
      : prepare_(prepare),
        countsLines_(sink.CountsLines()),
        takesEveryMatch_(sink.TakesEveryMatch()),
        held_(threads, 0),
        roomFor_(std::make_unique<std::condition_variable[]>(threads)),
        threadCount_(threads) {
    for (int book = 1; book <= kBooks; ++book) {
      if (selection.Selected(book)) books_.push_back(book);
    }
    streams_.resize(books_.size());
    std::vector<std::unique_ptr<LineSource>> sources;
    for (unsigned t = 0; t < threads; ++t) {
      std::unique_ptr<LineSource> another = source.Another();
      if (another == nullptr) return;
      sources.push_back(std::move(another));
    }
    for (unsigned t = 0; t < threads; ++t) {
      threads_.emplace_back([this, t, own = std::move(sources[t])] { Work(t, *own); });
    }
  }
  ~ReadingPool() { Stop(); }
  ReadingPool(const ReadingPool&) = delete;
  ReadingPool& operator=(const ReadingPool&) = delete;

  bool Started() const { return !threads_.empty(); }
  const std::vector<int>& Books() const { return books_; }

  // The next piece of the stream of books_[k] into `piece`; false when the stream has ended
  // (its open error in openError).
  bool TakePiece(std::size_t k, std::vector<char>& piece, int& openError) {
    std::unique_lock<std::mutex> lock(mutex_);
    BookStream& stream = streams_[k];
    piecesReady_.wait(lock, [&] { return !stream.pieces.empty() || stream.ended; });
    if (stream.pieces.empty()) {
      openError = stream.openError;
      return false;
    }
    piece = std::move(stream.pieces.front());
    stream.pieces.pop_front();
    --held_[static_cast<std::size_t>(stream.thread)];
    roomFor_[stream.thread].notify_one();
    return true;
  }

  // The stream of books_[k] is not to be taken: its pieces are dropped, and so is the rest of
  // its reading.
  void PassOver(std::size_t k) {
    const std::lock_guard<std::mutex> lock(mutex_);
    BookStream& stream = streams_[k];
    stream.passedOver = true;
    held_[static_cast<std::size_t>(stream.thread)] -= stream.pieces.size();
    stream.pieces.clear();
    roomFor_[stream.thread].notify_one();
  }

  // Every thread ends at its next report, and is waited for.
  void Stop() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
      for (unsigned t = 0; t < threadCount_; ++t) roomFor_[t].notify_one();
    }
    for (std::thread& thread : threads_) thread.join();
    threads_.clear();
  }

 private:
  // What a reader reports, written into its book's stream.
  class Recorder final : public SearchSink {
   public:
    Recorder(ReadingPool& pool, std::size_t k, unsigned thread)
        : pool_(pool), k_(k), thread_(thread) {
      piece_.reserve(kStreamPieceBytes);
    }
    MatchTaken WindowMatched(const VerseWindow& window) override {
      if (!Room(3 + std::size_t{window.LineCount} * 81)) return MatchTaken::kStop;
      piece_.push_back(kMatchReport);
      piece_.push_back(static_cast<char>(window.LineCount));
      piece_.push_back(static_cast<char>(window.HeldVerses));
      for (int j = 0; j < window.LineCount; ++j) {
        const ShortString<80>& line = window.Lines[j];
        piece_.push_back(static_cast<char>(line.length));
        piece_.insert(piece_.end(), line.text, line.text + line.length);
      }
      return MatchTaken::kTaken;
    }
    bool CountsLines() const override { return pool_.countsLines_; }
    bool TakesEveryMatch() const override { return pool_.takesEveryMatch_; }
    bool LinesRead(std::uint32_t linesRead, std::uint32_t matchCount) override {
      if (!Room(1 + 2 * sizeof(std::uint32_t))) return false;
      piece_.push_back(kLinesReport);
      Append(linesRead);
      Append(matchCount);
      return true;
    }
    // The last piece, and the stream ended.
    void End() {
      if (!piece_.empty()) Publish();
      const std::lock_guard<std::mutex> lock(pool_.mutex_);
      pool_.streams_[k_].ended = true;
      pool_.piecesReady_.notify_one();
    }

   private:
    void Append(std::uint32_t value) {
      char bytes[sizeof value];
      std::memcpy(bytes, &value, sizeof value);
      piece_.insert(piece_.end(), bytes, bytes + sizeof value);
    }
    // Room for `bytes` more in the piece: a full piece goes to the stream first. False when
    // the pool stops.
    bool Room(std::size_t bytes) {
      if (piece_.size() + bytes <= kStreamPieceBytes) return true;
      if (!Publish()) return false;
      piece_ = std::vector<char>();
      piece_.reserve(kStreamPieceBytes);
      return true;
    }
    // The piece to the stream, once the caller has taken enough of this thread's pieces; false
    // when the pool stops or the book is passed over.
    bool Publish() {
      std::unique_lock<std::mutex> lock(pool_.mutex_);
      std::size_t& held = pool_.held_[thread_];
      BookStream& stream = pool_.streams_[k_];
      pool_.roomFor_[thread_].wait(
          lock, [&] { return pool_.stopping_ || stream.passedOver || held < kPiecesPerThread; });
      if (pool_.stopping_ || stream.passedOver) return false;
      ++held;
      stream.pieces.push_back(std::move(piece_));
      pool_.piecesReady_.notify_one();
      return true;
    }

    ReadingPool& pool_;
    std::size_t k_;
    unsigned thread_;
    std::vector<char> piece_;
  };

  void Work(unsigned thread, LineSource& source) {
    const auto reader = std::make_unique<BookReader>();
    const auto window = std::make_unique<VerseWindow>();
    for (;;) {
      std::size_t k = 0;
      {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_ || next_ == books_.size()) return;
        k = next_++;
        streams_[k].thread = static_cast<int>(thread);
      }
      Recorder recorder(*this, k, thread);
      const int opened = source.Open(books_[k]);
      if (opened == platform::kOk) {
        prepare_(*reader);
        ReadBook(*reader, source, *window, recorder);
        source.Close();
      } else {
        const std::lock_guard<std::mutex> lock(mutex_);
        streams_[k].openError = opened;
      }
      recorder.End();
    }
  }

  const PrepareReading& prepare_;
  const bool countsLines_;
  const bool takesEveryMatch_;
  std::vector<int> books_;
  std::mutex mutex_;
  std::condition_variable piecesReady_;  // the caller waits on it for its stream
  std::vector<BookStream> streams_;
  std::vector<std::size_t> held_;  // per thread: pieces written and not yet taken
  // Per thread: it waits on its own for the caller to take its pieces.
  std::unique_ptr<std::condition_variable[]> roomFor_;
  unsigned threadCount_;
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
  std::vector<char> piece;
  while (pool.TakePiece(k, piece, taken.openError)) {
    const char* at = piece.data();
    const char* const end = at + piece.size();
    while (at < end) {
      if (*at++ == kLinesReport) {
        std::uint32_t figures[2];
        std::memcpy(figures, at, sizeof figures);
        at += sizeof figures;
        ++taken.lines;
        if (!sink.LinesRead(figures[0], figures[1])) {
          taken.end = StreamEnd::kStopped;
          return taken;
        }
        continue;
      }
      window.LineCount = static_cast<std::uint8_t>(*at++);
      window.HeldVerses = static_cast<std::uint8_t>(*at++);
      for (int j = 0; j < window.LineCount; ++j) {
        const auto length = static_cast<std::size_t>(static_cast<std::uint8_t>(*at++));
        window.Lines[j].Assign(std::string_view(at, length));
        at += length;
      }
      ++taken.matches;
      const MatchTaken answer = sink.WindowMatched(window);
      if (answer == MatchTaken::kStop) {
        taken.end = StreamEnd::kStopped;
        return taken;
      }
      if (answer == MatchTaken::kLeftOut) {
        taken.end = StreamEnd::kMatchLeftOut;
        return taken;
      }
    }
  }
  return taken;
}

// Book k of the pool as ReadPreparedBook reads it, from its stream; a match the sink leaves out
// ends the pool and the book is read again here, from where the stream was left.
BookRead TakeBook(ReadingPool& pool, std::size_t k, LineSource& source, SearchSink& sink,
                  const PrepareReading& prepare, bool& poolEnded) {
  const int book = pool.Books()[k];
  BookRead read;
  memory::MemoryBlock block = memory::kNil;
  memory::AllocBlock(block, sizeof(VerseWindow));
  VerseWindow* window = memory::BlockAs<VerseWindow>(block);
  if (window == nullptr) {
    pool.PassOver(k);
    read.outcome = BookOutcome::kPassedOver;
    return read;
  }
  ClearWindow(*window);
  if (!sink.BookStarted(book)) {
    memory::FreeBlock(block);
    read.outcome = BookOutcome::kStopped;
    return read;
  }
  const StreamTaken taken = TakeStream(pool, k, *window, sink);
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
    read.openError = source.Open(book);
    if (read.openError != platform::kOk) {
      memory::FreeBlock(block);
      read.outcome = BookOutcome::kNotOpened;
      return read;
    }
    ReportsAfter rest(sink, taken.matches, taken.lines);
    BookReader& reader = Reader();
    prepare(reader);
    readOn = ReadBook(reader, source, *window, rest);
    read.leftOut = true;
    source.Close();
  }
  if (!readOn || !sink.BookFinished()) read.outcome = BookOutcome::kStopped;
  memory::FreeBlock(block);
  return read;
}

unsigned ThreadsFor(const BookSelection& selection) {
  unsigned books = 0;
  for (int book = 1; book <= kBooks; ++book) books += selection.Selected(book) ? 1 : 0;
  unsigned threads = BookReaderSettings().threads;
  if (threads == 0) threads = platform::ProcessorsAvailable();
  return std::min(threads, books);
}

}  // namespace

SearchResult SearchBooks(LineSource& source, const BookSelection& selection, SearchSink& sink,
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

SearchResult SearchCriterion(const Library& library, const BookSelection& selection,
                             const String255& criterion, std::uint8_t n, SearchSink& sink) {
  BookFiles files(library);
  return SearchCriterion(files, selection, criterion, n, sink);
}

}  // namespace search
