#include "search/book_pool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/processors.h"
#include "platform/threads.h"

namespace search {
namespace {

// A worker's stack: its reader, piece and printer live on the heap.
constexpr std::size_t kWorkerStack = 512 * 1024;

class Pool {
 public:
  Pool(std::vector<int> books, std::size_t threads, const MakeWorker& make, const HandOn& handOn)
      : books_(std::move(books)),
        slots_(books_.size()),
        budget_(threads * kOutputCap),
        make_(make),
        handOn_(handOn) {}

  // A thread's share: the next book not taken, until there is none or the run stops.
  void Work() {
    const std::unique_ptr<PoolWorker> worker = make_();
    BookOutput output;  // its room kept from book to book
    for (;;) {
      std::size_t k = 0;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        handedOn_.wait(lock, [&] { return stopping_ || held_ <= budget_ || head_ == next_; });
        if (stopping_ || next_ == books_.size()) return;
        k = next_++;
      }
      Turn turn(*this, k);
      const BookRead read = worker->Read(books_[k], output, turn);
      const std::lock_guard<std::mutex> lock(mutex_);
      Slot& slot = slots_[k];
      slot.read = read;
      slot.done = true;
      // The next book to be handed on hands its output on from here; any other keeps it.
      const bool next = head_ == k;
      if (!next) Keep(slot, output);
      HandOnReady(next ? &output : nullptr);
      Empty(output);
    }
  }

  const SearchResult& Result() const { return result_; }

 private:
  // A book's output in pieces of about kPieceBytes, in order, until it is handed on.
  struct Slot {
    std::deque<BookOutput> pieces;
    BookRead read;
    bool done = false;
  };

  // Every kPieceBytes a book's output becomes a piece of its slot, counted in what the pool holds;
  // past the pool's budget the thread waits for room or for its book's turn, and from its turn
  // on the pieces are handed on as they come.
  class Turn final : public OutputTurn {
   public:
    Turn(Pool& pool, std::size_t k) : pool_(pool), k_(k) {}
    bool Grew(BookOutput& output) override {
      if (output.size() < kPieceBytes) return !pool_.stopped_.load(std::memory_order_relaxed);
      std::unique_lock<std::mutex> lock(pool_.mutex_);
      Slot& slot = pool_.slots_[k_];
      if (pool_.head_ != k_) {
        pool_.Keep(slot, output);
        pool_.handedOn_.wait(lock, [&] {
          return pool_.stopping_ || pool_.head_ == k_ || pool_.held_ <= pool_.budget_;
        });
        if (pool_.stopping_ || pool_.head_ != k_) return !pool_.stopping_;
      }
      if (!pool_.HandOnPieces(slot) || !pool_.handOn_(pool_.books_[k_], output)) {
        pool_.Stop(SearchOutcome::kStopped);
        return false;
      }
      Empty(output);
      return true;
    }

   private:
    Pool& pool_;
    std::size_t k_;
  };

  // The output becomes the slot's last piece, and is empty again with room for the next.
  // Under the lock.
  void Keep(Slot& slot, BookOutput& output) {
    if (output.size() == 0 && output.matches == 0) return;
    held_ += output.size();
    slot.pieces.push_back(std::move(output));
    output = BookOutput();
    output.text.reserve(kPieceBytes + kPieceBytes / 4);
  }

  // Hands on the slot's pieces; false when the hand-on says stop. Under the lock.
  bool HandOnPieces(Slot& slot) {
    bool on = true;
    while (on && !slot.pieces.empty()) {
      BookOutput& piece = slot.pieces.front();
      held_ -= piece.size();
      on = handOn_(books_[head_], piece);
      slot.pieces.pop_front();
    }
    handedOn_.notify_all();
    return on;
  }

  void Stop(SearchOutcome outcome) {
    result_.outcome = outcome;
    stopping_ = true;
    stopped_ = true;
    handedOn_.notify_all();
  }

  // Emptied, its room kept for what comes next.
  static void Empty(BookOutput& output) {
    output.text.clear();
    output.messages.clear();
    output.matches = 0;
  }

  // Hands on every finished book that is next in order, the first of them ending with `rest`
  // when given (what its thread has not kept). Under the lock.
  void HandOnReady(BookOutput* rest) {
    while (!stopping_ && head_ < slots_.size() && slots_[head_].done) {
      Slot& slot = slots_[head_];
      result_.matchesLeftOut = result_.matchesLeftOut || slot.read.leftOut;
      if (slot.read.outcome == BookOutcome::kNotOpened) {
        result_.unopenedBook = books_[head_];
        result_.openError = slot.read.openError;
        Stop(SearchOutcome::kBookNotOpened);
        break;
      }
      bool on = HandOnPieces(slot);
      if (on && rest != nullptr && (rest->size() > 0 || rest->matches > 0)) {
        on = handOn_(books_[head_], *rest);
      }
      rest = nullptr;
      if (!on || slot.read.outcome == BookOutcome::kStopped) {
        Stop(SearchOutcome::kStopped);
        break;
      }
      ++head_;
    }
    handedOn_.notify_all();
  }

  static constexpr std::size_t kPieceBytes = 64 * 1024;

  std::vector<int> books_;
  std::vector<Slot> slots_;
  const std::size_t budget_;  // of outputs not handed on
  const MakeWorker& make_;
  const HandOn& handOn_;
  std::mutex mutex_;
  std::condition_variable handedOn_;  // a book handed on, or the run stopping
  std::size_t next_ = 0;              // the next book to be read
  std::size_t head_ = 0;              // the next book to be handed on
  std::size_t held_ = 0;              // bytes of the pieces not handed on
  bool stopping_ = false;
  std::atomic<bool> stopped_{false};  // stopping_, read without the lock
  SearchResult result_;
};

}  // namespace

SearchResult ReadBooksOnThreads(const text::BookSelection& selection, unsigned threads,
                                const MakeWorker& make, const HandOn& handOn) {
  std::vector<int> books;
  for (int book = 1; book <= text::kBooks; ++book) {
    if (selection.Selected(book)) books.push_back(book);
  }
  if (threads == 0) threads = platform::ProcessorsAvailable();
  const std::size_t count = std::max<std::size_t>(1, std::min<std::size_t>(threads, books.size()));
  Pool pool(std::move(books), count, make, handOn);
  std::vector<platform::Thread> helpers(count - 1);
  for (platform::Thread& helper : helpers) {
    if (!helper.Start([&pool] { pool.Work(); }, kWorkerStack)) break;
  }
  pool.Work();
  for (platform::Thread& helper : helpers) helper.Join();
  return pool.Result();
}

}  // namespace search
