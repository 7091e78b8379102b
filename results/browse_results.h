// The results screen: the found references in a scrolling list, with viewing a book, changing
// the viewer command, saving and printing.
#pragma once

#include "base/short_string.h"
#include "results/found_text.h"

namespace results {

// Shows the list until Esc; an empty list gets the "None Found" message instead.
// viewerCommand is the configured viewer; the C key replaces it. The T key shows the text of a
// match, the criterion's words highlighted. False when a window found no memory for its saved
// background: the program must then end with "Out of memory.".
bool BrowseResults(const FoundText& found, String255& viewerCommand);

}  // namespace results
