// Where a criterion's terms stand in the lines a match read, for the windows that mark what was
// found: the lines read as the search reads a window (each line's first 80 characters, its
// verse text or the line whole as the criterion looks at it, folded as the criterion folds),
// through the one ForEachPlace that the search's evaluation also uses.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string_view>

#include "search/extended_criterion.h"

namespace search {

// A line of a book file as it holds it (only its first 80 characters are read), and whether it
// begins a verse.
struct ReadLine {
  std::string_view text;
  bool verseStart;
};

// Calls mark(line, from, to) for each part [from, to) of a line (its characters in lines[line])
// that a place of a term stands on, the terms under a ! left out, a phrase across lines marked
// on each; the lines are one window, at most its 40 lines looked at.
void ForEachFoundPlace(
    const extended::Criterion& criterion, std::span<const ReadLine> lines,
    const std::function<void(std::size_t line, std::size_t from, std::size_t to)>& mark);

}  // namespace search
