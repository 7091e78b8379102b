// Finding the criterion's words in a piece of a book in one pass, without regard to the case of
// a to z, and the line ends around a place. Text given to these functions is readable for
// kScanPadding bytes past its end (the vector loops read ahead and throw the excess away).
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/short_string.h"
#include "text/verse_line.h"

namespace search {

// A valid criterion has at most 15 words (each further word needs an operator).
inline constexpr int kMaxWords = 15;
inline constexpr std::size_t kScanPadding = 64;

struct WordScan {
  std::uint8_t wordCount;
  ShortString<15> words[kMaxWords];  // upper case
  std::uint16_t findable;            // words that can stand in a line at all (bit w: word w)
  std::uint8_t minLength;            // of the findable words
  bool vector;                       // the vector loop (else one place at a time)
  // The words' first bytes through a filter of eight buckets (word w in bucket w % 8): bit b of
  // entry j of a table is set when a word of bucket b can have that byte at place j.
  std::uint8_t prefixLength;  // 1 to 3 places looked at
  std::uint8_t byteSets[3][256];
  std::uint8_t lowNibbles[3][16];
  std::uint8_t highNibbles[3][16];
};

// Pre: count <= kMaxWords. vector chooses the vector loop where the processor has it.
void PrepareWordScan(WordScan& scan, const ShortString<15>* upperWords, int count, bool vector);

// The first place p in [from, limit) where a findable word stands whole before limit, once the
// text is upper-cased; limit when there is none. mask gets the words standing at p (bit w).
std::size_t FindWords(const WordScan& scan, const char* text, std::size_t from, std::size_t limit,
                      std::uint32_t& mask);

// The first CR or LF in [from, limit), or limit.
std::size_t FindLineEnd(const char* text, std::size_t from, std::size_t limit);
// The place after the last CR or LF in [floor, before), or floor when there is none: the start
// of the line that holds place before - 1, but not before floor.
std::size_t LineStartBefore(const char* text, std::size_t floor, std::size_t before);
// The line ends in [from, to): LF, and CR not followed by LF (text[to] is read).
std::uint64_t CountLineEnds(const char* text, std::size_t from, std::size_t to);

}  // namespace search
