// What the windows that show a match need of the engine: the verse that completed it, and where
// a criterion's terms stand in the lines a match read, for marking what was found: the lines read
// as the search reads a window (each line's first 80 characters, its verse text or the line whole
// as the criterion looks at it, folded as the criterion folds), through the one ForEachPlace that
// the search's evaluation also uses.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string_view>

#include "base/short_string.h"
#include "search/extended_criterion.h"
#include "text/library.h"

namespace search {

// A line of a book file as it holds it (only its first 80 characters are read), and whether it
// begins a verse.
struct ReadLine {
  std::string_view text;
  bool verseStart;
};

// Calls mark(line, from, to) for each part [from, to) of a line (its characters in lines[line])
// that a place of a term stands on, the terms under a ! left out, a phrase across lines marked
// on each; the lines are one window, at most its 40 lines looked at. A field's term is marked
// inside its spans among `values` (none without them), a texts field's never: it stands beside
// the lines.
void ForEachFoundPlace(
    const extended::Criterion& criterion, std::span<const ReadLine> lines,
    const std::function<void(std::size_t line, std::size_t from, std::size_t to)>& mark,
    const extended::FieldValues* values = nullptr);

// The verse that completed the match recorded as `reference` in book k of the library: the
// book read again as the search read it (a reader of its own, the criterion and n verses, 1 to
// 9), up to the first match that records that reference; empty when none does (the file has
// changed since, or the list was not the search's whole answer). Outside the arena. The field
// terms look in `values`, as in the search.
ShortString<11> CompletingVerse(const text::Library& library, int book,
                                const extended::Criterion& criterion, std::uint8_t n,
                                std::string_view reference,
                                const extended::FieldValues* values = nullptr);

}  // namespace search
