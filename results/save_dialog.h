// The "Write to File" dialog of the S key: asks for a file name, then writes the found list.
#pragma once

#include <cstdint>

#include "search/found_list.h"

namespace results {

// A name ending in ",A" (three characters or more) appends to the file named by the rest. A
// list read from a saved list that held more lines than it (unreadLines) says so first. False
// when a window found no memory.
bool SaveFoundList(search::FoundList list, std::int32_t unreadLines);

}  // namespace results
