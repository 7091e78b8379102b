/*
 * Shows a window for each book of a search while passing the reports on to another sink, whose
 * answers go back to the search. Figures are only stored as they arrive; they are written when a
 * refresh is due or when that sink stops the run, which leaves the window open.
 */
#include "search_screens/progress_window.h"

#include <charconv>
#include <string_view>

#include "platform/platform.h"
#include "text/book_table.h"
#include "tui/dialog.h"
#include "tui/screen.h"

namespace search_screens {

bool ProgressWindow::BookStarted(int book) {
  // The sink is asked first, so its refusal opens no window.
  if (!matches_.BookStarted(book)) return false;
  String255 heading("Searching ");
  heading.Append(text::BookCatalogue()[book].Title.view());
  if (!tui::OpenDialog({20, 6, 60, 13}, {tui::Role::Dialog, tui::Role::SearchShadow},
                       heading.view(), window_)) {
    return false;
  }
  tui::WriteAt(3, 4, "Please wait ...");
  lineBehind_ = false;
  // Shown as it opens: a book read mostly between progress lines would otherwise never show
  // it.
  platform::Refresh();
  return true;
}

search::MatchTaken ProgressWindow::WindowMatched(const search::Match& match,
                                                 const search::MatchLines& lines) {
  const search::MatchTaken taken = matches_.WindowMatched(match, lines);
  if (taken == search::MatchTaken::kStop) WriteLatestLine();
  return taken;
}

bool ProgressWindow::LinesRead(std::uint32_t linesRead, std::uint32_t matchCount) {
  linesRead_ = linesRead;
  matchCount_ = matchCount;
  lineBehind_ = true;
  if (platform::RefreshDue()) {
    WriteLatestLine();
    platform::Refresh();
  }
  if (matches_.LinesRead(linesRead, matchCount)) return true;
  WriteLatestLine();
  return false;
}

void ProgressWindow::WriteLatestLine() {
  if (!lineBehind_) return;
  lineBehind_ = false;
  // Made in place, without the heap.
  String255 text("Searching Line ");
  // Ten digits hold the largest 32-bit number, 4294967295.
  char digits[10];
  text.Append(std::string_view(digits, std::to_chars(digits, digits + 10, linesRead_).ptr));
  text.Append(", ");
  text.Append(std::string_view(digits, std::to_chars(digits, digits + 10, matchCount_).ptr));
  // Both endings are 14 wide, so "1 Verse Matches" is fully covered when the count becomes 2.
  text.Append(matchCount_ == 1 ? " Verse Matches" : " Verses Match ");
  tui::WriteAt(3, 6, text.view());
}

bool ProgressWindow::BookFinished() {
  // Closed before the sink answers, so the window is gone even if the answer is false.
  tui::CloseDialog(window_);
  return matches_.BookFinished();
}

}  // namespace search_screens
