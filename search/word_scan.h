// Finding the criterion's words in a piece of a book in one pass, without regard to case (and to
// accents where asked), and the line ends around a place. Text given to these functions is readable
// for kScanPadding bytes past its end (the vector loops read ahead and throw the excess away).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>

#include "base/short_string.h"
#include "text/verse_line.h"

namespace search {

// A valid criterion has at most 15 words (each further word needs an operator).
inline constexpr int kMaxWords = 15;
// A word is looked for in every spelling its fold allows: with accents folded, each "AE" of it
// may also stand as the ligature.
inline constexpr int kMaxSpellings = 32;
inline constexpr std::size_t kScanPadding = 64;

struct WordScan {
  std::uint8_t wordCount;
  ShortString<15> words[kMaxWords];  // upper case
  std::uint16_t accentsFolded;       // words found without regard to accents (bit w: word w)
  std::uint16_t findable;            // words that can stand in a line at all (bit w: word w)
  // What is looked for: each findable word's spellings, as their fold compares them.
  std::uint8_t spellingCount;
  bool ligatures;  // some word has a spelling with a ligature
  ShortString<15> spellings[kMaxSpellings];
  std::uint8_t owners[kMaxSpellings];  // the word of each
  const char* folds[kMaxSpellings];    // the key of each character of the text, for each
  bool foldsAccents[kMaxSpellings];    // whether that fold is the one without accents
  std::uint8_t minLength;              // of the spellings
  // A single spelling is looked for at three of its places whose characters have at most two
  // forms in the text differing in one bit: `wanted` once `mask` is or-ed in (none such: -1).
  std::int8_t probeAt[3];
  std::uint8_t probeMask[3];
  std::uint8_t probeWanted[3];
  bool vector;  // the vector loop (else one place at a time)
  // The spellings' first bytes through a filter of eight buckets (spelling s in bucket s % 8):
  // bit b of entry j of a table is set when a spelling of bucket b can have that byte at j.
  std::uint8_t prefixLength;  // 1 to 3 places looked at
  std::uint8_t byteSets[3][256];
  // The vector loop's filter: the bytes below 128 by their halves, any byte from 128 by the
  // buckets with such a byte at j (the halves of so many letters would let most text through).
  std::uint8_t lowNibbles[3][16];
  std::uint8_t highNibbles[3][16];
  std::uint8_t beyondAscii[3];
};

// Pre: count <= kMaxWords. vector chooses the vector loop where the processor has it. Words
// are compared without regard to case, and to accents for those of `accentsFolded` (bit w).
void PrepareWordScan(WordScan& scan, const ShortString<15>* upperWords, int count, bool vector,
                     std::uint16_t accentsFolded = 0);

// The first place p in [from, limit) where a findable word stands whole before limit, once the
// text is folded; limit when there is none. mask gets the words standing at p (bit w).
std::size_t FindWords(const WordScan& scan, const char* text, std::size_t from, std::size_t limit,
                      std::uint32_t& mask);
// Of the words `found` at place p, those that stand whole before limit.
std::uint32_t WordsWithin(const WordScan& scan, const char* text, std::size_t p, std::size_t limit,
                          std::uint32_t found);

// Those of the wanted words (upper case) that stand whole, as runs of letters of code page 437,
// in [text, text + size) once it is upper-cased.
std::unordered_set<std::string> HeldAmong(const char* text, std::size_t size,
                                          const std::unordered_set<std::string>& wanted);

// The first CR or LF in [from, limit), or limit.
std::size_t FindLineEnd(const char* text, std::size_t from, std::size_t limit);
// The place after the last CR or LF in [floor, before), or floor when there is none: the start
// of the line that holds place before - 1, but not before floor.
std::size_t LineStartBefore(const char* text, std::size_t floor, std::size_t before);
// The line ends in [from, to): LF, and CR not followed by LF (text[to] is read).
std::uint64_t CountLineEnds(const char* text, std::size_t from, std::size_t to);

}  // namespace search
