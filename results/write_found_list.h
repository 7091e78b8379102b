// Writing the found list to a file or the printer: one reference per line, CR LF after each.
#pragma once

#include <string_view>

#include "search/found_list.h"

namespace results {

// Writes every reference of the list to targetName, replacing the file or, in append mode,
// adding at its end. A nil list touches no file. A failed open, or a failed write (after
// which writing stops and the lines already written stay), shows the "I/O Error" window.
// False when that window found no memory.
bool WriteFoundList(search::FoundList list, std::string_view targetName, bool appendMode);

// Sends the list to the printer device, after what was printed before; false as above.
bool PrintFoundList(search::FoundList list);

}  // namespace results
