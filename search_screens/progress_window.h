// The window a search run shows while it reads the books: the book's title, then the lines
// read and the verses matched. The matches go on to the sink it is given.
#pragma once

#include <cstdint>

#include "search/search_sink.h"
#include "tui/window.h"

namespace search_screens {

class ProgressWindow final : public search::SearchSink {
 public:
  explicit ProgressWindow(search::SearchSink& matches) : matches_(matches) {}
  // False when the window found no memory for its saved background.
  bool BookStarted(int book) override;
  search::MatchTaken WindowMatched(const search::VerseWindow& window) override {
    return matches_.WindowMatched(window);
  }
  bool CountsLines() const override { return true; }
  bool LinesRead(std::uint32_t linesRead, std::uint32_t matchCount) override;
  bool BookFinished() override;

 private:
  search::SearchSink& matches_;
  tui::Window window_;
};

}  // namespace search_screens
