// The sliding window of the most recent verses of a book: at most N verses and 40 lines.
#pragma once

#include <cstdint>

#include "base/short_string.h"
#include "platform/files.h"
#include "platform/text_lines.h"
#include "text/verse_line.h"

namespace search {

inline constexpr int kWindowLines = 40;

struct VerseWindow {
  std::uint8_t LineCount;
  std::uint8_t HeldVerses;
  ShortString<80> Lines[kWindowLines];  // Lines[0] is line 1
};
static_assert(sizeof(VerseWindow) == 3242);

template <std::size_t C>
bool IsVerseStart(const ShortString<C>& line) {
  return line.length > 0 && line.text[0] == text::VerseMark;
}

void ClearWindow(VerseWindow& window);
// Reads the next line that is to enter the window; false when the file ended first.
bool ReadBookLine(platform::File& file, VerseWindow& window, std::uint32_t& linesRead,
                  String255& line);
void AddLine(VerseWindow& window, const String255& line, std::uint8_t n);
void DropFirstLine(VerseWindow& window);
void DropFirstVerse(VerseWindow& window);

}  // namespace search
