// Where a search's findings go, passed in by whoever runs it: the found list in memory blocks,
// the progress window, a printer that streams. Every report may answer that the run stops.
#pragma once

#include <cstdint>

#include "search/verse_window.h"

namespace search {

// What became of a matching window.
enum class MatchTaken : std::uint8_t {
  kTaken,    // recorded: the window empties and the match counts
  kLeftOut,  // could not be recorded: the window stays and every line is looked at
  kStop,     // the run ends here; the book is not read on
};

class SearchSink {
 public:
  // Book k (1 to 66) is about to be opened; false stops the run before it.
  virtual bool BookStarted(int /*book*/) { return true; }
  // A window that satisfies the criterion; WindowReference gives the reference it records.
  virtual MatchTaken WindowMatched(const VerseWindow& window) = 0;
  // Whether every match offered is taken or stops the run, never left out: a reader may then
  // look only at the lines that hold a word, and read only stretches around them.
  virtual bool TakesEveryMatch() const { return false; }
  // Whether WindowMatched looks at nothing of a window but its LineCount, its HeldVerses and
  // what WindowReference reads: a search on several threads then hands it a window that holds
  // only those, and carries far less from the reading threads.
  virtual bool ReadsReferenceOnly() const { return false; }
  // Whether LinesRead is wanted: lines are counted only for a sink that shows them.
  virtual bool CountsLines() const { return false; }
  // Every 32 lines that entered the window: the lines read in the book so far and the windows
  // it matched. False stops the run; the book is not read on.
  virtual bool LinesRead(std::uint32_t /*linesRead*/, std::uint32_t /*matchCount*/) { return true; }
  // The book has been read to its end and closed; false stops the run after it.
  virtual bool BookFinished() { return true; }

 protected:
  ~SearchSink() = default;
};

}  // namespace search
