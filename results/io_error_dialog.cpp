/*
 * Passes one fixed message to the dialog helper and returns its result, so a failed window reaches
 * the caller.
 */
#include "results/io_error_dialog.h"

#include "tui/dialog.h"

namespace results {

bool ShowIoError() {
  return tui::MessageBox(
      {20, 6, 60, 13}, {tui::Role::Dialog, tui::Role::ResultsShadow}, "I/O Error",
      {{4, 4, "Unable to write to the specified"}, {4, 5, "file."}, {4, 7, "Press a key."}},
      tui::Dismiss::AnyKey);
}

}  // namespace results
