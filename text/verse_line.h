// The verse-start lines of a book file: the mark that begins one, and the reference behind it.
#pragma once

#include <string_view>

namespace text {

inline constexpr char VerseMark = 31;

// The reference a verse-start line gives: the text after the mark up to the first two adjacent
// spaces; empty when the line holds no such pair or the pair follows the mark. The found list
// keeps its first 11 characters.
std::string_view VerseReference(std::string_view line);

}  // namespace text
