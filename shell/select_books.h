// The book selection dialog: the hub of the main loop.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/short_string.h"
#include "search/found_list.h"
#include "settings/search_history.h"
#include "text/book_table.h"
#include "text/translations.h"
#include "tui/key_help.h"

namespace shell {

// OutOfMemory: a window of the dialog found no memory for its saved background; nothing more
// was drawn, and the program must end with "Out of memory.". Loaded: L has put a saved list
// in place of the found list, to be browsed.
// Extended: X, a search with an extended criterion, proven as Enter is.
enum class SelectOutcome : std::uint8_t {
  Abort = 1,
  Start = 2,
  Found = 3,
  OutOfMemory = 4,
  Loaded = 5,
  Extended = 6,
  Again = 7,  // H: a past search chosen, its books and data path in place, to be run again
  Named = 8,  // L: a kept list in place of the found list, the search that found it in `again`
};

// Lets the user mark books and change the data path; ends with Esc, a proven Enter or X,
// or Backspace. Enter is proven by the first book's file in the library of dataPath. The found
// list is only tested for being empty, unless L reads a saved list in its place (and the
// number of the file's lines it could not hold in `unread`). D chooses among the listed
// translations.
SelectOutcome SelectBooks(text::BookSelection& selection, search::FoundList& found,
                          std::int32_t& unread, String255& dataPath,
                          const text::TranslationList& listed, settings::PastSearch& again);

// The rows of the dialog's help window (F1 or ?): every key of the dialog, in the order shown.
// A key added to the dialog gets its row here.
std::span<const tui::KeyHelpRow> BookSelectionKeyHelp();

// Whether the file opens now for reading. Reading is all a search needs, so a data directory
// the user may only read (a system-wide install) passes.
bool FileExists(std::string_view fileName);

}  // namespace shell
