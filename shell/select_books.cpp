#include "shell/select_books.h"

#include <algorithm>
#include <string>

#include "base/text.h"
#include "memory/blocks.h"
#include "platform/files.h"
#include "platform/key_codes.h"
#include "platform/platform.h"
#include "shell/catalogue.h"
#include "tui/line_editor.h"
#include "tui/screen.h"
#include "tui/strings.h"
#include "tui/window.h"

namespace shell {
namespace {

constexpr const char* kListTitle = "Select Books to Search";
constexpr int kListLines = 10;

using namespace platform::key;

void WriteAt(std::uint16_t x, std::uint16_t y, std::string_view text) {
  tui::GotoCell(x, y);
  tui::WriteText(text);
}

std::string MemoryLine() {
  std::string kilobytes = std::to_string(memory::LargestFreeBlock() / 1024);
  if (kilobytes.size() < 3) kilobytes.insert(0, 3 - kilobytes.size(), ' ');
  return "Mem    " + kilobytes + " k";
}

void ShowPathBar(tui::Window& pathBar, const String255& dataPath) {
  tui::OpenWindow(6, 21, 75, 23, 15, 1, 2, 2, 2, 4, pathBar);
  tui::ActivateWindow(pathBar);
  tui::SetColors(15, 1);
  // Two writes, so that a path of up to 255 characters shows whole behind the label.
  WriteAt(4, 2, "Path: ");
  tui::WriteText(dataPath.view());
  tui::DeactivateWindow(pathBar);
}

void ShowHelpPanel(tui::Window& help, bool foundListShown) {
  tui::OpenWindow(60, 3, 75, 18, 15, 1, 2, 2, 2, 3, help);
  tui::SetWindowTitle("Help", tui::JustifyCentre, 14, 7, help);
  tui::ActivateWindow(help);
  tui::SetColors(15, 1);
  WriteAt(3, 4, "A      All");
  WriteAt(3, 5, "N      None");
  WriteAt(3, 6, "I      Invert");
  WriteAt(3, 7, "T      Toggle");
  WriteAt(3, 8, "Space  Toggle");
  WriteAt(3, 9, "P      Path");
  WriteAt(3, 11, "Esc    Abort");
  WriteAt(3, 12, "Enter  Start");
  if (foundListShown) WriteAt(3, 13, "BkSpc  Found");
  WriteAt(3, 15, MemoryLine());
  tui::DeactivateWindow(help);
}

// The list shows current - 5 at its top, kept within 1 to 57.
int TopRow(int current) {
  return std::min(std::max(current - 5, 1), search::kBooks - 9);
}

void DrawList(const tui::Window& list, const search::BookTable& table,
              const search::BookSelection& selection, int current) {
  tui::ActivateWindow(list);
  const int top = TopRow(current);
  for (int line = 1; line <= kListLines; ++line) {
    const int row = top + line - 1;
    tui::SetColors(14, row == current ? 4 : 1);
    tui::GotoCell(4, static_cast<std::uint16_t>(line + 4));
    tui::WriteText(selection.flag[row - 1] != 0 ? "* " : "  ");
    String255 title;
    tui::PadText(table[row].Title.view(), title, 30, tui::JustifyLeft);
    tui::WriteText(title.view());
  }
  tui::DeactivateWindow(list);
}

void Flip(std::uint8_t& flag) {
  flag = flag == 0 ? 1 : 0;
}

void EditDataPath(search::BookTable& table, String255& path) {
  tui::SetColors(15, 1);
  String255 edited;
  edited.Assign(path);
  tui::EditField(15, 22, 40, true, edited);
  if (!edited.empty()) path.Assign(edited);
  // A path typed the POSIX way already ends in a separator of this platform.
  const bool endsInSeparator =
      !path.empty() && (path.view().back() == '\\' || path.view().back() == '/');
  if (!endsInSeparator) path.Append("\\");
  tui::GotoCell(15, 22);
  tui::SetColors(15, 1);
  tui::WriteText(path.view());
  table = search::BookCatalogue();
  BuildFileNames(table, path);
}

void FlashInvalidPath(tui::Window& list) {
  tui::SetWindowTitle("Invalid File Path", tui::JustifyCentre, 132, 7, list);
  platform::Tone(1000);
  platform::Pause(100);
  platform::NoTone();
  platform::Pause(500);
  tui::SetWindowTitle(kListTitle, tui::JustifyCentre, 15, 7, list);
}

}  // namespace

bool FileExists(std::string_view fileName) {
  return platform::CanOpenToRead(fileName);
}

SelectOutcome SelectBooks(search::BookTable& table, search::BookSelection& selection,
                          search::FoundList found, String255& dataPath) {
  tui::Window pathBar;
  tui::Window help;
  tui::Window list;
  ShowPathBar(pathBar, dataPath);
  ShowHelpPanel(help, found != memory::kNil);
  tui::OpenWindow(5, 3, 55, 19, 14, 1, 2, 2, 2, 3, list);
  tui::SetWindowTitle(kListTitle, tui::JustifyCentre, 15, 7, list);

  int current = 1;
  bool ended = false;
  SelectOutcome outcome = SelectOutcome::Abort;
  while (!ended) {
    DrawList(list, table, selection, current);
    std::uint8_t key = platform::ReadKey();
    if (key == 0) {
      switch (platform::ReadKey()) {
        case kHome:
          current = 1;
          break;
        case kUp:
          if (current > 1) --current;
          break;
        case kPgUp:
          if (current > 10) current -= 10;
          break;
        case kEnd:
          current = search::kBooks;
          break;
        case kDown:
          if (current < search::kBooks) ++current;
          break;
        case kPgDn:
          if (current < 56) current += 10;
          break;
        default:
          break;
      }
      continue;
    }
    key = static_cast<std::uint8_t>(base::UpperChar(static_cast<char>(key)));
    switch (key) {
      case ' ':
        Flip(selection.flag[current - 1]);
        if (current < search::kBooks) ++current;
        break;
      case 'T':
        Flip(selection.flag[current - 1]);
        break;
      case 'A':
        for (auto& f : selection.flag) f = 1;
        break;
      case 'N':
        for (auto& f : selection.flag) f = 0;
        break;
      case 'I':
        for (auto& f : selection.flag) Flip(f);
        break;
      case 'P':
        EditDataPath(table, dataPath);
        break;
      case kEnter:
        if (FileExists(table[1].FileName.view())) {
          outcome = SelectOutcome::Start;
          ended = true;
        } else {
          FlashInvalidPath(list);
        }
        break;
      case kEsc:
        outcome = SelectOutcome::Abort;
        ended = true;
        break;
      case kBackspace:
        outcome = SelectOutcome::Found;
        ended = true;
        break;
      default:
        break;
    }
  }
  tui::CloseWindow(list);
  tui::CloseWindow(help);
  tui::CloseWindow(pathBar);
  return outcome;
}

}  // namespace shell
