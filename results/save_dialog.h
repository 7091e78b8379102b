// The "Write to File" dialog of the S key: asks for a file name, then writes the found list.
#pragma once

#include "search/found_list.h"

namespace results {

// A name ending in ",A" (three characters or more) appends to the file named by the rest.
// False when a window found no memory.
bool SaveFoundList(search::FoundList list);

}  // namespace results
