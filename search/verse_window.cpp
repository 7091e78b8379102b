#include "search/verse_window.h"

#include <cstring>

namespace search {
namespace {

// Removes the first `count` lines in one move.
void DropLines(VerseWindow& window, int count) {
  const int keep = window.LineCount - count;
  if (keep > 0)
    std::memmove(&window.Lines[0], &window.Lines[count],
                 sizeof(window.Lines[0]) * static_cast<std::size_t>(keep));
  window.LineCount = static_cast<std::uint8_t>(keep);
}

}  // namespace

void ClearWindow(VerseWindow& window) {
  std::memset(static_cast<void*>(&window), 0, sizeof(VerseWindow));
}

bool ReadBookLine(platform::File& file, VerseWindow& window, std::uint32_t& linesRead,
                  String255& line) {
  do {
    std::uint8_t length = 0;
    // A read error ends the book as its end would.
    if (platform::ReadTextLine(file, line.text, length) != platform::kOk) return false;
    line.length = length;
    ++linesRead;
  } while (!IsVerseStart(line) && window.LineCount == 0 && !platform::AtEndOfText(file));
  return window.LineCount > 0 || IsVerseStart(line);
}

void AddLine(VerseWindow& window, const String255& line, std::uint8_t n) {
  ++window.LineCount;
  if (window.LineCount == kWindowLines + 1) DropFirstLine(window);
  window.Lines[window.LineCount - 1].Assign(line.view());
  if (IsVerseStart(line)) ++window.HeldVerses;
  if (window.HeldVerses == n + 1) DropFirstVerse(window);
}

void DropFirstLine(VerseWindow& window) {
  // Called with LineCount 41: lines 2 to 40 move up and the new line goes into place 40.
  std::memmove(&window.Lines[0], &window.Lines[1], sizeof(window.Lines[0]) * (kWindowLines - 1));
  --window.LineCount;
  if (IsVerseStart(window.Lines[0])) --window.HeldVerses;
}

void DropFirstVerse(VerseWindow& window) {
  // Every line up to the next verse start goes, at least one and at most all but the newest.
  int count = 1;
  while (count < window.LineCount - 1 && !IsVerseStart(window.Lines[count])) ++count;
  DropLines(window, count);
  --window.HeldVerses;
}

}  // namespace search
