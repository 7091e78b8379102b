#include "shell/select_books.h"

#include <algorithm>
#include <string>

#include "base/text.h"
#include "memory/blocks.h"
#include "platform/files.h"
#include "platform/key_codes.h"
#include "results/reference_window.h"
#include "shell/go_to_book.h"
#include "shell/groups_window.h"
#include "shell/history_window.h"
#include "shell/load_list.h"
#include "shell/named_lists_window.h"
#include "shell/todays_reading.h"
#include "shell/topic_window.h"
#include "shell/translation_choice.h"
#include "text/library.h"
#include "tui/dialog.h"
#include "tui/line_editor.h"
#include "tui/list_model.h"
#include "tui/read_whole_key.h"
#include "tui/screen.h"
#include "tui/strings.h"
#include "tui/window.h"

namespace shell {
namespace {

constexpr tui::KeyHelpRow kHelpRows[] = {
    {"Up Down PgUp PgDn Home End", "Move the highlight"},
    {"Space", "Toggle, then down"},
    {"T", "Toggle"},
    {"A, N, I", "All, None, Invert"},
    {"O", "Old Testament"},
    {"E", "New Testament"},
    {"G", "Groups of books"},
    {"/", "Go to book"},
    {"P", "Path"},
    {"L", "Load a saved list"},
    {"R", "Look up a reference"},
    {"  W (in its text)", "The verses side by side"},
    {"S", "A topic's verses (Nave's)"},
    {"D", "Translation to search"},
    {"X", "Start, extended criterion"},
    {"  F3 (in its window)", "Accents folded, exact"},
    {"H", "Last searches, again"},
    {"C", "Today's chapters, plan"},
    {"Enter", "Start"},
    {"BkSpc", "Found"},
    {"Esc, Ctrl+C", "Abort"},
    {"F1, ?", "This help"},
};
static_assert(tui::KeyHelpFits(kHelpRows), "every row of the help fits its window");

constexpr const char* kListTitle = "Select Books to Search";
constexpr unsigned kInvalidPathPauseMs = 500;

// The path field lies on the whole screen, exactly over the path shown in the bar.
constexpr std::uint16_t kPathColumn = 15;
constexpr std::uint16_t kPathRow = 22;
constexpr std::uint8_t kPathWidth = 40;
// The bar's columns from the path field to its right edge.
constexpr std::uint8_t kPathBarWidth = 60;

constexpr tui::WindowStyle kPathBarStyle = {tui::Role::Panel, tui::Role::BooksShadow,
                                            tui::Role::Title, tui::FrameStyle::Blank,
                                            tui::ShadowStyle::None};
constexpr tui::WindowStyle kHelpStyle = {tui::Role::Panel, tui::Role::BooksShadow,
                                         tui::Role::HelpTitle};
constexpr tui::WindowStyle kListStyle = {tui::Role::List, tui::Role::BooksShadow};

using namespace platform::key;

std::string MemoryLine() {
  std::string kilobytes = std::to_string(memory::LargestFreeBlock() / 1024);
  if (kilobytes.size() < 3) kilobytes.insert(0, 3 - kilobytes.size(), ' ');
  return "Mem    " + kilobytes + " k";
}

// Each window of the dialog answers false when it found no memory.
bool ShowPathBar(tui::Window& pathBar, const String255& dataPath) {
  if (!tui::OpenDialog({6, 21, 75, 23}, kPathBarStyle, "", pathBar)) return false;
  // Two writes, so that a path of up to 255 characters shows whole behind the label.
  tui::WriteAt(4, 2, "Path: ");
  tui::WriteText(dataPath.view());
  tui::DeactivateWindow(pathBar);
  return true;
}

bool ShowHelpPanel(tui::Window& help, bool foundListShown) {
  if (!tui::OpenDialog({60, 3, 75, 18}, kHelpStyle, "Help", help)) return false;
  tui::WriteAt(3, 4, "A      All");
  tui::WriteAt(3, 5, "N      None");
  tui::WriteAt(3, 6, "I      Invert");
  tui::WriteAt(3, 7, "T      Toggle");
  tui::WriteAt(3, 8, "Space  Toggle");
  tui::WriteAt(3, 9, "P      Path");
  tui::WriteAt(3, 11, "Esc    Abort");
  tui::WriteAt(3, 12, "Enter  Start");
  if (foundListShown) tui::WriteAt(3, 13, "BkSpc  Found");
  tui::WriteAt(3, 15, MemoryLine());
  tui::DeactivateWindow(help);
  return true;
}

void DrawList(const tui::Window& window, const tui::ListModel& list,
              const text::BookSelection& selection) {
  tui::ActivateWindow(window);
  const int top = tui::TopEntry(list);
  for (int line = 1; line <= list.Rows; ++line) {
    const int row = top + line - 1;
    tui::SetColors(row == list.Current ? tui::Role::Highlight : tui::Role::List);
    tui::GotoCell(4, static_cast<std::uint16_t>(line + 4));
    tui::WriteText(selection.flag[row - 1] != 0 ? "* " : "  ");
    String255 title;
    tui::PadText(text::BookCatalogue()[row].Title.view(), title, 30, tui::JustifyLeft);
    tui::WriteText(title.view());
  }
  tui::DeactivateWindow(window);
}

void Flip(std::uint8_t& flag) {
  flag = flag == 0 ? 1 : 0;
}

void EditDataPath(String255& path) {
  tui::SetColors(tui::Role::Panel);
  const std::size_t oldLength = path.size();
  String255 edited;
  edited.Assign(path);
  tui::EditField(kPathColumn, kPathRow, kPathWidth, true, edited);
  // The field shows a longer path cut to its width: unless the user changed what it shows,
  // the whole path stays (a path from the translations list, ./run or the settings).
  String255 fieldPart;
  fieldPart.Assign(path.view().substr(0, kPathWidth));
  base::TrimSpaces(fieldPart, fieldPart);
  const bool unchanged = oldLength > kPathWidth && edited.view() == fieldPart.view();
  if (!edited.empty() && !unchanged) path.Assign(edited);
  // A path typed the POSIX way already ends in a separator of this platform.
  const bool endsInSeparator =
      !path.empty() && (path.view().back() == '\\' || path.view().back() == '/');
  if (!endsInSeparator) path.Append("\\");
  tui::SetColors(tui::Role::Panel);
  // Blanks behind a shorter path cover what is left of the old one, to the bar's edge at least.
  String255 shown;
  tui::PadText(path.view(), shown,
               static_cast<std::uint8_t>(std::max<std::size_t>(oldLength, kPathBarWidth)),
               tui::JustifyLeft);
  tui::WriteAt(kPathColumn, kPathRow, shown.size() > path.size() ? shown.view() : path.view());
}

// What the keys act on while the dialog is open.
struct Selecting {
  text::BookSelection& selection;
  String255& dataPath;
  const text::TranslationList& listed;
  tui::Window& window;
  tui::Window& pathBar;
  tui::Window& help;
  tui::ListModel list{text::kBooks};
  search::FoundList* found = nullptr;     // the list Backspace shows; L replaces it
  std::int32_t* unread = nullptr;         // of the file L read, the lines the list could not hold
  settings::PastSearch* again = nullptr;  // the search H chose
};

// The banner line names the translation of the data path, however the path was set (D or P).
// False when a window found no memory.
bool NameTranslationOnTitleLine(Selecting& s) {
  if (!TitleLineDiffers(s.dataPath, s.listed)) return true;
  // The banner line may lie under the dialog's windows: they step aside while it is written.
  if (!tui::HideWindow(s.window) || !tui::HideWindow(s.help) || !tui::HideWindow(s.pathBar)) {
    return false;
  }
  RewriteTitleLine(s.dataPath, s.listed);
  return tui::ShowWindow(s.pathBar) && tui::ShowWindow(s.help) && tui::ShowWindow(s.window);
}

// A data path put in place by a window: the path in the bar, its translation's title on the
// banner line. False when a window found no memory.
bool ShowNewPath(Selecting& s) {
  tui::SetColors(tui::Role::Panel);
  String255 shown;
  tui::PadText(s.dataPath.view(), shown, kPathBarWidth, tui::JustifyLeft);
  tui::WriteAt(kPathColumn, kPathRow,
               s.dataPath.size() > kPathBarWidth ? s.dataPath.view() : shown.view());
  return NameTranslationOnTitleLine(s);
}

// The translations window (D); a chosen translation's path stands in the bar and its title
// on the banner line. False when a window found no memory.
bool ChooseTranslationKey(Selecting& s) {
  const TranslationChoice choice = ChooseTranslation(s.dataPath, s.listed);
  if (choice == TranslationChoice::OutOfMemory) return false;
  if (choice == TranslationChoice::Kept) return true;
  return ShowNewPath(s);
}

// A window of the dialog found no memory: the dialog ends, and the program with it.
bool EndWithoutMemory(SelectOutcome& outcome) {
  outcome = SelectOutcome::OutOfMemory;
  return true;
}

// The help window of the dialog's keys; true, ending the dialog, when it found no memory.
bool ShowHelp(SelectOutcome& outcome) {
  return !tui::ShowKeyHelp(kHelpRows, tui::Role::BooksShadow) && EndWithoutMemory(outcome);
}

// The / key: the highlight moves to the book named, the list scrolling by its own rule.
bool GoToBook(Selecting& s, SelectOutcome& outcome) {
  int book = 0;
  if (!AskBookToGoTo(book)) return EndWithoutMemory(outcome);
  if (book > 0) s.list.Current = book;
  if (book < 0) tui::FlashTitle(s.window, "No Such Book", kInvalidPathPauseMs);
  return false;
}

// The L key: a saved list read back ends the dialog, and the results browser opens on it.
bool LoadList(Selecting& s, SelectOutcome& outcome) {
  settings::NamedList chosen;
  switch (ChooseNamedList(*s.found, chosen)) {
    case NamedListChoice::Chosen:
      *s.again = settings::PastSearch{};
      s.again->extended = chosen.extended;
      s.again->exactCase = chosen.exactCase;
      s.again->verses = chosen.verses;
      s.again->criterion = chosen.criterion;
      *s.unread = 0;
      outcome = SelectOutcome::Named;
      return true;
    case NamedListChoice::Kept:
      return false;
    case NamedListChoice::OutOfMemory:
      return EndWithoutMemory(outcome);
    case NamedListChoice::File:
      break;
  }
  switch (LoadSavedList(text::Library(s.dataPath.view()), *s.found, *s.unread)) {
    case LoadOutcome::kLoaded:
      outcome = SelectOutcome::Loaded;
      return true;
    case LoadOutcome::kKept:
      return false;
    case LoadOutcome::kOutOfMemory:
      break;
  }
  return EndWithoutMemory(outcome);
}

// The S key: a topic chosen ends the dialog, and the results browser opens on its verses.
bool ChooseTopicKey(Selecting& s, SelectOutcome& outcome) {
  switch (ChooseTopic(text::Library(s.dataPath.view()), *s.found)) {
    case TopicChoice::Chosen:
      *s.unread = 0;
      outcome = SelectOutcome::Loaded;
      return true;
    case TopicChoice::Kept:
      return false;
    case TopicChoice::NoTopics:
      tui::FlashTitle(s.window, "No Topics", kInvalidPathPauseMs);
      return false;
    case TopicChoice::OutOfMemory:
      break;
  }
  return EndWithoutMemory(outcome);
}

// The H key: a past search chosen ends the dialog with its books marked and its data path in
// place, proven as Enter proves it.
bool RunAgain(Selecting& s, SelectOutcome& outcome) {
  settings::PastSearch chosen;
  switch (ChoosePastSearch(s.listed, chosen)) {
    case HistoryChoice::Kept:
      return false;
    case HistoryChoice::OutOfMemory:
      return EndWithoutMemory(outcome);
    case HistoryChoice::Chosen:
      break;
  }
  String255 path(chosen.dataPath);
  if (!FileExists(text::Library(path.view()).TableFileOf(1).view())) {
    tui::FlashTitle(s.window, "Invalid File Path", kInvalidPathPauseMs);
    return false;
  }
  s.selection = chosen.books;
  if (path.view() != s.dataPath.view()) {
    s.dataPath = path;
    if (!ShowNewPath(s)) return EndWithoutMemory(outcome);
  }
  *s.again = chosen;
  outcome = SelectOutcome::Again;
  return true;
}

// What an ordinary key does; true when it ends the dialog with outcome.
bool ActOnKey(std::uint8_t key, Selecting& s, SelectOutcome& outcome) {
  text::BookSelection& selection = s.selection;
  std::uint8_t& flag = selection.flag[s.list.Current - 1];
  switch (key) {
    case ' ':
      Flip(flag);
      tui::MoveInList(s.list, kDown);
      return false;
    case 'T':
      Flip(flag);
      return false;
    case 'A':
      for (auto& f : selection.flag) f = 1;
      return false;
    case 'N':
      for (auto& f : selection.flag) f = 0;
      return false;
    case 'I':
      for (auto& f : selection.flag) Flip(f);
      return false;
    case 'P':
      EditDataPath(s.dataPath);
      return !NameTranslationOnTitleLine(s) && EndWithoutMemory(outcome);
    case 'D':
      return !ChooseTranslationKey(s) && EndWithoutMemory(outcome);
    case kEnter:
    case 'X':
      // The path is proven by the first book's file, whichever books are selected.
      if (FileExists(text::Library(s.dataPath.view()).TableFileOf(1).view())) {
        outcome = key == 'X' ? SelectOutcome::Extended : SelectOutcome::Start;
        return true;
      }
      tui::FlashTitle(s.window, "Invalid File Path", kInvalidPathPauseMs);
      return false;
    case kEsc:
    case kCtrlC:  // a key the screen gives no other meaning, the first many try
      outcome = SelectOutcome::Abort;
      return true;
    case kBackspace:
      outcome = SelectOutcome::Found;
      return true;
    case 'O':
    case 'E':
      // The Old Testament is books 1 to 39, the New 40 to 66.
      for (int book = key == 'O' ? 1 : 40; book <= (key == 'O' ? 39 : text::kBooks); ++book) {
        selection.flag[book - 1] = 1;
      }
      return false;
    case 'G':
      return !ChooseGroup(selection) && EndWithoutMemory(outcome);
    case '/':
      return GoToBook(s, outcome);
    case 'L':
      return LoadList(s, outcome);
    case 'R': {
      const std::vector<results::ListedText> translations = ListedTexts(s.listed);
      return !results::ShowReference(text::Library(s.dataPath.view()), translations,
                                     tui::Role::BooksShadow) &&
             EndWithoutMemory(outcome);
    }
    case 'H':
      return RunAgain(s, outcome);
    case 'S':
      return ChooseTopicKey(s, outcome);
    case 'C':
      return !ReadTodaysChapters(text::Library(s.dataPath.view())) && EndWithoutMemory(outcome);
    case '?':
      return ShowHelp(outcome);
    default:
      return false;
  }
}

}  // namespace

std::span<const tui::KeyHelpRow> BookSelectionKeyHelp() {
  return kHelpRows;
}

bool FileExists(std::string_view fileName) {
  return platform::CanOpenToRead(fileName);
}

SelectOutcome SelectBooks(text::BookSelection& selection, search::FoundList& found,
                          std::int32_t& unread, String255& dataPath,
                          const text::TranslationList& listed, settings::PastSearch& again) {
  tui::Window pathBar;
  tui::Window help;
  tui::Window window;
  if (!ShowPathBar(pathBar, dataPath) || !ShowHelpPanel(help, found != memory::kNil) ||
      !tui::OpenWindow({5, 3, 55, 19}, kListStyle, window)) {
    return SelectOutcome::OutOfMemory;
  }
  tui::SetWindowTitle(kListTitle, tui::Role::Title, window);

  Selecting s{selection, dataPath, listed, window, pathBar, help};
  s.found = &found;
  s.unread = &unread;
  s.again = &again;
  SelectOutcome outcome = SelectOutcome::Abort;
  bool ended = false;
  while (!ended) {
    DrawList(window, s.list, selection);
    const tui::Key key = tui::ReadWholeKey();
    if (key.extended && key.code == kF1) {
      ended = ShowHelp(outcome);
    } else if (key.extended) {
      tui::MoveInList(s.list, key.code);
    } else {
      const auto code = static_cast<std::uint8_t>(base::UpperChar(static_cast<char>(key.code)));
      ended = ActOnKey(code, s, outcome);
    }
  }
  tui::CloseWindow(window);
  tui::CloseWindow(help);
  tui::CloseWindow(pathBar);
  return outcome;
}

}  // namespace shell
