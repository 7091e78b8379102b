// A search inside the verses of a list (earlier results, a saved list): only the matches whose
// recorded verse is one of the list's are passed on. The others count as taken, the window
// emptying as after any match, so the answer is the search's own answer without the verses
// that are not listed: at one verse, the verses both searches find.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

#include "search/search_sink.h"

namespace search {

class WithinSink final : public SearchSink {
 public:
  // Whether the verse `reference` of book k (1 to 66) is listed.
  using Listed = std::function<bool(int book, std::string_view reference)>;

  WithinSink(SearchSink& inner, Listed listed) : inner_(inner), listed_(std::move(listed)) {}

  bool BookStarted(int book) override { return inner_.BookStarted(book); }
  MatchTaken WindowMatched(const Match& match, const MatchLines& lines) override {
    if (!listed_(match.book, match.reference.view())) return MatchTaken::kTaken;
    return inner_.WindowMatched(match, lines);
  }
  bool LinesRead(std::uint32_t linesRead, std::uint32_t matchCount) override {
    return inner_.LinesRead(linesRead, matchCount);
  }
  bool BookFinished() override { return inner_.BookFinished(); }

 private:
  SearchSink& inner_;
  Listed listed_;
};

}  // namespace search
