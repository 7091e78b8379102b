/*
 * Asks for a file name, closes the dialog, and writes the found list to that file, replacing or
 * appending by the name's ending.
 */
#include "results/save_dialog.h"

#include "results/write_found_list.h"
#include "tui/dialog.h"
#include "tui/line_editor.h"

namespace results {

bool SaveFoundList(search::FoundList list) {
  tui::Window dialog;
  if (!tui::OpenDialog({20, 6, 60, 13}, {tui::Role::DialogBright, tui::Role::ResultsShadow},
                       "Write to File", dialog)) {
    return false;
  }
  tui::WriteAt(4, 4, "Enter the full file name and path.");
  tui::WriteAt(4, 5, "Use \",A\" to append, e.g. \"MYFIND,A\".");
  String255 name;
  // The name comes back in upper case, so a typed ",a" meets the test for ",A" below.
  tui::EditNewField(4, 7, 34, true, name);
  tui::CloseDialog(dialog);

  const std::string_view value = name.view();
  if (value.empty()) return true;
  // The name ",A" alone is a file name, not an append request.
  if (value.size() >= 3 && value.ends_with(",A")) {
    return WriteFoundList(list, value.substr(0, value.size() - 2), true);
  }
  return WriteFoundList(list, value, false);
}

}  // namespace results
