// The R key of the book selection and of the results browser: a reference asked for and its
// verses shown in the text window.
#pragma once

#include <span>
#include <string_view>

#include "text/library.h"
#include "text/reference.h"
#include "tui/colours.h"

namespace results {

// Asks for a reference in any form people write ("John 3:16", "Ps 23", "GEN 1:31-2:3",
// "JOH 3:16; ROM 5:8") and shows its verses from the library's books in the text window: a
// stretch of up to nine verses at once, a longer one or a list a verse at a time (Left and
// Right). A reference that cannot be read, or that the books do not hold, is said in a message.
// shadow: the shadow colours of the screen it opens on. The page beneath comes back as it was.
// False when a window found no memory for its saved background.
bool ShowReference(const text::Library& library, tui::Role shadow);

// Shows the verses of the spans (such as a day's chapters) nine at a time in the text window,
// Left and Right going to the nine before or after; the last nine of a span end with it (a
// span of fewer than nine verses shows the verses after it too). When the books hold none of
// them a message says so, naming `asked`. False as for ShowReference.
bool ShowReading(const text::Library& library, std::span<const text::VerseSpan> spans,
                 std::string_view asked, tui::Role shadow);

}  // namespace results
