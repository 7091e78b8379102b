#include "results/none_found_dialog.h"

#include "results/read_whole_key.h"
#include "tui/screen.h"
#include "tui/strings.h"

namespace results {

void ShowNoneFound(tui::Window& listWindow) {
  tui::OpenWindow(20, 6, 60, 13, 14, 1, 4, 4, 2, 3, listWindow);
  tui::SetWindowTitle("None Found", tui::JustifyCentre, 15, 7, listWindow);
  tui::ActivateWindow(listWindow);
  tui::SetColors(14, 1);
  tui::GotoCell(4, 4);
  tui::WriteText("No match found with the given books,");
  tui::GotoCell(4, 5);
  tui::WriteText("search length and search string.");
  tui::GotoCell(4, 7);
  tui::WriteText("Press a key.");
  ReadWholeKey();
  tui::DeactivateWindow(listWindow);
  tui::CloseWindow(listWindow);
}

}  // namespace results
