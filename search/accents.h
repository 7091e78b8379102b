// Whether a search of a translation folds accents when not told: a word typed without accents
// finds its accented forms in a text that has letters beyond ASCII (é, ñ, æ, ...).
#pragma once

#include "search/word_index.h"
#include "text/library.h"

namespace search {

// Whether the library's text holds a letter beyond ASCII: its index's vocabulary tells (when
// given and sound), else its book files are read until one is found.
bool HoldsLettersBeyondAscii(const text::Library& library, const WordIndex* index);

}  // namespace search
