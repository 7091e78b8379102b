// Matching the verse window without rescanning it: each line is searched for the criterion's
// words once, when it enters the window, and the criterion's answer for every set of words
// seen is worked out once and remembered.
#pragma once

#include <cstdint>

#include "search/tokenizer.h"
#include "search/verse_window.h"
#include "tui/short_string.h"

namespace search {

// A valid criterion has at most 15 words (each further word needs an operator).
inline constexpr int kMaxWords = 15;
// Lines are remembered by their number in the book, in a ring larger than the window: the
// window always holds the newest LineCount of them.
inline constexpr int kMaskRing = 64;

struct WindowMatcher {
  TokenList pattern;       // the criterion, flags set per evaluation
  std::uint8_t wordCount;  // word tokens, in list order
  ShortString<15> upperWords[kMaxWords];
  std::uint32_t lineMask[kMaskRing];     // bit w: word w occurs in that line
  std::uint32_t linesAdded;              // lines stored in the book so far
  bool lastMatched;                      // the answer of the previous line step
  std::uint8_t answer[1u << kMaxWords];  // per set of words seen: 0 not known, 1 'F', 2 'T'
};

// Pre: `tokens` is a valid criterion (not answered 'E').
void PrepareMatcher(WindowMatcher& matcher, const TokenList& tokens);
// After AddLine: notes which words occur in the window's newest line.
void NoteNewestLine(WindowMatcher& matcher, const VerseWindow& window);
// Whether the criterion holds for the words found anywhere in the window. Pre: called once
// after every NoteNewestLine.
bool WindowMatches(WindowMatcher& matcher, const VerseWindow& window);

}  // namespace search
