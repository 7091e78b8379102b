/*
 * Prompts for the viewer command on a one-line bar, then leaves the resulting command on view for
 * 400 ms before the bar closes.
 */
#include "results/viewer_dialog.h"

#include "platform/platform.h"
#include "tui/dialog.h"
#include "tui/line_editor.h"
#include "tui/screen.h"

namespace results {

namespace {
// The field lies on the whole screen, just behind the label.
constexpr std::uint16_t kFieldColumn = 24;
// Follows from the window corner 6, 21 and the label at 4, 2: row 21 + 2 - 1 = 22, column 6 + 4 -
// 1 + 15 label characters = 24.
constexpr std::uint16_t kFieldRow = 22;
constexpr std::uint8_t kFieldWidth = 40;
constexpr unsigned kShowCommandMs = 400;

constexpr tui::WindowStyle kBarStyle = {tui::Role::Panel, tui::Role::BooksShadow, tui::Role::Title,
                                        tui::FrameStyle::Blank, tui::ShadowStyle::None};
}  // namespace

bool ChangeViewer(String255& viewerCommand) {
  tui::Window dialog;
  if (!tui::OpenDialog({6, 21, 75, 23}, kBarStyle, "", dialog)) return false;
  tui::WriteAt(4, 2, "File and Path: ");
  tui::DeactivateWindow(dialog);
  tui::SetColors(tui::Role::Panel);
  // The edit runs on a copy, so an empty result can be dropped with the caller's command intact.
  String255 value = viewerCommand;
  tui::EditField(kFieldColumn, kFieldRow, kFieldWidth, true, value);
  if (!value.empty()) viewerCommand = value;
  tui::SetColors(tui::Role::Panel);
  tui::WriteAt(kFieldColumn, kFieldRow, viewerCommand.view());
  platform::Pause(kShowCommandMs);
  tui::CloseWindow(dialog);
  return true;
}

}  // namespace results
