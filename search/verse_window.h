// The record of a matching window: the most recent verses of a book, at most N verses and 40
// lines. The engine's reader follows the window itself (book_reader.h) and writes it out into
// this record only for a sink that asks for the lines.
#pragma once

#include <cstdint>

#include "base/short_string.h"
#include "text/verse_line.h"

namespace search {

inline constexpr int kWindowLines = 40;

struct VerseWindow {
  std::uint8_t LineCount;
  std::uint8_t HeldVerses;              // verses with a line in the window
  ShortString<80> Lines[kWindowLines];  // Lines[0] is line 1
};
static_assert(sizeof(VerseWindow) == 3242);

template <std::size_t C>
bool IsVerseStart(const ShortString<C>& line) {
  return line.length > 0 && line.text[0] == text::VerseMark;
}

void ClearWindow(VerseWindow& window);

}  // namespace search
