// How a search reads its books, chosen by whoever runs it for what its sink does with the
// matches: the sink is never asked.
#pragma once

#include <cstddef>

namespace search {

struct SearchPlan {
  // Every match is taken or stops the run, never left out: a source that knows where the words
  // stand (the index) may then be read only around the lines that hold them.
  bool narrow = false;
  // Lines are counted: LinesRead comes every 32 lines, and a match gives its first line.
  bool countLines = false;
  // At least 256. A piece this size stays in a core's nearest caches, where the copy from the
  // file lands and the scan reads it back (faster, whole processes, than larger pieces read or
  // larger or smaller views of the file mapped in place).
  std::size_t pieceBytes = 1 << 16;
  bool vectorScan = true;  // the vector loops where the processor has them
};

}  // namespace search
