// Verses handed on with their reference: to the terminal's clipboard and to the passage file,
// from the text window (T) and the side-by-side window (W).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "results/found_text.h"
#include "text/verse_passage.h"
#include "tui/window.h"

namespace results {

// The passage file, in the current directory beside the saved list MYFIND: each copy appended
// as its lines in UTF-8, a line feed after each.
inline constexpr std::string_view kPassageFile = "MYVERSES";

enum class CiteForm : std::uint8_t {
  kReferenceAfter,  // For God so loved the world, ... (JOH 3:16 KJV)
  kReferenceFirst,  // JOH 3:16 KJV For God so loved the world, ...
};

// The reference of consecutive verses of a book: "JOH 3:16", "JOH 3:16-18", "JOH 3:36-4:2".
std::string SpanOfVerses(std::string_view first, std::string_view last);
// The verses as one line of UTF-8: their texts (without Strong's numbers) joined by blanks, and
// their reference with the translation's name (none when empty). Pre: verses not empty.
std::string CiteVerses(std::span<const text::PassageVerse> verses, std::string_view translation,
                       CiteForm form);
// The searched translation's short name: its name in the list, else its folder's name.
std::string SearchedShortName(const FoundText& found);
// The name a citation gives the searched translation: its short name in capitals.
std::string SearchedName(const FoundText& found);
// The short name of a listed translation in capitals.
std::string CitedName(std::string_view shortName);

// Offers the lines to the clipboard (a line feed between them) and appends them to the passage
// file; the window's title says so until the next key, or the I/O Error window says the file
// could not be written. False when that window found no memory.
bool HandOnVerses(const std::vector<std::string>& lines, tui::Window& window);

}  // namespace results
