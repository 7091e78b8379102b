/*
 * Changes verse numbers between the King James and the Reina-Valera numbering by one table of
 * runs, kReinaValera. Toward the Reina-Valera a verse is looked up in the runs directly; the way
 * back searches the same runs by where they land and picks the earliest King James verse. Spans go
 * through the verse form one end at a time. A verse outside the runs keeps its number.
 */
#include "text/numbering.h"

#include <string>

#include "text/book_table.h"

namespace text {
namespace {

// Found by aligning the two modules' chapters verse by verse on their lengths; the test of the
// imported texts holds every pair to it.
constexpr Renumbering kReinaValera[] = {
    {"NUM", 12, 16, 16, 13, 1, true},  {"NUM", 13, 1, 32, 13, 2, true},
    {"NUM", 29, 40, 40, 30, 1, true},  {"NUM", 30, 1, 15, 30, 2, true},
    {"SA1", 23, 29, 29, 24, 1, true},  {"SA1", 24, 1, 21, 24, 2, true},
    {"SA2", 20, 26, 26, 20, 25, true}, {"CH2", 33, 11, 25, 33, 10, true},
    {"JOB", 35, 16, 16, 35, 15, true}, {"JOB", 38, 39, 41, 39, 1, true},
    {"JOB", 39, 1, 27, 39, 4, true},   {"JOB", 39, 28, 29, 39, 30, false},
    {"JOB", 40, 1, 5, 39, 30, false},  {"JOB", 40, 6, 24, 40, 1, true},
    {"HOS", 11, 12, 12, 12, 1, true},  {"HOS", 12, 1, 13, 12, 2, true},
    {"JON", 1, 17, 17, 2, 1, true},    {"JON", 2, 1, 9, 2, 2, true},
    {"ACT", 19, 41, 41, 19, 40, true}, {"CO2", 13, 13, 14, 13, 12, true},
};

// Its place in the Reina-Valera of the King James verse `verse` of the run.
std::uint16_t Place(const Renumbering& run, std::uint16_t verse) {
  // In the run of HOS 12:1-13, which starts at 12:2, verse 5 gives 2 + (5 - 1) = 6. A run that
  // does not step gives one verse for all.
  return run.stepping ? static_cast<std::uint16_t>(run.verse + (verse - run.first)) : run.verse;
}

}  // namespace

// The name must match exactly; any other counts as King James.
Numbering NumberingOf(std::string_view name) {
  return name == "rv1909" ? Numbering::kReinaValera : Numbering::kKingJames;
}

VerseNumber Renumbered(const VerseNumber& verse, Numbering from, Numbering to) {
  if (from == to) return verse;
  // Gives false and leaves `place` alone when no run holds the verse. The runs do not overlap in
  // their King James verses, so the first match is the only one.
  const auto moved = [&](const VerseNumber& kingJames, VerseNumber& place) {
    for (const Renumbering& run : kReinaValera) {
      if (BookWithCode(run.book) == kingJames.book && kingJames.chapter == run.kingJamesChapter &&
          kingJames.verse >= run.first && kingJames.verse <= run.last) {
        place = {kingJames.book, run.chapter, Place(run, kingJames.verse)};
        return true;
      }
    }
    return false;
  };
  VerseNumber place;
  if (from == Numbering::kKingJames) return moved(verse, place) ? place : verse;
  // The Reina-Valera's verse holds the King James verse of its number, unless that moved, and
  // those that moved into it: the first of them.
  const auto before = [](const VerseNumber& a, const VerseNumber& b) {
    return a.chapter != b.chapter ? a.chapter < b.chapter : a.verse < b.verse;
  };
  // The verse's own number is a candidate only if the King James verse of that number stayed. JON
  // 2:1 moved to 2:2, so it is no answer for the Reina-Valera's JON 2:1. `place` is not used on
  // this way.
  bool found = !moved(verse, place);
  VerseNumber first = verse;
  for (const Renumbering& run : kReinaValera) {
    // For a run that does not step both bounds are the same verse, so only that one passes.
    if (BookWithCode(run.book) != verse.book || verse.chapter != run.chapter ||
        verse.verse < Place(run, run.first) || verse.verse > Place(run, run.last)) {
      continue;
    }
    // The reverse of Place: JOB 40:1 in the run that starts at King James 40:6 gives 6 + (1 - 1) =
    // 6.
    const VerseNumber held = {
        verse.book, run.kingJamesChapter,
        run.stepping ? static_cast<std::uint16_t>(run.first + (verse.verse - run.verse))
                     : run.first};
    // For JOB 39:30 the search starts with 39:30 itself, which stayed; 39:27 comes before it and
    // replaces it, while 39:28 and 40:1 come later and do not.
    if (!found || before(held, first)) first = held;
    found = true;
  }
  return first;
}

VerseSpan Renumbered(const VerseSpan& span, Numbering from, Numbering to) {
  VerseSpan renumbered = span;
  // kLastOne stands for an open end and is no number to look up, so such an end is left whole. The
  // book needs no change, since no run leaves its book.
  if (span.firstChapter != kLastOne && span.firstVerse != kLastOne) {
    const VerseNumber first =
        Renumbered(VerseNumber{span.book, span.firstChapter, span.firstVerse}, from, to);
    renumbered.firstChapter = first.chapter;
    renumbered.firstVerse = first.verse;
  }
  if (span.lastChapter != kLastOne && span.lastVerse != kLastOne) {
    const VerseNumber last =
        Renumbered(VerseNumber{span.book, span.lastChapter, span.lastVerse}, from, to);
    renumbered.lastChapter = last.chapter;
    renumbered.lastVerse = last.verse;
  }
  return renumbered;
}

// The book indexes the catalogue, so it must be 1 to 66; a VerseNumber left at its defaults will
// not do.
std::string VerseText(const VerseNumber& verse) {
  return std::string(BookCatalogue()[verse.book].Code.view()) + " " +
         std::to_string(verse.chapter) + ":" + std::to_string(verse.verse);
}

// The span views the constant table, so it stays good for the whole run of the program.
std::span<const Renumbering> ReinaValeraRenumbering() {
  return kReinaValera;
}

}  // namespace text
