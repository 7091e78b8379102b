/*
 * Lets the user walk a list of found references and act on it until a key leaves the page.
 * BrowseResults opens the help panel and the list window, then repeats: DrawList shows the page,
 * one key is read, and the key moves the highlight or goes to ActOnKey. The handlers share one
 * Browser, which holds the found list, the highlight and the windows. A handler's false means a
 * window found no memory and ends the browsing as kOutOfMemory; the key that leaves the loop
 * decides which other BrowseEnd the caller gets.
 */
#include "results/browse_results.h"

#include <string>

#include "base/text.h"
#include "platform/key_codes.h"
#include "platform/platform.h"
#include "results/book_bars_window.h"
#include "results/io_error_dialog.h"
#include "results/none_found_dialog.h"
#include "results/reference_window.h"
#include "results/save_dialog.h"
#include "results/side_by_side_window.h"
#include "results/verse_text_window.h"
#include "results/viewer_dialog.h"
#include "results/viewer_line.h"
#include "results/write_found_list.h"
#include "tui/dialog.h"
#include "tui/line_editor.h"
#include "tui/list_model.h"
#include "tui/read_whole_key.h"
#include "tui/screen.h"
#include "tui/strings.h"
#include "tui/window.h"

namespace results {

namespace {

constexpr tui::KeyHelpRow kHelpRows[] = {
    {"Up Down PgUp PgDn Home End", "Move the highlight"},
    {"Enter, V", "View Book"},
    {"C", "Change Viewer"},
    {"S", "Save To Text File"},
    {"P", "Print"},
    {"T", "Text of the verses"},
    {"  N (in the text)", "Strong's numbers shown"},
    {"  L (in the text)", "Strong's lexicon"},
    {"  O, M (in the text)", "Notes; red letters on/off"},
    {"  E (in the text)", "Your note on the verse"},
    {"  PgUp PgDn (in the text)", "Read on before or after"},
    {"  A (in the text)", "The chapter from verse 1"},
    {"W (also in T and R)", "The verses side by side"},
    {"  C (in T and W)", "Copy, reference after"},
    {"  F (in T and W)", "Copy, reference first"},
    {"  X (in T and W)", "Topics and cross references"},
    {"  K (in T and W)", "Commentary on the verse"},
    {"N", "Keep the list under a name"},
    {"B", "Bars: references per book"},
    {"R", "Look up a reference"},
    {"I, X", "Search inside this list"},
    {"Backspace", "Back to the wider list"},
    {"Esc", "Done"},
    {"Ctrl+C", "End the program"},
    {"F1, ?", "This help"},
};
static_assert(tui::KeyHelpFits(kHelpRows), "every row of the help fits its window");

bool ShowHelp() {
  return tui::ShowKeyHelp(kHelpRows, tui::Role::ResultsShadow);
}

using namespace platform::key;

constexpr unsigned kInvalidViewerPauseMs = 600;
constexpr unsigned kRunErrorPauseMs = 900;
constexpr unsigned kKeptPauseMs = 600;
constexpr std::uint8_t kListNameWidth = 30;

constexpr tui::WindowStyle kHelpStyle = {tui::Role::Panel, tui::Role::ResultsShadow,
                                         tui::Role::HelpTitle};
constexpr tui::WindowStyle kListStyle = {tui::Role::List, tui::Role::ResultsShadow};

// The state of one BrowseResults call, passed by reference to the key handlers. viewerCommand
// points at the caller's string, not at a copy, so the handlers work on the caller's own setting.
struct Browser {
  FoundText found;
  String255 title;  // "N Found"
  String255* viewerCommand = nullptr;
  tui::ListModel list;
  tui::Window listWindow;
  tui::Window helpWindow;
};

bool OpenHelp(tui::Window& help) {
  if (!tui::OpenDialog({40, 7, 75, 16}, kHelpStyle, "Help", help)) return false;
  tui::WriteAt(6, 4, "V      View Book");
  tui::WriteAt(6, 5, "C      Change Viewer");
  tui::WriteAt(6, 6, "S      Save To Text File");
  tui::WriteAt(6, 7, "P      Print");
  tui::WriteAt(6, 9, "Esc    Done");
  tui::DeactivateWindow(help);
  return true;
}

void DrawList(const Browser& b) {
  const std::int32_t top = tui::TopEntry(b.list);
  tui::ActivateWindow(b.listWindow);
  search::FoundList cursor = b.found.head;
  search::SkipFound(cursor, top);
  // Stops at the end of the list as well, since the last page may hold fewer entries than Rows.
  for (int r = 1; r <= b.list.Rows && cursor != memory::kNil; ++r) {
    const search::FoundNode* node = search::NodeAt(cursor);
    tui::GotoCell(4, static_cast<std::uint16_t>(r + 4));
    // r counts rows from 1, so with top 5 the third row shows entry 5 + 3 - 1 = 7.
    tui::SetColors(top + r - 1 == b.list.Current ? tui::Role::Highlight : tui::Role::List);
    String255 padded;
    // The fixed width gives each highlight the same length and lets a short reference cover a
    // longer one drawn there before.
    tui::PadText(node->Reference.view(), padded, 15, tui::JustifyLeft);
    String255 line("  ");
    line.Append(padded.view());
    tui::WriteText(line.view());
    cursor = node->Next;
  }
  tui::DeactivateWindow(b.listWindow);
}

// False when a window found no memory.
bool ViewBook(Browser& b) {
  // An empty command is answered in the title and still returns true, because false would end the
  // browsing as out of memory.
  if (b.viewerCommand->empty()) {
    tui::FlashTitle(b.listWindow, "Invalid Viewer", kInvalidViewerPauseMs);
    return true;
  }
  // The screen under the windows is what the user sees while the viewer runs.
  if (!tui::HideWindow(b.listWindow) || !tui::HideWindow(b.helpWindow)) return false;
  search::FoundList cursor = b.found.head;
  search::SkipFound(cursor, b.list.Current);
  String255 line;
  BuildViewerLine(*b.viewerCommand, *b.found.library, search::NodeAt(cursor)->Reference.view(),
                  line);
  const int error = platform::RunProgram(platform::GetEnvironment("COMSPEC"), line.view());
  // Both windows come back before an error is told, since the message is flashed in the list
  // window's own title.
  if (!tui::ShowWindow(b.listWindow) || !tui::ShowWindow(b.helpWindow)) return false;
  if (error != 0) {
    tui::FlashTitle(b.listWindow, "Error: " + std::to_string(error), kRunErrorPauseMs);
  }
  return true;
}

// N: the list kept under a name the user types, with the search that found it; the list's
// title says so a moment. False when a window found no memory.
bool KeepUnderName(Browser& b) {
  // Without a keeper there is nowhere to keep the list, so N does nothing and browsing goes on.
  if (b.found.keeper == nullptr) return true;
  tui::Window dialog;
  if (!tui::OpenDialog({20, 6, 60, 13}, {tui::Role::DialogBright, tui::Role::ResultsShadow},
                       "Keep the List", dialog)) {
    return false;
  }
  tui::WriteAt(4, 4, "The name to keep the list under,");
  tui::WriteAt(4, 5, "for L on the first screen:");
  String255 name;
  tui::EditNewField(4, 7, kListNameWidth, false, name);
  tui::CloseDialog(dialog);
  // Trimmed in place, so a name of spaces alone becomes empty and keeps nothing.
  base::TrimSpaces(name, name);
  if (name.empty()) return true;
  // A failed Keep is reported to the user; the dialog's own result then tells whether browsing can
  // go on.
  if (!b.found.keeper->Keep(name.view(), b.found.head)) return ShowIoError();
  String255 notice("Kept as ");
  notice.Append(name.view());
  tui::SetWindowTitle(notice.view(), tui::Role::Title, b.listWindow);
  platform::Pause(kKeptPauseMs);
  tui::SetWindowTitle(b.title.view(), tui::Role::Title, b.listWindow);
  return true;
}

// What an ordinary key does; false when a window found no memory.
bool ActOnKey(Browser& b, std::uint8_t code) {
  // BrowseResults hands over letters already in upper case, so one label serves v and V alike.
  switch (code) {
    case kEnter:
    case 'V':
      return ViewBook(b);
    case 'C':
      return ChangeViewer(*b.viewerCommand);
    case 'S':
      return SaveFoundList(b.found.head, b.found.unreadLines);
    case 'P':
      return PrintFoundList(b.found.head);
    case 'T':
      // The callback redraws the list page from b, which it holds by reference; b lives in
      // BrowseResults and outlasts this call.
      return ShowFoundText(b.found, b.list, [&b] { DrawList(b); });
    case 'B':
      return ShowBookBars(b.found.head, b.list);
    case 'R':
      return ShowReference(*b.found.library, b.found.translations, tui::Role::ResultsShadow);
    case 'W':
      return ShowSideBySide(b.found, b.list, [&b] { DrawList(b); });
    case 'N':
      return KeepUnderName(b);
    case '?':
      return ShowHelp();
    default:
      return true;
  }
}

}  // namespace

// The span views a table with static storage, so it stays valid after the call.
std::span<const tui::KeyHelpRow> ResultsKeyHelp() {
  return kHelpRows;
}

BrowseEnd BrowseResults(const FoundText& found, String255& viewerCommand) {
  Browser b;
  // A copy, because found is const and its viewerCommand has to be pointed at the caller's string.
  b.found = found;
  b.found.viewerCommand = &viewerCommand;
  b.viewerCommand = &viewerCommand;
  // Tested before any window is opened, so everything below can count on at least one entry to
  // highlight.
  if (b.found.head == memory::kNil) {
    return ShowNoneFound() ? BrowseEnd::kBack : BrowseEnd::kOutOfMemory;
  }
  if (!OpenHelp(b.helpWindow)) return BrowseEnd::kOutOfMemory;
  b.list.Total = search::CountFound(b.found.head);
  b.title.Assign(std::to_string(b.list.Total));
  b.title.Append(" Found");
  if (!tui::OpenWindow({5, 3, 25, 19}, kListStyle, b.listWindow)) return BrowseEnd::kOutOfMemory;
  tui::SetWindowTitle(b.title.view(), tui::Role::Title, b.listWindow);
  tui::Key key;
  // Ctrl+C, a key the screen gives no other meaning, ends the program from here; I and X leave
  // for a search inside the list, Backspace for the list it was found in. A list X opened on a
  // cross reference searches nothing, and Backspace gives back the cross references.
  const auto leaves = [&b](tui::Key k) {
    const bool inside = !b.found.crossReferenced && (k.code == 'I' || k.code == 'X');
    const bool back = b.found.insideWider || b.found.crossReferenced;
    // The extended flag is tested along with the code, since the code alone does not tell an
    // ordinary key from an extended one.
    return !k.extended &&
           (k.code == kEsc || k.code == kCtrlC || inside || (k.code == kBackspace && back));
  };
  // Each pass redraws first, so a highlight moved by MoveInList or by the bars window shows before
  // the next key is awaited.
  do {
    DrawList(b);
    key = tui::ReadWholeKey();
    // F1 is picked out before the other extended keys go to MoveInList; ? reaches the same help
    // through ActOnKey.
    if (key.extended && key.code == kF1) {
      if (!ShowHelp()) return BrowseEnd::kOutOfMemory;
    } else if (key.extended) {
      tui::MoveInList(b.list, key.code);
    } else {
      // Stored back into key because leaves and the switch after the loop compare it too: i
      // becomes I, passes leaves when the list is not cross-referenced, and ends as kSearchInside.
      key.code = static_cast<std::uint8_t>(base::UpperChar(static_cast<char>(key.code)));
      if (!ActOnKey(b, key.code)) return BrowseEnd::kOutOfMemory;
    }
  } while (!leaves(key));
  tui::CloseWindow(b.listWindow);
  tui::CloseWindow(b.helpWindow);
  // Only keys that leaves accepted get here, so the default case is Esc.
  switch (key.code) {
    case kCtrlC:
      return BrowseEnd::kEndProgram;
    case 'I':
      return BrowseEnd::kSearchInside;
    case 'X':
      return BrowseEnd::kSearchInsideExtended;
    case kBackspace:
      return BrowseEnd::kWider;
    default:
      return BrowseEnd::kBack;
  }
}

}  // namespace results
