#include "results/viewer_dialog.h"

#include "platform/platform.h"
#include "tui/line_editor.h"
#include "tui/screen.h"
#include "tui/window.h"

namespace results {

namespace {
// The field lies on the whole screen, just behind the label.
constexpr std::uint16_t kFieldColumn = 24;
constexpr std::uint16_t kFieldRow = 22;
constexpr std::uint8_t kFieldWidth = 40;
}  // namespace

void ChangeViewer(String255& viewerCommand) {
  tui::Window dialog;
  tui::OpenWindow(6, 21, 75, 23, 15, 1, 2, 2, 2, 4, dialog);
  tui::ActivateWindow(dialog);
  tui::GotoCell(4, 2);
  tui::SetColors(15, 1);
  tui::WriteText("File and Path: ");
  tui::DeactivateWindow(dialog);
  tui::SetColors(15, 1);
  String255 value = viewerCommand;
  tui::EditField(kFieldColumn, kFieldRow, kFieldWidth, true, value);
  if (!value.empty()) viewerCommand = value;
  tui::GotoCell(kFieldColumn, kFieldRow);
  tui::SetColors(15, 1);
  tui::WriteText(viewerCommand.view());
  platform::Pause(400);
  tui::CloseWindow(dialog);
}

}  // namespace results
