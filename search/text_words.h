// The words a translation's text holds, for the forms of a word (~word) it has.
#pragma once

#include <memory>
#include <string>
#include <unordered_set>

#include "search/extended_criterion.h"
#include "search/word_index.h"
#include "text/library.h"

namespace search {

// The words (runs of letters, upper case) of the library's text: its index's vocabulary when
// given and sound, else its book files.
std::unordered_set<std::string> WordsOfText(const text::Library& library, const WordIndex* index);

// The forms of a word that these words hold (text/word_forms.h).
extended::FormsOf FormsAmong(std::shared_ptr<const std::unordered_set<std::string>> words);
// The forms of a word that the library's text holds, its words read when first asked for.
extended::FormsOf FormsIn(const text::Library& library);

}  // namespace search
