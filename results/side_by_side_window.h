// The W window of the results browser: the highlighted reference's verses in every listed
// translation, one under another, each headed by its short name, in the style of the T window.
#pragma once

#include <functional>

#include "results/found_text.h"
#include "tui/list_model.h"

namespace results {

// Shows the verses of the list's highlighted entry (the match's verses, as the search's library
// has them) in the searched translation and in every other of found.translations, each verse
// matched by its reference; a verse a translation lacks is said to be missing in its place.
// Up, Down, PgUp, PgDn, Home and End scroll; Left and Right move the list's highlight as Up and
// Down move it in the list, call drawList, and the window follows. Each translation's side data
// colours its words of Christ and translators' words as T does (found.markupShown). Esc or W
// closes it and the
// screen under it is put back as it was. False when the window found no memory for its saved
// background.
bool ShowSideBySide(const FoundText& found, tui::ListModel& list,
                    const std::function<void()>& drawList);

}  // namespace results
