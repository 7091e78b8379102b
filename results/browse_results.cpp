#include "results/browse_results.h"

#include <string>

#include "base/text.h"
#include "platform/key_codes.h"
#include "platform/platform.h"
#include "results/none_found_dialog.h"
#include "results/read_whole_key.h"
#include "results/save_dialog.h"
#include "results/viewer_dialog.h"
#include "results/viewer_line.h"
#include "results/write_found_list.h"
#include "tui/screen.h"
#include "tui/strings.h"
#include "tui/window.h"

namespace results {

namespace {

constexpr int kListRows = 10;

using namespace platform::key;

constexpr unsigned kFlashHertz = 1000;
constexpr unsigned kFlashToneMs = 100;
constexpr unsigned kInvalidViewerPauseMs = 600;
constexpr unsigned kRunErrorPauseMs = 900;

struct Browser {
  search::FoundList head = memory::kNil;
  const search::BookTable* workTable = nullptr;
  String255* viewerCommand = nullptr;
  std::int32_t Total = 0;
  std::int32_t Current = 1;
  std::int32_t Top = 1;
  String255 ListTitle;
  tui::Window listWindow;
  tui::Window helpWindow;
};

void OpenHelp(tui::Window& help) {
  tui::OpenWindow(40, 7, 75, 16, 15, 1, 4, 4, 2, 3, help);
  tui::SetWindowTitle("Help", tui::JustifyCentre, 14, 7, help);
  tui::ActivateWindow(help);
  tui::SetColors(15, 1);
  tui::GotoCell(6, 4);
  tui::WriteText("V      View Book");
  tui::GotoCell(6, 5);
  tui::WriteText("C      Change Viewer");
  tui::GotoCell(6, 6);
  tui::WriteText("S      Save To Text File");
  tui::GotoCell(6, 7);
  tui::WriteText("P      Print");
  tui::GotoCell(6, 9);
  tui::WriteText("Esc    Done");
  tui::DeactivateWindow(help);
}

// The highlight moves over the first six rows, stays on row 6 while the list scrolls, and
// moves over the last four.
std::int32_t WorkOutTop(std::int32_t current, std::int32_t total) {
  std::int32_t top;
  if (current <= 5) {
    top = 1;
  } else if (current > total - 5) {
    top = total - 9;
  } else {
    top = current - 5;
  }
  return top < 1 ? 1 : top;
}

void DrawList(Browser& b) {
  b.Top = WorkOutTop(b.Current, b.Total);
  tui::ActivateWindow(b.listWindow);
  search::FoundList cursor = b.head;
  search::SkipFound(cursor, b.Top);
  for (int r = 1; r <= kListRows && cursor != memory::kNil; ++r) {
    const search::FoundNode* node = search::NodeAt(cursor);
    tui::GotoCell(4, static_cast<std::uint16_t>(r + 4));
    if (b.Top + r - 1 == b.Current) {
      tui::SetColors(14, 4);
    } else {
      tui::SetColors(14, 1);
    }
    String255 padded;
    tui::PadText(node->Reference.view(), padded, 15, tui::JustifyLeft);
    String255 line("  ");
    line.Append(padded.view());
    tui::WriteText(line.view());
    cursor = node->Next;
  }
  tui::DeactivateWindow(b.listWindow);
}

// A short notice in place of the list title, with a beep, before the title returns.
void FlashTitle(Browser& b, std::string_view notice, unsigned pauseMs) {
  tui::SetWindowTitle(notice, tui::JustifyCentre, 132, 7, b.listWindow);
  platform::Tone(kFlashHertz);
  platform::Pause(kFlashToneMs);
  platform::NoTone();
  platform::Pause(pauseMs);
  tui::SetWindowTitle(b.ListTitle.view(), tui::JustifyCentre, 15, 7, b.listWindow);
}

void ViewBook(Browser& b) {
  if (b.viewerCommand->empty()) {
    FlashTitle(b, "Invalid Viewer", kInvalidViewerPauseMs);
    return;
  }
  // The screen under the windows is what the user sees while the viewer runs.
  tui::HideWindow(b.listWindow);
  tui::HideWindow(b.helpWindow);
  search::FoundList cursor = b.head;
  search::SkipFound(cursor, b.Current);
  String255 line;
  BuildViewerLine(*b.viewerCommand, *b.workTable, search::NodeAt(cursor)->Reference.view(), line);
  const int error = platform::RunProgram(platform::GetEnvironment("COMSPEC"), line.view());
  tui::ShowWindow(b.listWindow);
  tui::ShowWindow(b.helpWindow);
  if (error != 0) FlashTitle(b, "Error: " + std::to_string(error), kRunErrorPauseMs);
}

void ActOnExtendedKey(Browser& b, std::uint8_t scan) {
  switch (scan) {
    case kHome:
      b.Current = 1;
      break;
    case kUp:
      if (b.Current > 1) b.Current -= 1;
      break;
    case kPgUp:
      if (b.Current > 10) b.Current -= 10;
      break;
    case kEnd:
      b.Current = b.Total;
      break;
    case kDown:
      if (b.Current < b.Total) b.Current += 1;
      break;
    case kPgDn:
      if (b.Current < b.Total - 10) b.Current += 10;
      break;
    default:
      break;
  }
}

void ActOnKey(Browser& b, std::uint8_t code) {
  switch (code) {
    case kEnter:
    case 'V':
      ViewBook(b);
      break;
    case 'C':
      ChangeViewer(*b.viewerCommand);
      break;
    case 'S':
      SaveFoundList(b.head);
      break;
    case 'P':
      PrintFoundList(b.head);
      break;
    default:
      break;
  }
}

}  // namespace

void BrowseResults(search::FoundList head, const search::BookTable& workTable,
                   String255& viewerCommand) {
  Browser b;
  b.head = head;
  b.workTable = &workTable;
  b.viewerCommand = &viewerCommand;
  if (head == memory::kNil) {
    ShowNoneFound(b.listWindow);
    return;
  }
  OpenHelp(b.helpWindow);
  b.Total = search::CountFound(head);
  b.ListTitle.Assign(std::to_string(b.Total));
  b.ListTitle.Append(" Found");
  tui::OpenWindow(5, 3, 25, 19, 14, 1, 4, 4, 2, 3, b.listWindow);
  tui::SetWindowTitle(b.ListTitle.view(), tui::JustifyCentre, 15, 7, b.listWindow);
  b.Current = 1;
  Key key;
  do {
    DrawList(b);
    key = ReadWholeKey();
    if (key.extended) {
      ActOnExtendedKey(b, key.code);
    } else {
      key.code = static_cast<std::uint8_t>(base::UpperChar(static_cast<char>(key.code)));
      ActOnKey(b, key.code);
    }
  } while (key.extended || key.code != kEsc);
  tui::CloseWindow(b.listWindow);
  tui::CloseWindow(b.helpWindow);
}

}  // namespace results
