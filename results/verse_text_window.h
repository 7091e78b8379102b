// The T window of the results browser: the text of the highlighted reference's match, read
// back from its book file, over the help panel.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "results/found_text.h"
#include "text/side_data.h"
#include "text/text_wrap.h"
#include "text/verse_passage.h"
#include "tui/list_model.h"

namespace results {

// Shows the text of the list's highlighted entry until Esc or T. Up, Down, PgUp, PgDn, Home
// and End scroll the text, PgDn past the last verse reading on into the book's next verses and
// PgUp at the top into those before (the match's verses stay marked), and A shows the chapter
// of the recorded verse from its verse 1; Left and Right move the list's highlight as Up and
// Down move it in the list, call drawList, and the text follows from its match. In a text with
// Strong's numbers, N shows or hides them (hidden at first, a searched number marks its word) and L
// lists them with their definitions. From the side data beside the books, the words of Christ are
// red and the words the translators added cyan (M switches both off and on), the headings before a
// verse stand above it, a verse with notes is marked with * after its reference, and O lists the
// notes of the verses shown. The screen under the window is put back as it was. False when a window
// found no memory for its saved background.
bool ShowFoundText(const FoundText& found, tui::ListModel& list,
                   const std::function<void()>& drawList);

// What the text windows share. The widest line they write.
inline constexpr std::size_t kMostMarkedColumns = 80;
using text::WrapText;
// What the side data marks of a character of a verse: the words of Christ, the translators';
// and what a place of the criterion stands on.
inline constexpr std::uint8_t kRedMark = 1;
inline constexpr std::uint8_t kAddedMark = 2;
inline constexpr std::uint8_t kFoundMark = 4;
// Writes text [start, start + length) in the verse colours, what a place of the criterion
// stands on in the word colours; with marks (one a character of text) and markupShown, the
// words of Christ and the translators' words in theirs.
void WriteLineMarked(std::string_view text, std::size_t start, std::size_t length,
                     const std::uint8_t* marks, bool markupShown);
// Per verse, the characters of its text as the passage holds it (its Strong's tags and all).
using FoundMarks = std::bitset<text::kVerseTextCapacity>;
// Marks in marks[v] the characters of verses[v] that a place of the criterion that found the
// list stands on, the verses' lines read one after the other as the search read the match's
// window (search::ForEachFoundPlace); none when no criterion found it. A field's term is marked
// inside the spans the side data of the list's translation gives the verses.
void MarkFound(const FoundText& found, std::span<const text::PassageVerse* const> verses,
               FoundMarks* marks);
// The same for verses of the translation whose side data is `side` (null: none).
void MarkFound(const FoundText& found, std::span<const text::PassageVerse* const> verses,
               FoundMarks* marks, text::SideData* side);
// How many of the passage's verses, the recorded one first, the search read for its match: up to
// the verse whose line completed it, the book read again with the criterion that found the
// list (search::CompletingVerse); all of them when none found it, or the book no longer gives
// the match (the file has changed).
std::uint8_t MatchVerses(const text::VersePassage& passage, const FoundText& found);
// The marked characters of a verse's tagged text as it is shown (its tags kept or hidden), each
// run given as [from, to) in the text shown.
void ForEachShownFound(const FoundMarks& marks, std::string_view tagged, bool keepTags,
                       const std::function<void(std::size_t from, std::size_t to)>& mark);
// The side data beside `dataPath`'s books; null when there is none or it is damaged.
std::unique_ptr<text::SideData> OpenSideDataOf(std::string_view dataPath);
// The side data's marks of a verse's characters as the text is shown (its Strong's tags
// hidden); empty when it marks none, or there is no side data.
std::string SideMarksOf(text::SideData* data, std::string_view reference, std::string_view tagged);

}  // namespace results
