// The window a search run shows while it reads the books: the book's title, then the lines
// read and the verses matched.
#pragma once

#include <cstdint>

#include "search/search_run.h"
#include "tui/window.h"

namespace search_screens {

class ProgressWindow : public search::SearchProgress {
 public:
  bool BookStarted(const ShortString<30>& title) override;
  void LinesRead(std::uint32_t linesRead, std::uint32_t matchCount) override;
  void BookFinished() override;

 private:
  tui::Window window_;
};

}  // namespace search_screens
