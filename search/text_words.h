// The forms of a word (~word) that a translation's text holds.
#pragma once

#include "search/extended_criterion.h"
#include "search/word_index.h"
#include "text/library.h"

namespace search {

// The forms of a word (text/word_forms.h) that the library's text holds: its index (when given,
// it outlives the answer, and is sound) or else its book files tell, read for the forms asked.
extended::FormsOf FormsIn(const text::Library& library, const WordIndex* index = nullptr);

}  // namespace search
