// The results screen: the found references in a scrolling list, with viewing a book, changing
// the viewer command, saving and printing.
#pragma once

#include <cstdint>
#include <span>

#include "base/short_string.h"
#include "results/found_text.h"
#include "tui/key_help.h"

namespace results {

// The rows of the screen's help window (F1 or ?): every key of the screen, in the order shown.
// A key added to the screen gets its row here.
std::span<const tui::KeyHelpRow> ResultsKeyHelp();

// How the results screen was left.
enum class BrowseEnd : std::uint8_t {
  kBack,          // Esc: back to the book selection
  kEndProgram,    // Ctrl+C: the program ends as Esc on the book selection ends it
  kOutOfMemory,   // a window found no memory for its saved background: the program must then
                  // end with "Out of memory."
  kSearchInside,  // I: a search inside the list, with the criterion dialog
  kSearchInsideExtended,  // X: the same with the extended criterion window
  kWider,                 // Backspace in a list found inside another: back to that one
};

// Shows the list until Esc or Ctrl+C; an empty list gets the "None Found" message instead.
// viewerCommand is the configured viewer; the C key replaces it. The T key shows the text of a
// match, the criterion's words highlighted.
BrowseEnd BrowseResults(const FoundText& found, String255& viewerCommand);

}  // namespace results
