// The T window of the results browser: the text of the highlighted reference's match, read
// back from its book file, over the help panel.
#pragma once

#include <cstdint>
#include <functional>

#include "results/found_text.h"
#include "tui/list_model.h"

namespace results {

// Shows the text of the list's highlighted entry until Esc or T. Up, Down, PgUp, PgDn, Home
// and End scroll the text; Left and Right move the list's highlight as Up and Down move it in
// the list, call drawList, and the text follows. In a text with Strong's numbers, N shows or
// hides them (hidden at first, a searched number marks its word) and L lists them with their
// definitions. The screen under the window is put back as it was. False when a window found no
// memory for its saved background.
bool ShowFoundText(const FoundText& found, tui::ListModel& list,
                   const std::function<void()>& drawList);

}  // namespace results
