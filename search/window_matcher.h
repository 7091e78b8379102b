// Matching the verse window without rescanning it. The search keeps the window as a ring of
// lines left in place in the book's read buffer, and copies it into the VerseWindow record only
// for a match it records; each criterion word is looked for through the whole book text, at
// most once per line start, and the criterion's answer for every set of words seen is worked
// out once and remembered.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/short_string.h"
#include "platform/files.h"
#include "search/tokenizer.h"
#include "search/verse_window.h"

namespace search {

// A valid criterion has at most 15 words (each further word needs an operator).
inline constexpr int kMaxWords = 15;
// Lines are remembered by their number in the book, in a ring larger than the window: the
// window always holds the newest lineCount of them.
inline constexpr int kLineRing = 64;

struct HeldLine {
  const char* text;     // in the book's read buffer
  std::uint8_t length;  // at most 80: the part the search looks at
  bool verseStart;
  std::uint32_t mask;  // bit w: word w occurs in the line
};

struct WindowMatcher {
  TokenList pattern;       // the criterion, flags set per evaluation
  std::uint8_t wordCount;  // word tokens, in list order
  ShortString<15> upperWords[kMaxWords];
  std::string_view text;                 // the book's text, as buffered whole
  std::size_t nextAt[kMaxWords];         // per word: its first place at or after a line start seen
  HeldLine lines[kLineRing];             // line k of the book in place k % kLineRing
  std::uint32_t linesAdded;              // lines held in the book so far
  std::uint8_t lineCount;                // as the VerseWindow's LineCount
  std::uint8_t heldVerses;               // as its HeldVerses
  bool lastMatched;                      // the answer of the previous line step
  std::uint8_t answer[1u << kMaxWords];  // per set of words seen: 0 not known, 1 'F', 2 'T'
};

// Pre: `tokens` is a valid criterion (not answered 'E'); text holds every line to come.
void PrepareMatcher(WindowMatcher& matcher, const TokenList& tokens, std::string_view text);
// As ReadBookLine, the line taken in place from a file buffered whole.
bool TakeBookLine(platform::File& file, const WindowMatcher& matcher, std::uint32_t& linesRead,
                  std::string_view& line);
// As AddLine, and notes which words occur in the line. Pre: line lies in the matcher's text.
void HoldLine(WindowMatcher& matcher, std::string_view line, std::uint8_t n);
// Whether the criterion holds for the words found anywhere in the window. Pre: called once
// after every HoldLine.
bool WindowMatches(WindowMatcher& matcher);
// The window as the VerseWindow record would hold it after the same AddLine steps.
void CopyWindow(const WindowMatcher& matcher, VerseWindow& window);
// Empties the window, as ClearWindow after a match.
void EmptyHeldLines(WindowMatcher& matcher);

}  // namespace search
