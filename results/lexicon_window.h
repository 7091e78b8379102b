// The lexicon window of the text window (L): the Strong's numbers of the verses shown, each
// with its transliteration and definition from the lexicon beside the book files.
#pragma once

#include <span>
#include <string_view>

#include "base/short_string.h"

namespace results {

// Shows the numbers' entries from the lexicon in dataPath's folder until Esc or L; Up, Down,
// PgUp, PgDn, Home and End scroll. A missing lexicon, or verses without numbers, are said in
// the window. The screen under it is put back. False when the window found no memory for its
// saved background.
bool ShowLexicon(std::string_view dataPath, std::span<const ShortString<7>> numbers);

// UTF-8 text as the screen's code page 437 shows it: a character it lacks in a near form
// ("ō" as "o"), or "?".
std::string Cp437OfUtf8(std::string_view utf8);

}  // namespace results
