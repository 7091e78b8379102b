// The selected books read on several threads at once, as a file searcher reads files: each
// thread reads whole books with its own reader, source and sink, each book into an output of its
// own, and the outputs are handed on whole, one at a time and in catalogue order, so that what is
// handed on is exactly what one thread reading the books in order would give. Memory stays
// bounded whatever the books hold: a book's output is kept in pieces of 64 KiB, and the pieces
// not yet handed on may hold kOutputCap for each thread; past that a thread whose book is not
// the next to be handed on waits (before a further book, or as its output grows), while the
// thread of the next book hands its pieces on as they come. So about kOutputCap a thread is
// held, and a piece more each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "search/search_run.h"
#include "text/book_table.h"

namespace search {

inline constexpr std::size_t kOutputCap = 2 << 20;

// What reading one book gave: text for standard output, messages for standard error, and the
// matches it counted.
struct BookOutput {
  std::string text;
  std::string messages;
  std::uint64_t matches = 0;
  std::size_t size() const { return text.size() + messages.size(); }
};

// Given to a worker with each book it reads.
class OutputTurn {
 public:
  // To be called as the output grows (after whole records): every 64 KiB the output becomes a
  // piece of its book, and it is empty again; when the pool holds too much, waits for room or
  // until every book before this one is handed on, from when on the pieces are handed on as
  // they come. False when the run stops: the book is to be read no further.
  virtual bool Grew(BookOutput& output) = 0;

 protected:
  ~OutputTurn() = default;
};

// One thread's reading: its own reader, source and sink.
class PoolWorker {
 public:
  virtual ~PoolWorker() = default;
  // Reads book k (1 to 66) into output, as SearchBook does.
  virtual BookRead Read(int book, BookOutput& output, OutputTurn& turn) = 0;
};

// Makes a thread's worker, on that thread.
using MakeWorker = std::function<std::unique_ptr<PoolWorker>()>;
// Takes the output of a book (or the part of it handed on early) in catalogue order, one call at
// a time; false stops the run.
using HandOn = std::function<bool(int book, BookOutput& output)>;

// Reads the selected books on up to `threads` threads (0: one a processor this process may run
// on; never more than the books), the calling thread one of them: a thread the system will not
// start is done without. Returns what a run on one thread returns; stops at a book that cannot be
// opened, handing on nothing of it or after it.
SearchResult ReadBooksOnThreads(const text::BookSelection& selection, unsigned threads,
                                const MakeWorker& make, const HandOn& handOn);

}  // namespace search
