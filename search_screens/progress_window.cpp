#include "search_screens/progress_window.h"

#include <string>

#include "platform/platform.h"
#include "tui/screen.h"
#include "tui/strings.h"

namespace search_screens {

void ProgressWindow::BookStarted(const ShortString<30>& title) {
  tui::OpenWindow(20, 6, 60, 13, 14, 2, 1, 1, 2, 3, window_);
  String255 heading("Searching ");
  heading.Append(title.view());
  tui::SetWindowTitle(heading.view(), tui::JustifyCentre, 15, 7, window_);
  tui::ActivateWindow(window_);
  tui::SetColors(14, 2);
  tui::GotoCell(3, 4);
  tui::WriteText("Please wait ...");
}

void ProgressWindow::LinesRead(std::uint32_t linesRead, std::uint32_t matchCount) {
  std::string text =
      "Searching Line " + std::to_string(linesRead) + ", " + std::to_string(matchCount);
  text += matchCount == 1 ? " Verse Matches" : " Verses Match ";
  tui::GotoCell(3, 6);
  tui::WriteText(text);
  platform::RefreshSometimes();
}

void ProgressWindow::BookFinished() {
  tui::DeactivateWindow(window_);
  tui::CloseWindow(window_);
}

}  // namespace search_screens
