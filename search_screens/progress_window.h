// The window a search run shows while it reads the books: the book's title, then the lines
// read and the verses matched. The matches go on to the sink it is given, which draws nothing.
#pragma once

#include <cstdint>

#include "search/search_plan.h"
#include "search/search_sink.h"
#include "tui/window.h"

namespace search_screens {

class ProgressWindow final : public search::SearchSink {
 public:
  // How a run shown in the window reads: its lines counted, every line read (the found list may
  // leave a match out).
  static constexpr search::SearchPlan kPlan{.narrow = false, .countLines = true};

  explicit ProgressWindow(search::SearchSink& matches) : matches_(matches) {}
  // False when the window found no memory for its saved background.
  bool BookStarted(int book) override;
  search::MatchTaken WindowMatched(const search::Match& match,
                                   const search::MatchLines& lines) override;
  bool LinesRead(std::uint32_t linesRead, std::uint32_t matchCount) override;
  bool BookFinished() override;

 private:
  // The line of the latest figures, when the window does not show them yet.
  void WriteLatestLine();

  search::SearchSink& matches_;
  tui::Window window_;
  // The latest figures, and whether the window's line is older than they are. The line is
  // written only when the display is to be brought up to date, and when the run stops with the
  // window open: at every other moment nobody sees it.
  std::uint32_t linesRead_ = 0;
  std::uint32_t matchCount_ = 0;
  bool lineBehind_ = false;
};

}  // namespace search_screens
