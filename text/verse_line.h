// The lines of a book file: where they end, what of them is searched, the mark that begins a
// verse and the reference behind it.
#pragma once

#include <cstddef>
#include <string_view>

namespace text {

// A book's lines end at CR, LF or CR LF, and its text at character 26; only a line's first 80
// characters are kept and searched.
inline constexpr char kCarriageReturn = 13;
inline constexpr char kLineFeed = 10;
inline constexpr char kEndOfText = 26;
inline constexpr std::size_t kStoredLength = 80;
inline bool IsLineEnd(char c) {
  return c == kCarriageReturn || c == kLineFeed;
}

inline constexpr char VerseMark = 31;

// The reference a verse-start line gives: the text after the mark up to the first two adjacent
// spaces; empty when the line holds no such pair or the pair follows the mark. The found list
// keeps its first 11 characters.
std::string_view VerseReference(std::string_view line);

}  // namespace text
