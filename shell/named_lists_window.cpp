/*
 * Stores found lists under names and brings one back as the current found list. NamedListKeeper
 * fixes the search details once, when constructed, and Keep joins them with a name and the
 * references of a linked list before rewriting the file. ChooseNamedList goes the other way: it
 * reads the file, lets the user pick a row, then rebuilds the linked list from the stored strings.
 * Both get their path from ListsFile, where an empty string means there is no file to use.
 */
#include "shell/named_lists_window.h"

#include <optional>
#include <vector>

#include "platform/dos_errors.h"
#include "platform/key_codes.h"
#include "platform/platform.h"
#include "shell/config.h"
#include "tui/dialog.h"
#include "tui/list_model.h"
#include "tui/read_whole_key.h"
#include "tui/screen.h"
#include "tui/strings.h"

namespace shell {
namespace {

using namespace platform::key;

constexpr tui::Rect kRect = {4, 3, 77, 20};
constexpr std::uint16_t kFirstRow = 4;
// 20 - 3 - 4 gives 13 rows, window rows 4 to 16; with no heading the list starts one row higher
// than that of the past searches.
constexpr std::int32_t kRows = kRect.y2 - kRect.y1 - kFirstRow;
constexpr std::size_t kLineWidth = kRect.x2 - kRect.x1 - 3;

std::string ListsFile() {
  const std::optional<std::string> settingsName = ConfigFileName();
  return settingsName ? settings::NamedListsFileName(*settingsName) : std::string();
}

// "  Love                            2  love": name, references, criterion (X extended, x its
// case).
std::string ListLine(const settings::NamedList& list) {
  String255 name;
  tui::PadText(list.name, name, 30, tui::JustifyLeft);
  String255 count;
  tui::PadText(std::to_string(list.references.size()), count, 6, tui::JustifyRight);
  const char language = !list.extended ? ' ' : list.exactCase ? 'x' : 'X';
  std::string line = "  " + name.str() + count.str() + "  " + language + " " + list.criterion;
  // The columns before the criterion take 42 characters, so 28 of the 70 are left for it and the
  // rest is cut off.
  line.resize(kLineWidth, ' ');
  return line;
}

}  // namespace

NamedListKeeper::NamedListKeeper(std::uint8_t verses, const search::FoundBy& foundBy) {
  search_.verses = verses;
  // Each flag depends on the one before: without a criterion nothing counts as found, and then
  // extended and exactCase are false too, whatever foundBy says of them.
  search_.found = foundBy.found() && !foundBy.criterion().empty();
  search_.extended = search_.found && foundBy.language() == search::FoundBy::Language::kExtended;
  search_.exactCase = search_.extended && foundBy.exactCase();
  if (search_.found) search_.criterion = foundBy.criterion();
}

bool NamedListKeeper::Keep(std::string_view name, search::FoundList head) {
  const std::string file = ListsFile();
  if (file.empty() || !settings::IsListName(name)) return false;
  // Works on a copy, so search_ never takes on a name or references and Keep can be called again
  // for another list.
  settings::NamedList list = search_;
  list.name = name;
  for (search::FoundList cursor = head; cursor != memory::kNil;
       cursor = search::NodeAt(cursor)->Next) {
    list.references.emplace_back(search::NodeAt(cursor)->Reference.view());
  }
  // The file is read afresh just before it is replaced, so the lists already in it are carried
  // over into the new one.
  settings::NamedLists kept = settings::ReadNamedLists(file);
  settings::PutNamedList(kept.lists, list);
  return settings::WriteNamedLists(file, kept.lists) == platform::kOk;
}

NamedListChoice ChooseNamedList(search::FoundList& found, settings::NamedList& chosen) {
  const std::string file = ListsFile();
  settings::NamedLists kept;
  if (!file.empty()) kept = settings::ReadNamedLists(file);
  for (const std::string& problem : kept.problems) platform::WriteErrorLine("veradyne: " + problem);
  if (kept.lists.empty()) return NamedListChoice::File;
  // One more than the lists, for the file row on top: entry 1 is that row and entry n is lists[n -
  // 2], so with two lists Total is 3 and entry 3 is lists[1].
  tui::ListModel list{static_cast<std::int32_t>(kept.lists.size()) + 1};
  list.Rows = kRows;
  const tui::CursorHidden noCursor;  // the window takes no typing
  tui::Window window;
  if (!tui::OpenDialog(kRect, {tui::Role::List, tui::Role::BooksShadow}, "Kept Lists", window)) {
    return NamedListChoice::OutOfMemory;
  }
  NamedListChoice choice = NamedListChoice::Kept;
  for (;;) {
    const std::int32_t top = tui::TopEntry(list);
    for (std::int32_t line = 1; line <= list.Rows; ++line) {
      const std::int32_t entry = top + line - 1;
      std::string text = entry == 1 ? "  A file of references, by its name" : "";
      if (entry > 1 && entry <= list.Total) {
        text = ListLine(kept.lists[static_cast<std::size_t>(entry - 2)]);
      }
      text.resize(kLineWidth, ' ');
      tui::SetColors(entry == list.Current ? tui::Role::Highlight : tui::Role::List);
      tui::WriteAt(3, static_cast<std::uint16_t>(kFirstRow + line - 1), text);
    }
    const tui::Key key = tui::ReadWholeKey();
    if (key.extended) {
      tui::MoveInList(list, key.code);
    } else if (key.code == kEnter) {
      choice = list.Current == 1 ? NamedListChoice::File : NamedListChoice::Chosen;
      break;
    } else if (key.code == kEsc) {
      break;
    }
  }
  tui::CloseDialog(window);
  // Past this point Current is at least 2, so the index below cannot go under 0. The other
  // outcomes leave both found and chosen untouched.
  if (choice != NamedListChoice::Chosen) return choice;
  chosen = kept.lists[static_cast<std::size_t>(list.Current - 2)];
  // The old list is given up before the new one is built, so the two never need memory at the same
  // time.
  search::FreeFoundList(found);
  search::FoundList tail = memory::kNil;
  for (const std::string& reference : chosen.references) {
    // Stops at the first reference that cannot be appended; those before it stay in found.
    if (!search::AppendReference(reference, found, tail)) break;
  }
  return NamedListChoice::Chosen;
}

}  // namespace shell
