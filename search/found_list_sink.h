// The searcher's sink: every match appended to the found list in memory blocks, as long as
// free memory is above the guard of an evaluation.
#pragma once

#include "search/found_list.h"
#include "search/search_sink.h"

namespace search {

class FoundListSink final : public SearchSink {
 public:
  // Appends after what the list already holds.
  explicit FoundListSink(FoundList& head) : head_(head) {}
  MatchTaken WindowMatched(const Match& match, const MatchLines& lines) override;

 private:
  FoundList& head_;
  FoundList tail_ = memory::kNil;  // the last node appended: an append need not walk the list
};

}  // namespace search
