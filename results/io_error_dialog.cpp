#include "results/io_error_dialog.h"

#include "results/read_whole_key.h"
#include "tui/screen.h"
#include "tui/strings.h"
#include "tui/window.h"

namespace results {

void ShowIoError() {
  tui::Window dialog;
  tui::OpenWindow(20, 6, 60, 13, 14, 2, 4, 4, 2, 3, dialog);
  tui::SetWindowTitle("I/O Error", tui::JustifyCentre, 15, 7, dialog);
  tui::ActivateWindow(dialog);
  tui::SetColors(14, 2);
  tui::GotoCell(4, 4);
  tui::WriteText("Unable to write to the specified");
  tui::GotoCell(4, 5);
  tui::WriteText("file.");
  tui::GotoCell(4, 7);
  tui::WriteText("Press a key.");
  ReadWholeKey();
  tui::DeactivateWindow(dialog);
  tui::CloseWindow(dialog);
}

}  // namespace results
