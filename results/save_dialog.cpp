#include "results/save_dialog.h"

#include <string>

#include "results/write_found_list.h"
#include "tui/dialog.h"
#include "tui/line_editor.h"

namespace results {

bool SaveFoundList(search::FoundList list, std::int32_t unreadLines) {
  // A list read from a file it could not hold whole: written over that file, it would lose
  // the rest, so the user is told first.
  if (unreadLines > 0 &&
      !tui::MessageBox(
          {20, 6, 60, 13}, {tui::Role::Dialog, tui::Role::ResultsShadow}, "Part of a File",
          {{4, 4, "The file this list was read from"},
           {4, 5,
            "holds more: " + std::to_string(unreadLines) + (unreadLines == 1 ? " line" : " lines")},
           {4, 6, "were not read into the list."},
           {4, 7, "Press a key."}},
          tui::Dismiss::AnyKey)) {
    return false;
  }
  tui::Window dialog;
  if (!tui::OpenDialog({20, 6, 60, 13}, {tui::Role::DialogBright, tui::Role::ResultsShadow},
                       "Write to File", dialog)) {
    return false;
  }
  tui::WriteAt(4, 4, "Enter the full file name and path.");
  tui::WriteAt(4, 5, "Use \",A\" to append, e.g. \"MYFIND,A\".");
  String255 name;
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
