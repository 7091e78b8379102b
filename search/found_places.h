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

// How many of the lines a window that begins with lines[0] takes before the criterion holds in
// it, the lines entering one at a time as the search reads them (a criterion with a ! judged
// only once a verse is complete: before the next verse start enters, or after the last line);
// 0 when it does not hold in them. At most the first 40 lines are looked at. The search's
// answer for a criterion without a !: with the recorded verse's lines first, the line that
// completed its match (a window that began before the recorded verse and did not hold would
// have held sooner without them). A ! can fail in such a window and hold without its first
// verses, so for one the search's window need not begin with the recorded verse.
std::size_t LinesToHold(const extended::Criterion& criterion, std::span<const ReadLine> lines);

}  // namespace search
