#include "search_screens/progress_window.h"

#include <charconv>
#include <string_view>

#include "platform/platform.h"
#include "search/book_table.h"
#include "tui/dialog.h"
#include "tui/screen.h"

namespace search_screens {

bool ProgressWindow::BookStarted(int book) {
  if (!matches_.BookStarted(book)) return false;
  String255 heading("Searching ");
  heading.Append(search::BookCatalogue()[book].Title.view());
  if (!tui::OpenDialog({20, 6, 60, 13}, {tui::Role::Dialog, tui::Role::SearchShadow},
                       heading.view(), window_)) {
    return false;
  }
  tui::WriteAt(3, 4, "Please wait ...");
  // Shown as it opens: a book read mostly between progress lines would otherwise never show
  // it.
  platform::Refresh();
  return true;
}

bool ProgressWindow::LinesRead(std::uint32_t linesRead, std::uint32_t matchCount) {
  // Written every 32 lines: made in place, without the heap.
  String255 text("Searching Line ");
  char digits[10];
  text.Append(std::string_view(digits, std::to_chars(digits, digits + 10, linesRead).ptr));
  text.Append(", ");
  text.Append(std::string_view(digits, std::to_chars(digits, digits + 10, matchCount).ptr));
  text.Append(matchCount == 1 ? " Verse Matches" : " Verses Match ");
  tui::WriteAt(3, 6, text.view());
  platform::RefreshSometimes();
  return matches_.LinesRead(linesRead, matchCount);
}

bool ProgressWindow::BookFinished() {
  tui::CloseDialog(window_);
  return matches_.BookFinished();
}

}  // namespace search_screens
