// The three dialogs of a search run: the verse count, the criterion, an invalid criterion.
#pragma once

#include <cstdint>

#include "base/short_string.h"

namespace search_screens {

// Count is 1 to 9, or 0 when the user gave anything else or pressed Esc. Each dialog answers
// false when its window found no memory for its saved background.
bool AskVerseCount(std::uint8_t& count);
// The criterion typed, trimmed (at most 74 characters); empty after Esc. The field starts with
// remembered, and a non-empty criterion replaces it.
bool AskCriterion(String255& remembered, String255& criterion);
// Returns when the user presses Esc.
bool ShowInvalidCriterion();

}  // namespace search_screens
