// Where a search's findings go, passed in by whoever runs it: the found list in memory blocks,
// the progress window, a printer that streams. A match comes as a fact (where the window stands
// and what it records); its lines are written out only for a sink that asks for them. Every
// report may answer that the run stops.
#pragma once

#include <cstdint>

#include "base/short_string.h"
#include "search/verse_window.h"

namespace search {

// A window that satisfies the criterion.
struct Match {
  int book = 0;  // 1 to 66
  // The reference of the window's first verse start, as the found list records it, and of its
  // last, the verse whose line made the criterion true; empty when the window holds no verse
  // start (the tail of a verse longer than the window).
  ShortString<11> reference;
  ShortString<11> completing;
  // The window's first line in the book file, from 1; 0 when the plan counts no lines.
  std::uint64_t firstLine = 0;
  int lineCount = 0;  // 1 to 40
  int verses = 0;  // the verse starts in the window: the recorded verse through the completing one
};

// The lines of a matching window, for a sink that needs them.
class MatchLines {
 public:
  // The window's lines in the record, written out at this call; valid until the report returns.
  virtual const VerseWindow& Window() const = 0;

 protected:
  ~MatchLines() = default;
};

// What became of a matching window.
enum class MatchTaken : std::uint8_t {
  kTaken,  // recorded: the window empties and the match counts
  // Could not be recorded (the found list's memory guard): the window stays and every line is
  // looked at. Only for a plan that does not narrow the reading.
  kLeftOut,
  kStop,  // the run ends here; the book is not read on
};

class SearchSink {
 public:
  // Book k (1 to 66) is about to be opened; false stops the run before it.
  virtual bool BookStarted(int /*book*/) { return true; }
  virtual MatchTaken WindowMatched(const Match& match, const MatchLines& lines) = 0;
  // With a plan that counts lines, every 32 lines that entered the window: the lines read in the
  // book so far and the windows it matched. False stops the run; the book is not read on.
  virtual bool LinesRead(std::uint32_t /*linesRead*/, std::uint32_t /*matchCount*/) { return true; }
  // The book has been read to its end and closed; false stops the run after it.
  virtual bool BookFinished() { return true; }

 protected:
  ~SearchSink() = default;
};

}  // namespace search
