// The text of a found reference read back from its book file: the recorded verse and the verses
// after it that a match of n verses covers, each with the line it starts on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "base/short_string.h"
#include "text/verse_line.h"

namespace text {

inline constexpr int kPassageVerses = 9;
// Longest verse text kept; the longest verse of the King James text has about 530 characters.
inline constexpr std::size_t kVerseTextCapacity = 2000;

// A line of a verse as its book file holds it: its first 80 characters, what a search reads of
// it, and where its words (the line without the mark and reference, its blanks at both ends
// trimmed) stand in the verse's text.
struct PassageLine {
  char Head[kStoredLength];
  std::uint8_t Length;
  std::uint8_t From;   // the words begin here in the line,
  std::uint16_t At;    // here in the verse's text,
  std::uint8_t Count;  // and so many of them are in it (none: the line gave it nothing)
};
// A search's window holds at most 40 lines: no match sees more of a verse.
inline constexpr int kMostPassageLines = 40;

struct PassageVerse {
  ShortString<11> Reference;  // as the found list records it
  std::uint32_t LineNumber;   // of its verse-start line in the book file, from 1
  bool Cut;                   // the text went on beyond kVerseTextCapacity
  std::uint16_t TextLength;
  // The verse without mark and reference, its lines joined with single blanks.
  char Text[kVerseTextCapacity];
  std::uint8_t LineCount;  // its first kMostPassageLines lines
  PassageLine Lines[kMostPassageLines];

  std::string_view text() const { return {Text, TextLength}; }
};

struct VersePassage {
  std::uint8_t VerseCount;  // 1 to n; fewer when the book ends first
  PassageVerse Verses[kPassageVerses];
};

enum class PassageOutcome : std::uint8_t {
  kFound,
  kNoFile,      // the book file cannot be opened
  kNoVerse,     // no verse of the file has the reference: the file changed since the search
  kReadFailed,  // the file could not be read to the verse
};

// Reads the book file named fileName (a DOS or host name) line by line to the first verse-start
// line whose reference is the recorded one, and takes that verse and the next n - 1 verses of
// the file (n is 1 to 9). Memory: the passage and one read buffer of the file, whatever the
// length of the book. Pre: 1 <= n <= kPassageVerses.
PassageOutcome ReadPassage(std::string_view fileName, std::string_view reference, std::uint8_t n,
                           VersePassage& passage);

// Reads the book file to the first verse-start line whose reference is the recorded one and
// takes the n verses of the file before that verse (fewer where the file begins sooner; none
// when the verse is its first). Pre: 1 <= n <= kPassageVerses.
PassageOutcome ReadVersesBefore(std::string_view fileName, std::string_view reference,
                                std::uint8_t n, VersePassage& passage);

// Receives one reference with what was read for it; the passage is meaningful only when the
// outcome is kFound, and only during the call.
using PassageSink = std::function<void(std::string_view reference, PassageOutcome outcome,
                                       const VersePassage& passage)>;

// The passages of references all recorded from the book file fileName, in the order the search
// recorded them, read in one pass over the file: the same verses as ReadPassage gives each,
// also where the passages overlap. Every reference is delivered once, in order. slots: room
// for n passages (for one, when there is one reference), which is all that is ever open at
// once.
// keepLines: each verse keeps its lines (PassageLine), for a window that marks what a search
// found in them; a reader that only gives the text leaves them (LineCount 0).
void ReadPassages(std::string_view fileName, std::span<const ShortString<11>> references,
                  std::uint8_t n, VersePassage* slots, const PassageSink& deliver,
                  bool keepLines = true);

}  // namespace text
