// Where a translation numbers its verses otherwise than the King James Version. The
// Reina-Valera 1909 (listed as rv1909) follows the Hebrew text in 18 places though its module
// declares the King James numbering: the great fish is its JON 2:1, the King James JON 1:17,
// and the verses after it move by one to the end of the chapter, where two or more stand in one
// verse; ACT 19:41, CO2 13:14 and SA2 20:26 stand in the verse before them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "text/reference.h"

namespace text {

enum class Numbering : std::uint8_t { kKingJames, kReinaValera };

// The numbering of a listed translation by its short name.
Numbering NumberingOf(std::string_view name);

struct VerseNumber {
  int book = 0;  // 1 to 66
  std::uint16_t chapter = 0;
  std::uint16_t verse = 0;
  friend bool operator==(const VerseNumber&, const VerseNumber&) = default;
};

// The verse of `to`'s numbering that holds the verse `from` numbers so; where one of them holds
// several verses of the other, the first of those. The same number where both agree.
VerseNumber Renumbered(const VerseNumber& verse, Numbering from, Numbering to);

// The span with each end renumbered; an end that stands for the last verse or chapter stays.
VerseSpan Renumbered(const VerseSpan& span, Numbering from, Numbering to);

// The same span in the reference form of a found list: "JON 2:1".
std::string VerseText(const VerseNumber& verse);

// Where the Reina-Valera numbers a stretch of King James verses otherwise: the King James
// verses first to last of a chapter stand, one after another from its verse `verse` (or all in
// that one verse, when not stepping), in its chapter `chapter`.
struct Renumbering {
  std::string_view book;  // our code
  std::uint16_t kingJamesChapter;
  std::uint16_t first;
  std::uint16_t last;
  std::uint16_t chapter;
  std::uint16_t verse;
  bool stepping;
};
std::span<const Renumbering> ReinaValeraRenumbering();

}  // namespace text
