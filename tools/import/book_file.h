// The searcher's book files: one per book, a title line, then every verse from a line that
// begins with character 31 and its reference, word-wrapped so the search sees every word whole.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "text/verse_line.h"

namespace importer {

// The search looks at the first 80 characters of a line; 79 keep a word clear of that edge.
inline constexpr std::size_t kLineWidth = text::kStoredLength - 1;
inline constexpr std::size_t kReferenceLimit = 11;

// The catalogue row (1 to 66) of a book named by its OSIS id ("Gen", "1Sam", "Phlm"), matched
// without regard to case; 0 for a book outside the 66.
int BookNumberOfOsisId(std::string_view osisId);

// The reference a verse line carries: the book's code, chapter and verse ("PSA 119:176").
std::string VerseReference(int book, int chapter, int verse);

// The lines of one verse, without line ends: the first begins with the verse mark, the reference
// and two spaces; the text is wrapped at spaces into lines of at most kLineWidth characters, and
// a word longer than a line is cut.
std::vector<std::string> VerseLines(std::string_view reference, std::string_view text);

}  // namespace importer
