// The change-viewer dialog of the C key: edits the viewer command in place.
#pragma once

#include "base/short_string.h"

namespace results {

// An empty edit (or Esc) keeps the old command. False when its window found no memory.
bool ChangeViewer(String255& viewerCommand);

}  // namespace results
