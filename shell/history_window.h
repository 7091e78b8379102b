// The H window of the book selection: the last searches, newest first, one to be run again.
#pragma once

#include <cstdint>
#include <string>

#include "settings/search_history.h"
#include "text/translations.h"

namespace shell {

enum class HistoryChoice : std::uint8_t {
  Kept,         // Esc: nothing chosen
  Chosen,       // Enter: the highlighted search, to be run again
  OutOfMemory,  // a window found no memory for its saved background
};

// The history file of this user's settings; empty when the program has no settings file name.
std::string HistoryFile();

// Lists the searches of the history file, newest first, until Enter chooses the highlighted
// one or Esc leaves; Del removes the highlighted one from the list and the file at once. Lines
// of the file that are damaged are said on standard error at the end. The page beneath comes
// back as it was.
HistoryChoice ChoosePastSearch(const text::TranslationList& listed, settings::PastSearch& chosen);

}  // namespace shell
