#include "search/found_list_sink.h"

#include "memory/blocks.h"
#include "search/search_run.h"

namespace search {

MatchTaken FoundListSink::WindowMatched(const Match& match, const MatchLines& /*lines*/) {
  // Free memory changes only when a match is recorded, so one measure serves every word of
  // the step; it is taken only when the words found make the criterion hold.
  if (memory::LargestFreeBlock() <= kEvaluationMemory) return MatchTaken::kLeftOut;
  AppendFound(match, head_, &tail_);
  return MatchTaken::kTaken;
}

}  // namespace search
