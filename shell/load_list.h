// The L key of the book selection: a saved list of references read back as the found list.
#pragma once

#include <cstdint>

#include "search/found_list.h"
#include "text/library.h"

namespace shell {

enum class LoadOutcome : std::uint8_t {
  kLoaded,       // found holds the list read; the one before it is freed
  kKept,         // nothing read (no name, Esc, no file, no reference): found as it was
  kOutOfMemory,  // a window found no memory for its saved background
};

// Asks for a file name in a dialog like the one that saves a list, and reads the file's
// references (one a line, in any form a reference is written) that the library's books hold,
// in the file's order. Lines that are not references, or name no verse of these books, are
// passed over and counted in a message; so are, once the list can take no more, the lines not
// read into it, their number in `unread` when the list read takes the found list's place (0
// when it holds the whole file).
LoadOutcome LoadSavedList(const text::Library& library, search::FoundList& found,
                          std::int32_t& unread);

}  // namespace shell
