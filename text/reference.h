// Verse references as people write them ("John 3:16", "1Jn 4:8", "GEN 1:31-2:3", "Ps 23",
// "John.3.16", "JOH 3:16; ROM 5:8"), and books by name, range and group ("Psalms", "MAT-JOH",
// "NT", "Gospels").
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "text/book_table.h"

namespace text {

// A verse number that stands for the last verse of its chapter, and a chapter number that
// stands for the last chapter of the book.
inline constexpr std::uint16_t kLastOne = 0xFFFF;

// A stretch of verses of one book, both ends included. Chapter and verse 0 never occur; a
// first verse of 1 also takes in whatever the file puts before verse 1 of that chapter.
struct VerseSpan {
  int book = 0;  // 1 to 66
  std::uint16_t firstChapter = 1;
  std::uint16_t firstVerse = 1;
  std::uint16_t lastChapter = kLastOne;
  std::uint16_t lastVerse = kLastOne;

  bool Holds(std::uint32_t chapter, std::uint32_t verse) const;
  // Whether the span ends before this verse, in the order of the book.
  bool EndsBefore(std::uint32_t chapter, std::uint32_t verse) const;
  friend bool operator==(const VerseSpan&, const VerseSpan&) = default;
};

// The span written with our code: "JOH 3:16", "JOH 3:16-18", "GEN 1:31-2:3", "PSA 23", "JUD",
// "MAL 4:6-end" (to the end of the book), "GEN 1:31-2:end" (to the end of a chapter).
std::string SpanText(const VerseSpan& span);

// Reads a list of references joined by ";" or ",": codes, English and Spanish names and their
// usual abbreviations (BookNamed), OSIS identifiers, in any letter case; a chapter and verse
// ("3:16" or "3.16"), a range within a chapter, across chapters or across books ("Mal 4:6-Matt
// 1:1" is the rest of Malachi and Matthew 1:1), a whole chapter, a whole book, "1-3 John", "23rd
// Psalm". In a book of one chapter a lone number is a verse ("Jude 3"), but a chapter in OSIS
// ("Jude.1"). Read as people paste them: in UTF-8 or code page 437, any dash, no-break blanks,
// quotes and brackets aside, blanks around the numbers ("Luke 3: 5-7"), "ch.", "v.", "vv.",
// "to" and "through", a verse part's letter ("Gen 13a"), a translation's name at the end ("John
// 3:16 NIV"). An item without a book continues the one before: after a verse and a comma a
// number is another verse of its chapter ("John 3:16,18"), otherwise a chapter ("Ps 23; 24").
// False with a message naming the item for an unknown book, a beginning of several books' names
// (with them) or an item that is not a reference.
bool ParseReferences(std::string_view given, std::vector<VerseSpan>& spans, std::string& problem);

// The book a name gives: one of our codes, an English or Spanish name or usual abbreviation, an
// OSIS identifier; any letter case and accents, blanks and dots as people write them ("1 John",
// "I Jn.", "1. Cor", "IISam", "St. John", "Song of Solomon", "Génesis"); a beginning of the names
// of one book only ("1 Chronicle", "Thessalonian"). 1 to 66, or 0 for none.
int BookNamed(std::string_view given);

// The books a name could be: the one BookNamed gives, else those whose names it begins ("Jo":
// Joshua, Job, Joel, Jonah, John), in catalogue order; none for a name of none.
std::vector<int> BooksANameCouldBe(std::string_view given);

// The book a partly typed name leads to: the one BookNamed gives, else the first whose title
// begins with the text (letter case aside). 0 for none.
int BookBeginningWith(std::string_view text);

// The books that have one chapter, whose lone numbers are verses.
bool HasOneChapter(int book);

// A named run of books in catalogue order.
struct BookGroup {
  std::string_view name;  // as shown: "Old Testament", "Gospels"
  std::string_view key;   // as given to -b: "OT", "Gospels"
  int first;              // 1 to 66
  int last;
};

// OT, NT, Law, History, Poetry, Prophets, Major Prophets, Minor Prophets, Gospels, Paul, General.
std::span<const BookGroup> BookGroups();

// Marks the books of a list joined by commas, each item one of our codes, a name or
// abbreviation (BookNamed), a range of two of them ("MAT-JOH", "1 Sam-2 Kings"), or a group by
// its key or name in any letter case and with or without blanks ("nt", "Minor Prophets"). False
// with a message naming the item that is none of these.
bool SelectNamedBooks(std::string_view list, BookSelection& selection, std::string& problem);

// Chapter and verse of a recorded reference such as "JOH 11:35": the numbers behind the code and
// its blanks. False when the reference has no such pair.
bool ChapterAndVerse(std::string_view reference, std::uint32_t& chapter, std::uint32_t& verse);

}  // namespace text
