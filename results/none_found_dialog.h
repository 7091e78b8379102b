// The "None Found" message of an empty found list; waits for a key.
#pragma once

#include "tui/window.h"

namespace results {

// Uses the browser's list window record.
void ShowNoneFound(tui::Window& listWindow);

}  // namespace results
