/*
 * Shows the fixed message for a search without matches, and hands the result of the message box on
 * to the caller.
 */
#include "results/none_found_dialog.h"

#include "tui/dialog.h"

namespace results {

bool ShowNoneFound() {
  return tui::MessageBox({20, 6, 60, 13}, {tui::Role::List, tui::Role::ResultsShadow}, "None Found",
                         {{4, 4, "No match found with the given books,"},
                          {4, 5, "search length and search string."},
                          {4, 7, "Press a key."}},
                         tui::Dismiss::AnyKey);
}

}  // namespace results
