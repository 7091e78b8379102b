#include "results/save_dialog.h"

#include "results/write_found_list.h"
#include "tui/line_editor.h"
#include "tui/screen.h"
#include "tui/strings.h"
#include "tui/window.h"

namespace results {

void SaveFoundList(search::FoundList list) {
  tui::Window dialog;
  tui::OpenWindow(20, 6, 60, 13, 15, 2, 4, 4, 2, 3, dialog);
  tui::SetWindowTitle("Write to File", tui::JustifyCentre, 15, 7, dialog);
  tui::ActivateWindow(dialog);
  tui::SetColors(15, 2);
  tui::GotoCell(4, 4);
  tui::WriteText("Enter the full file name and path.");
  tui::GotoCell(4, 5);
  tui::WriteText("Use \",A\" to append, e.g. \"MYFIND,A\".");
  String255 name;
  tui::EditNewField(4, 7, 34, true, name);
  tui::DeactivateWindow(dialog);
  tui::CloseWindow(dialog);

  const std::string_view value = name.view();
  if (value.empty()) return;
  // The name ",A" alone is a file name, not an append request.
  if (value.size() >= 3 && value.ends_with(",A")) {
    WriteFoundList(list, value.substr(0, value.size() - 2), true);
  } else {
    WriteFoundList(list, value, false);
  }
}

}  // namespace results
