/*
 * Shows the saved searches in a dialog and hands back the one picked. ChoosePastSearch owns the
 * vector of searches and the list position; before each key is read, Draw paints the rows from
 * both, with TranslationName and SearchLine making the text. The vector keeps the file's order
 * while the screen runs backwards, so drawing, deleting and choosing must all count from the
 * vector's end. Each way out of the key loop passes CloseDialog.
 */
#include "shell/history_window.h"

#include <optional>
#include <vector>

#include "platform/key_codes.h"
#include "platform/platform.h"
#include "results/io_error_dialog.h"
#include "shell/config.h"
#include "shell/translation_choice.h"
#include "tui/dialog.h"
#include "tui/list_model.h"
#include "tui/read_whole_key.h"
#include "tui/screen.h"
#include "tui/strings.h"

namespace shell {
namespace {

using namespace platform::key;

// Over the book list and the help panel; a heading on row 4, the searches from row 5.
constexpr tui::Rect kRect = {4, 3, 77, 20};
constexpr std::uint16_t kHeadingRow = 4;
constexpr std::uint16_t kFirstRow = 5;
// Window rows count from 1, so 20 - 3 - 5 gives 12 rows, 5 to 16, in a window whose last row is
// 18.
constexpr std::int32_t kRows = kRect.y2 - kRect.y1 - kFirstRow;
constexpr std::size_t kLineWidth = kRect.x2 - kRect.x1 - 3;

// The name the list gives the translation of a data path, else the path's last folder.
std::string TranslationName(const text::TranslationList& listed, const std::string& dataPath) {
  if (const text::Translation* entry = text::TranslationAtPath(listed, dataPath)) {
    return entry->name;
  }
  // Trailing separators go first, or the part after the last one would be empty: "/data/kjv/"
  // gives "kjv". A path with no separator comes back whole, since npos + 1 wraps to 0.
  std::string name = dataPath;
  while (!name.empty() && (name.back() == '/' || name.back() == '\\')) name.pop_back();
  return name.substr(name.find_last_of("/\\") + 1);
}

// "  3     50  kjv       X love & brother": verses, references found, translation, X for the
// extended language (x: letters in their case), the criterion.
std::string SearchLine(const settings::PastSearch& search, const std::string& translation) {
  String255 found;
  tui::PadText(std::to_string(search.found), found, 6, tui::JustifyRight);
  String255 name;
  // The name is cut to 10 characters so that a longer one cannot push the criterion out of its
  // column.
  tui::PadText(translation.substr(0, 10), name, 10, tui::JustifyLeft);
  const char language = !search.extended ? ' ' : search.exactCase ? 'x' : 'X';
  std::string line = "  " + std::to_string(search.verses) + "  " + found.str() + "  " + name.str() +
                     language + " " + search.criterion;
  // Cuts a long criterion as well as filling a short line, so each row overwrites exactly what
  // stood there before.
  line.resize(kLineWidth, ' ');
  return line;
}

void Draw(const std::vector<settings::PastSearch>& searches, const tui::ListModel& list,
          const text::TranslationList& listed) {
  const std::int32_t top = tui::TopEntry(list);
  for (std::int32_t line = 1; line <= list.Rows; ++line) {
    const std::int32_t entry = top + line - 1;
    const auto row = static_cast<std::uint16_t>(kFirstRow + line - 1);
    // Rows past the end are blanked, which also wipes the line left over after a deletion.
    if (entry > list.Total) {
      tui::SetColors(tui::Role::List);
      tui::WriteAt(3, row, std::string(kLineWidth, ' '));
      continue;
    }
    // Newest first: entry 1 is the last of the file.
    const settings::PastSearch& search =
        searches[searches.size() - static_cast<std::size_t>(entry)];
    tui::SetColors(entry == list.Current ? tui::Role::Highlight : tui::Role::List);
    tui::WriteAt(3, row, SearchLine(search, TranslationName(listed, search.dataPath)));
  }
}

}  // namespace

std::string HistoryFile() {
  const std::optional<std::string> settingsName = ConfigFileName();
  return settingsName ? settings::HistoryFileName(*settingsName) : std::string();
}

HistoryChoice ChoosePastSearch(const text::TranslationList& listed, settings::PastSearch& chosen) {
  const std::string file = HistoryFile();
  settings::History history;
  // Without a file name the list stays empty, and since Del acts only on a list with entries,
  // WriteHistory is never given an empty name.
  if (!file.empty()) history = settings::ReadHistory(file);
  for (const std::string& problem : history.problems)
    platform::WriteErrorLine("veradyne: " + problem);
  std::vector<settings::PastSearch>& searches = history.searches;
  tui::ListModel list{static_cast<std::int32_t>(searches.size())};
  list.Rows = kRows;
  tui::Window window;
  if (!tui::OpenDialog(kRect, {tui::Role::List, tui::Role::BooksShadow}, "Last Searches", window)) {
    return HistoryChoice::OutOfMemory;
  }
  tui::SetColors(tui::Role::List);
  tui::WriteAt(3, kHeadingRow,
               searches.empty() ? "  No search yet."
                                : "  N  Found   Text        Criterion (X extended, x its case)");
  HistoryChoice choice = HistoryChoice::Kept;
  for (;;) {
    Draw(searches, list, listed);
    const tui::Key key = tui::ReadWholeKey();
    if (key.extended && key.code == kDel && !searches.empty()) {
      // Current counts from 1 at the newest: with 3 searches, entry 1 is end() - 1, index 2, the
      // element Draw shows there.
      searches.erase(searches.end() - list.Current);
      list.Total = static_cast<std::int32_t>(searches.size());
      // Removing the bottom entry moves the highlight to the new last one. In an emptied list
      // Current stays 1 while Total is 0, so the empty() checks are what guard the indexing.
      if (list.Current > list.Total && list.Current > 1) --list.Current;
      if (settings::WriteHistory(file, searches) != platform::kOk && !results::ShowIoError()) {
        choice = HistoryChoice::OutOfMemory;
        break;
      }
      if (searches.empty()) tui::WriteAt(3, kHeadingRow, std::string(kLineWidth, ' '));
    } else if (key.extended) {
      tui::MoveInList(list, key.code);
    } else if (key.code == kEnter && !searches.empty()) {
      chosen = searches[searches.size() - static_cast<std::size_t>(list.Current)];
      choice = HistoryChoice::Chosen;
      break;
    } else if (key.code == kEsc) {
      break;
    }
  }
  tui::CloseDialog(window);
  return choice;
}

}  // namespace shell
