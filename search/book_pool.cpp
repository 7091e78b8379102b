#include "search/book_pool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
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
    for (;;) {
      std::size_t k = 0;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        handedOn_.wait(lock, [&] { return stopping_ || held_ <= budget_ || head_ == next_; });
        if (stopping_ || next_ == books_.size()) return;
        k = next_++;
      }
      Turn turn(*this, k);
      BookOutput output;
      const BookRead read = worker->Read(books_[k], output, turn);
      const std::lock_guard<std::mutex> lock(mutex_);
      Slot& slot = slots_[k];
      slot.output = std::move(output);
      slot.read = read;
      slot.done = true;
      held_ += slot.output.size();
      HandOnReady();
    }
  }

  const SearchResult& Result() const { return result_; }

 private:
  struct Slot {
    BookOutput output;
    BookRead read;
    bool done = false;
  };

  class Turn final : public OutputTurn {
   public:
    Turn(Pool& pool, std::size_t k) : pool_(pool), k_(k) {}
    bool Grew(BookOutput& output) override {
      if (output.size() < kOutputCap) return !pool_.stopped_.load(std::memory_order_relaxed);
      std::unique_lock<std::mutex> lock(pool_.mutex_);
      pool_.handedOn_.wait(lock, [&] { return pool_.stopping_ || pool_.head_ == k_; });
      if (pool_.stopping_) return false;
      if (!pool_.handOn_(pool_.books_[k_], output)) {
        pool_.Stop(SearchOutcome::kStopped);
        return false;
      }
      output = BookOutput();
      return true;
    }

   private:
    Pool& pool_;
    std::size_t k_;
  };

  void Stop(SearchOutcome outcome) {
    result_.outcome = outcome;
    stopping_ = true;
    stopped_ = true;
    handedOn_.notify_all();
  }

  // Hands on every finished book that is next in order. Under the lock.
  void HandOnReady() {
    bool moved = false;
    while (!stopping_ && head_ < slots_.size() && slots_[head_].done) {
      Slot& slot = slots_[head_];
      held_ -= slot.output.size();
      result_.matchesLeftOut = result_.matchesLeftOut || slot.read.leftOut;
      if (slot.read.outcome == BookOutcome::kNotOpened) {
        result_.unopenedBook = books_[head_];
        result_.openError = slot.read.openError;
        Stop(SearchOutcome::kBookNotOpened);
        break;
      }
      if (!handOn_(books_[head_], slot.output) || slot.read.outcome == BookOutcome::kStopped) {
        Stop(SearchOutcome::kStopped);
        break;
      }
      slot.output = BookOutput();
      ++head_;
      moved = true;
    }
    if (moved) handedOn_.notify_all();
  }

  std::vector<int> books_;
  std::vector<Slot> slots_;
  const std::size_t budget_;  // of finished outputs not handed on
  const MakeWorker& make_;
  const HandOn& handOn_;
  std::mutex mutex_;
  std::condition_variable handedOn_;  // a book handed on, or the run stopping
  std::size_t next_ = 0;              // the next book to be read
  std::size_t head_ = 0;              // the next book to be handed on
  std::size_t held_ = 0;              // bytes of finished outputs not handed on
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
